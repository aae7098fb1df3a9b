// The brindle program ended by a stop signal (a session's end, a service stop, Ctrl+C): the
// window closes as if the user had closed it, and the session is kept.

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

class StopSignalCloseTest : public QObject
{
    Q_OBJECT

    // Long enough for a machine under heavy load; the waits end at their event.
    static constexpr int kLongWaitMs = 180000;

private slots:
    void initTestCase() { QVERIFY(QFileInfo(AudioFixture::Tool("brindle")).isExecutable()); }

    // Each stop signal writes the settings file and the media library and releases the lock,
    // and the program ends normally.
    void signalClosesTheWindow_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }

    void signalClosesTheWindow()
    {
        QFETCH(int, signal);
        // A copy of the program in a folder of its own makes that folder its program folder,
        // where the lock and the media library live.
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString program = folder.filePath("brindle");
        QVERIFY(QFile::copy(AudioFixture::Tool("brindle"), program));
        QVERIFY(QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner));
        // Not a first run: nothing is looked for or opened at start.
        const QString ini = folder.filePath("brindle.ini");
        FileFixture::WriteAll(ini, "[SETTINGS]\r\nFirstRun=0\r\n");
        const QString lock = folder.filePath("brindle.lock");

        QProcess process;
        process.start(program, {"-platform", "offscreen", "--ini", ini});
        QVERIFY(process.waitForStarted(kLongWaitMs));
        // The lock is taken after the signals are caught.
        QVERIFY(QTest::qWaitFor([&] { return QFile::exists(lock); }, kLongWaitMs));
        QVERIFY(::kill(pid_t(process.processId()), signal) == 0);
        QVERIFY(process.waitForFinished(kLongWaitMs));
        QVERIFY2(process.exitStatus() == QProcess::NormalExit, qPrintable(process.readAllStandardError()));
        QCOMPARE(process.exitCode(), 0);
        QVERIFY(!QFile::exists(lock));
        QVERIFY2(FileFixture::ReadAll(ini).contains("ReadFiles="), FileFixture::ReadAll(ini).constData());
        QVERIFY(QFile::exists(folder.filePath("MediaDB.db0")));
    }
};

BRINDLE_TEST(StopSignalCloseTest)
#include "StopSignalCloseTest.moc"
