// A card whose iTunesDB is empty, other bytes or cut short: the scan names it and goes on with
// All Music first, and the update keeps the damaged file for good before it writes a new one.

#include "UpdateRunFixture.h"
#include "common/DatabaseFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"
#include "phonedb/PhoneDbFixture.h"

#include "intake/FileIntake.h"
#include "phonedb/DatabaseReader.h"
#include "phonedb/ThreadBuildDB.h"
#include "trackstore/Playlists.h"
#include "transfer/PhoneScan.h"
#include "transfer/UpdateDatabase.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

using FileFixture::ReadAll;
using FileFixture::WriteAll;

namespace {

// The card's three music files.
const QStringList kCardFiles = {"a.mp3", "b.mp3", "c.mp3"};

// A database of the three card files with the playlists "Everything" (all three) and "Road".
QByteArray WholeDatabase()
{
    TrackStore store;
    for (int n = 0; n < kCardFiles.size(); ++n) {
        PhoneDbFixture::Row row = PhoneDbFixture::NumberedRow(n);
        row.fileName = "E:\\mobile\\audio\\" + kCardFiles.at(n);
        PhoneDbFixture::AddRow(store, row);
    }
    PhoneDbFixture::SetPlaylists(store, {{"Everything", "2,0,1"}, {"Road", "1"}});
    return PhoneDbFixture::Build(store);
}

// The database cut in the middle of the `nth` record (from 1) with the reversed tag `tag`.
QByteArray CutInside(const QByteArray &bytes, const char *tag, int nth)
{
    for (const DatabaseFixture::Record &record : DatabaseFixture::Walk(bytes)) {
        if (record.tag == tag && --nth == 0)
            return bytes.left(record.offset + 10);
    }
    return bytes;
}

QStringList Sorted(QStringList rows)
{
    std::sort(rows.begin(), rows.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return rows;
}

QStringList Numbers(int count)
{
    QStringList numbers;
    for (int n = 0; n < count; ++n)
        numbers << QString::number(n);
    return numbers;
}

} // namespace

class DamagedDatabaseTest : public QObject
{
    Q_OBJECT

private slots:
    void scanAndUpdate_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("readNames"); // the playlists the scan keeps from the file
        QTest::addColumn<bool>("damaged");
        QTest::addColumn<int>("copiesBefore"); // damaged copies already beside the database

        QByteArray random(4096, '\0');
        QRandomGenerator generator(36);
        for (char &byte : random)
            byte = char(generator.bounded(256));
        TrackStore noPlaylists;
        PhoneDbFixture::AddRow(noPlaylists, {"A", "T", "L", "0:1", "10", "E:\\mobile\\audio\\a.mp3", "128"});

        QTest::newRow("empty file") << QByteArray() << QStringList({"All music"}) << true << 0;
        QTest::newRow("random bytes") << random << QStringList({"All music"}) << true << 0;
        QTest::newRow("random bytes, two copies kept before") << random << QStringList({"All music"}) << true << 2;
        QTest::newRow("cut inside the second track")
            << CutInside(WholeDatabase(), "tihm", 2) << QStringList({"All music"}) << true << 0;
        QTest::newRow("cut inside the first playlist's items")
            << CutInside(WholeDatabase(), "pihm", 2) << QStringList({"Everything"}) << true << 0;
        QTest::newRow("tracks without playlists")
            << PhoneDbFixture::Build(noPlaylists) << QStringList({"All music"}) << false << 0;
    }

