// The brindle program's command line, run as a program without a display.

#include "common/AudioFixture.h"
#include "common/TestRegistry.h"

#include <QProcess>
#include <QTest>

// Runs the built brindle program as a child process and checks its exit code and its two output
// streams.
class BrindleCommandLineTest : public QObject
{
    Q_OBJECT

private slots:
    // Every row needs the binary, so a missing or non-executable build fails the whole test at
    // once.
    void initTestCase() { QVERIFY(QFileInfo(AudioFixture::Tool("brindle")).isExecutable()); }

    // --help, --version and mistakes need no display: the command line is read before any
    // window exists. Qt's own options are let through.
    void answersWithoutADisplay_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QStringList>("out"); // what standard output holds
        QTest::addColumn<QStringList>("err"); // what standard error holds
        // Each expected text is a fragment looked for with contains, so the help can list more
        // than these entries.
        QTest::newRow("help") << QStringList{"--help"} << 0
                              << QStringList{"Usage: brindle [options]", "--demo-card", "--ini <FILE>", "--version"}
                              << QStringList{};
        // The version line ends with a newline and uses the BRINDLE_VERSION the test was built
        // with.
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringList{QStringLiteral("Brindle %1\n").arg(BRINDLE_VERSION)} << QStringList{};
        // Qt's -platform option and its value come before the program's own option and must be
        // passed over, not reported as unknown or stray.
        QTest::newRow("version after Qt's own option")
            << QStringList{"-platform", "offscreen", "--version"} << 0
            << QStringList{QStringLiteral("Brindle %1\n").arg(BRINDLE_VERSION)} << QStringList{};
        // Mistakes exit with code 2 and point to brindle --help on standard error.
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << QStringList{}
                                        << QStringList{"Unknown option 'bogus'.", "brindle --help"};
        // An --ini with no file after it is a missing value, not an unknown option.
        QTest::newRow("settings file missing") << QStringList{"--ini"} << 2 << QStringList{}
                                               << QStringList{"Missing value after '--ini'.", "brindle --help"};
        QTest::newRow("stray argument") << QStringList{"song.mp3"} << 2 << QStringList{}
                                        << QStringList{"Unexpected argument 'song.mp3'.", "brindle --help"};
    }

    void answersWithoutADisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QStringList, out);
        QFETCH(QStringList, err);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With these variables removed, no display can be reached and no platform is forced, so a
        // clean answer shows the arguments were handled before any window was made.
        for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        process.setProcessEnvironment(environment);
        process.start(AudioFixture::Tool("brindle"), arguments);
        // A program that hangs, for example while waiting for a display, fails here after 30
        // seconds.
        QVERIFY(process.waitForFinished(30000));
        const QString standardOutput = QString::fromUtf8(process.readAllStandardOutput());
        const QString standardError = QString::fromUtf8(process.readAllStandardError());
        // NormalExit rules out a crash that happens to leave a matching exit code.
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), exitCode);
        for (const QString &text : out)
            QVERIFY2(standardOutput.contains(text), qPrintable(standardOutput));
        for (const QString &text : err)
            QVERIFY2(standardError.contains(text), qPrintable(standardError));
        // On a mistake, standard output must stay completely empty.
        if (exitCode != 0)
            QCOMPARE(standardOutput, QString());
    }
};

BRINDLE_TEST(BrindleCommandLineTest)
#include "BrindleCommandLineTest.moc"
