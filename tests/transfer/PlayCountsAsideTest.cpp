// Setting the card's Play Counts file aside after an update that moved tracks.
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "platform/DriveTable.h"
#include "transfer/UpdateDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class PlayCountsAsideTest : public QObject
{
    Q_OBJECT

    QTemporaryDir card_;

    QString counts() const { return card_.filePath("iTunes/iTunes_Control/iTunes/Play Counts"); }

private slots:
    void init()
    {
        QVERIFY(card_.isValid());
        QVERIFY(QDir().mkpath(card_.filePath("iTunes/iTunes_Control/iTunes")));
        DriveTable::Instance().setDrive(u'E', card_.path());
    }
    void cleanup() { DriveTable::Instance().clear(); }

    // No file, moved, and a move that fails (the backup's name is taken by a folder that cannot
    // be removed) are three different answers; a failure keeps the file where it was.
    void tellsNoFileMovedAndFailedApart()
    {
        QCOMPARE(UpdateDatabase::SetPlayCountsAside(u'E'), std::nullopt);

        FileFixture::WriteAll(counts(), "counts");
        FileFixture::WriteAll(counts() + ".bak", "older");
        const std::optional<WorkerOutcome> moved = UpdateDatabase::SetPlayCountsAside(u'E');
        QVERIFY(moved && moved->done());
        QVERIFY(!QFile::exists(counts()));
        QCOMPARE(FileFixture::ReadAll(counts() + ".bak"), QByteArray("counts"));

        QVERIFY(QFile::remove(counts() + ".bak"));
        QVERIFY(QDir().mkpath(counts() + ".bak/inside"));
        FileFixture::WriteAll(counts(), "counts");
        const std::optional<WorkerOutcome> failed = UpdateDatabase::SetPlayCountsAside(u'E');
        QVERIFY(failed && failed->failed());
        QVERIFY2(failed->reason().contains("Play Counts"), qPrintable(failed->reason()));
        QCOMPARE(FileFixture::ReadAll(counts()), QByteArray("counts"));
    }
};

BRINDLE_TEST(PlayCountsAsideTest)
#include "PlayCountsAsideTest.moc"