    // Scan, a new playlist P with one file from the computer, update: the written database has
    // All Music first with every track, and P after the playlists read. The damaged file is kept
    // under the first free name; a second update, over a whole database, keeps nothing more.
    void scanAndUpdate()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, readNames);
        QFETCH(bool, damaged);
        QFETCH(int, copiesBefore);

        UpdateRunFixture f;
        QVERIFY(f.files.valid());
        const QString one = f.files.makeMp3("one.mp3", 128);
        for (const QString &name : kCardFiles)
            QVERIFY(QFile::copy(one, f.files.uploaded(name)));
        WriteAll(f.databaseFile(), bytes);
        QStringList olderCopies;
        for (int n = 1; n <= copiesBefore; ++n) {
            olderCopies << QString("older copy %1").arg(n);
            WriteAll(HostPath(UpdateDatabase::DamagedCopyPath(u'E', n)), olderCopies.last().toUtf8());
        }

        // The scan: every file of the card once, in All Music, which comes first.
        PhoneScan scan(f.store, f.ui);
        QVERIFY(scan.ScanMobile(u'E', {}));
        scan.waitForFinished();
        QVERIFY(scan.completed());
        QCOMPARE(f.store.TrackCount(), kCardFiles.size());
        QCOMPARE(f.store.PlaylistNames().mid(0, readNames.size()), readNames);
        QCOMPARE(Sorted(f.store.PlaylistRows(0)), Numbers(kCardFiles.size()));
        QCOMPARE(f.store.SelectedPlaylist(), 0);
        QCOMPARE(f.ui.log.last(), QStringLiteral("Scan mobile: COMPLETE!"));
        if (damaged) {
            QCOMPARE(f.ui.warnings.size(), 1);
            QVERIFY2(f.ui.warnings.first().contains(DatabasePath(u'E')), qPrintable(f.ui.warnings.first()));
            QVERIFY2(f.ui.warnings.first().contains("iTunesDB.damaged"), qPrintable(f.ui.warnings.first()));
        } else {
            QCOMPARE(f.ui.warnings, QStringList());
        }

        // A playlist of the user's with one file from the computer.
        f.ui.texts.push_back(QStringLiteral("P"));
        QVERIFY(NewPlaylist(f.store, f.ui));
        const int p = int(f.store.PlaylistNames().size()) - 1;
        QCOMPARE(p, int(f.store.PlaylistNames().indexOf("P")));
        QVERIFY(p > 0);
        f.store.SetSelectedPlaylist(p);
        FileIntake intake(f.store, f.ui, {});
        QCOMPARE(intake.AddFilesToTracklist({f.files.makeMp3("new.mp3", 128)}, true).added, 1);

        f.ui.warnings.clear();
        const std::optional<WorkerOutcome> outcome = f.runToEnd();
        QVERIFY(outcome && outcome->done());
        QCOMPARE(f.ui.warnings, QStringList());

        TrackStore written;
        QVERIFY(iTunesDB::ReadDatabase(DatabasePath(u'E'), written, u'E').whole());
        const int tracks = kCardFiles.size() + 1;
        QCOMPARE(written.TempStringHolder().rowCount(), tracks);
        const QStringList names = written.TempStringHolder().column(TrackColumn::Playlists);
        QCOMPARE(names.first(), readNames.first());
        QCOMPARE(names.last(), QStringLiteral("P"));
        QCOMPARE(names.size(), readNames.size() + 1);
        QCOMPARE(written.DbPlaylistItems(0).size(), tracks);
        QCOMPARE(written.DbPlaylistItems(int(names.size()) - 1).size(), 1);

        // The damaged file beside the new database, under the first free name; older copies stay.
        for (int n = 1; n <= copiesBefore; ++n)
            QCOMPARE(ReadAll(HostPath(UpdateDatabase::DamagedCopyPath(u'E', n))), olderCopies.at(n - 1).toUtf8());
        const QString copy = UpdateDatabase::DamagedCopyPath(u'E', copiesBefore + 1);
        QCOMPARE(QFile::exists(HostPath(copy)), damaged);
        if (damaged) {
            QCOMPARE(ReadAll(HostPath(copy)), bytes);
            QVERIFY(f.ui.log.contains("The damaged database was kept as " + copy + "."));
        }
        const QStringList kept = QDir(HostPath("E:\\iTunes\\iTunes_Control\\iTunes"))
                                     .entryList({"iTunesDB.damaged*"}, QDir::Files | QDir::Hidden);
        QCOMPARE(kept.size(), copiesBefore + (damaged ? 1 : 0));

        // The next update replaces a whole database: nothing more is kept.
        QVERIFY(f.runToEnd());
        QCOMPARE(QDir(HostPath("E:\\iTunes\\iTunes_Control\\iTunes"))
                     .entryList({"iTunesDB.damaged*"}, QDir::Files | QDir::Hidden),
                 kept);
    }

    // A damaged database that cannot be kept aside is not replaced: the run fails and says why.
    void aDamagedDatabaseThatCannotBeKeptIsNotReplaced()
    {
        UpdateRunFixture f;
        QVERIFY(f.files.valid());
        const QByteArray bytes = CutInside(WholeDatabase(), "tihm", 2);
        WriteAll(f.databaseFile(), bytes);
        // A folder where the copy is first written makes the copy impossible.
        QVERIFY(QDir().mkpath(HostPath(DatabasePath(u'E')) + ".damaged.brindle-part/blocked"));
        f.addRow(f.files.makeMp3("new.mp3", 128), "128");

        const std::optional<WorkerOutcome> outcome = f.runToEnd();
        QVERIFY(outcome && outcome->failed());
        QVERIFY2(outcome->reason().contains("damaged database could not be kept"), qPrintable(outcome->reason()));
        QCOMPARE(f.ui.warnings.size(), 1);
        QCOMPARE(ReadAll(f.databaseFile()), bytes);
        QVERIFY(!QFile::exists(HostPath(UpdateDatabase::DamagedCopyPath(u'E', 1))));
    }
};

BRINDLE_TEST(DamagedDatabaseTest)
#include "DamagedDatabaseTest.moc"
