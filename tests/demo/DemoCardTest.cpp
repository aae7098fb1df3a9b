// The demo card as made by the real lame, brindle-aacp and brindle-aacd, read back by brindle-db.

#include "common/AudioFixture.h"
#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "demo/DemoCard.h"
#include "intake/Mp3Track.h"
#include "phonedb/PlayCounts.h"
#include "platform/DriveTable.h"

#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

DemoCard::Programs RealPrograms()
{
    return {"lame", AudioFixture::Tool("brindle-aacp"), AudioFixture::Tool("brindle-aacd")};
}

QString DatabaseFolder(const QString &card)
{
    return card + "/iTunes/iTunes_Control/iTunes/";
}

// brindle-db read's lines after the header, split at tabs.
QList<QStringList> ReadWithTool(const QString &database, QString *error)
{
    QProcess process;
    process.start(AudioFixture::Tool("brindle-db"), {"read", database, "--drive", "Z"});
    process.waitForFinished(30000);
    *error = QString::fromUtf8(process.readAllStandardError());
    QStringList lines = QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    if (process.exitCode() != 0 || lines.isEmpty())
        return {};
    lines.removeFirst();
    QList<QStringList> rows;
    for (const QString &line : lines)
        rows << line.split('\t');
    return rows;
}

// The bit rates of an MP3 file's frames (MPEG-1 Layer III), from their headers.
QSet<int> FrameBitRates(const QString &path)
{
    static const int kRates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    const QByteArray bytes = FileFixture::ReadAll(path);
    QSet<int> rates;
    qsizetype at = 0;
    while (at + 4 <= bytes.size()) {
        const auto b1 = uchar(bytes[at + 1]), b2 = uchar(bytes[at + 2]);
        if (uchar(bytes[at]) != 0xFF || (b1 & 0xFE) != 0xFA) {
            ++at;
            continue;
        }
        const int rate = kRates[b2 >> 4];
        if (rate == 0 || (b2 >> 2 & 3) != 0) { // free format, or not 44.1 kHz
            ++at;
            continue;
        }
        rates.insert(rate);
        at += 144 * rate * 1000 / 44100 + (b2 >> 1 & 1);
    }
    return rates;
}

// Every file and folder below `folder`, relative to it.
QStringList Entries(const QString &folder)
{
    QStringList entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext())
        entries << QDir(folder).relativeFilePath(it.next());
    entries.sort();
    return entries;
}

} // namespace

class DemoCardTest : public QObject
{
    Q_OBJECT

    QTemporaryDir data_;
    QString folder_;
    DemoCard::Made made_;

private slots:
    void initTestCase()
    {
        folder_ = data_.filePath("Demo");
        int lastDone = 0;
        int calls = 0;
        made_ = DemoCard::Make(folder_, RealPrograms(), [&](int done, int total) {
            QCOMPARE(done, lastDone + 1);
            QVERIFY(done <= total);
            lastDone = done;
            ++calls;
        });
        QVERIFY2(made_.ok(), qPrintable(made_.error));
        QVERIFY(calls >= 12);
        QCOMPARE(made_.cardFolder, DemoCard::CardFolder(folder_));
    }

    // What brindle-db reads from the card's database is what was made: a row per listed file,
    // on the card and there, with Latin, Cyrillic and CJK tags, a file without tags named after
    // its file name, one M4A file; All Music and two playlists over those rows.
    void theDatabaseReadsBackAsMade()
    {
        QString error;
        const QList<QStringList> lines = ReadWithTool(DatabaseFolder(made_.cardFolder) + "iTunesDB", &error);
        QVERIFY2(!lines.isEmpty(), qPrintable(error));
        QList<QStringList> rows;
        QList<QStringList> playlists;
        for (const QStringList &line : lines)
            (line.first() == "playlist" ? playlists : rows) << line;
        QCOMPARE(rows.size(), made_.listedTracks);
        QVERIFY(made_.listedTracks >= 10);

        // UID, Artist, Title, Album, Time, Size, BitRate, FileName
        QStringList artists;
        int m4a = 0;
        for (const QStringList &row : rows) {
            QCOMPARE(row.size(), 8);
            artists << row[1];
            QVERIFY2(row[7].startsWith("Z:\\mobile\\audio\\"), qPrintable(row[7]));
            const QString host = made_.cardFolder + '/' + row[7].mid(3).replace('\\', '/');
            QVERIFY2(QFileInfo(host).isFile(), qPrintable(host));
            QCOMPARE(row[5].toLongLong(), QFileInfo(host).size());
            QVERIFY2(row[4] != "0:0" && row[4].startsWith("0:"), qPrintable(row[4])); // a few seconds
            QVERIFY(row[6].toInt() > 0);
            m4a += row[7].endsWith(".m4a");
            if (row[7].endsWith("Untagged Jam.mp3")) {
                QCOMPARE(row[1], QStringLiteral("Demo Street Band"));
                QCOMPARE(row[2], QStringLiteral("Untagged Jam"));
            }
        }
        QCOMPARE(m4a, 1);
        for (const char *artist : {"Zoë Marchetti", "Белые ночи", "青い鳥", "月光乐队", "Paper Boats"})
            QVERIFY2(artists.contains(QString::fromUtf8(artist)), artist);

        QCOMPARE(playlists.size(), 3);
        QCOMPARE(made_.playlistNames.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(playlists[i][1], made_.playlistNames[i]);
            QStringList keys;
            for (const QString &row : made_.playlists[i])
                keys << QString::number(row.toInt() + 92);
            QCOMPARE(playlists[i][2], keys.join(','));
            QVERIFY(!keys.isEmpty());
        }
        QCOMPARE(made_.playlists[0].size(), rows.size());
    }

    // The Play Counts file gives every listed track its count, and some tracks were played.
    void playCountsAsMade()
    {
        QStringList counts;
        QCOMPARE(ReadPlayCounts(DatabaseFolder(made_.cardFolder) + "Play Counts", counts, 1000), QString());
        QCOMPARE(counts.size(), made_.listedTracks);
        QStringList expected;
        for (const quint32 count : made_.playCounts)
            expected << QString::number(count);
        QCOMPARE(counts, expected);
        QVERIFY(counts.count("0") < counts.size());
    }

    // Two music files on the card that the database does not list (one in the upload folder, one
    // in the card's root), a VBR file, and music on the computer above and below 128 kbit/s.
    void theOtherFiles()
    {
        QCOMPARE(made_.unlistedFiles.size(), 2);
        QStringList folders;
        for (const QString &path : made_.unlistedFiles) {
            QVERIFY2(QFileInfo(path).isFile(), qPrintable(path));
            folders << QFileInfo(path).absolutePath();
        }
        QVERIFY(folders.contains(made_.cardFolder));
        QVERIFY(folders.contains(made_.cardFolder + "/mobile/audio"));

        QVERIFY(FrameBitRates(made_.cardFolder + "/mobile/audio/Northern Static - Slow Drift.mp3").size() > 1);
        QCOMPARE(FrameBitRates(made_.cardFolder + "/mobile/audio/The Lamplighters - Rain on Tin.mp3"), QSet<int>{128});

        int above = 0;
        int below = 0;
        const QStringList names = QDir(made_.computerFolder).entryList({"*.mp3"}, QDir::Files);
        QVERIFY(names.size() >= 3);
        for (const QString &name : names) {
            const Mp3Info info = ReadMp3Info(made_.computerFolder + '/' + name);
            QCOMPARE(info.source, Mp3TagSource::Id3v2);
            (info.row.bitRate > 128 ? above : below)++;
        }
        QVERIFY(above >= 2);
        QVERIFY(below >= 1);
    }

    // Making it again replaces it whole: what was added to the earlier card is gone, and nothing
    // is left beside the demo's folder.
    void makingAgainReplacesTheWholeCard()
    {
        FileFixture::WriteAll(made_.cardFolder + "/mobile/audio/added.mp3", "added");
        FileFixture::WriteAll(made_.cardFolder + "/stray/file.txt", "stray");
        const QStringList before = Entries(folder_);
        const DemoCard::Made again = DemoCard::Make(folder_, RealPrograms());
        QVERIFY2(again.ok(), qPrintable(again.error));
        const QStringList after = Entries(folder_);
        QVERIFY(!after.contains("Card/mobile/audio/added.mp3"));
        QVERIFY(!after.contains("Card/stray"));
        QCOMPARE(after.size(), before.size() - 3);
        QCOMPARE(QDir(data_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Demo"});
    }

    // A demo that cannot be made leaves the earlier one as it was and nothing beside it; a
    // folder that is not a demo is never replaced.
    void failuresLeaveEverythingAsItWas_data()
    {
        QTest::addColumn<QString>("lame");
        QTest::addColumn<QString>("aacp");
        QTest::addColumn<bool>("foreignFolder");
        QTest::addColumn<QString>("message");
        QTest::newRow("lame missing")
            << "/nowhere/lame" << QString() << false
            << "The demo card was not made: the LAME program /nowhere/lame was not found (see \"Path to LAME:\" in "
               "the options).";
        QTest::newRow("lame not set") << "" << QString() << false
                                      << "The demo card was not made: no LAME program is set (see \"Path to LAME:\" "
                                         "in the options).";
        QTest::newRow("AAC encoder fails") << "lame"
                                           << "fail" << false << "was not made";
        QTest::newRow("someone else's folder") << "lame" << QString() << true << "did not put there";
    }

    void failuresLeaveEverythingAsItWas()
    {
        QFETCH(QString, lame);
        QFETCH(QString, aacp);
        QFETCH(bool, foreignFolder);
        QFETCH(QString, message);
        QTemporaryDir data;
        const QString folder = data.filePath("Demo");
        if (foreignFolder) {
            FileFixture::WriteAll(folder + "/notes.txt", "mine");
        } else {
            FileFixture::WriteAll(folder + "/.brindle-demo", "");
            FileFixture::WriteAll(folder + "/Card/mobile/audio/earlier.mp3", "earlier");
        }
        DemoCard::Programs programs = RealPrograms();
        programs.lame = lame;
        if (aacp == "fail")
            programs.aacp = AudioFixture::WriteScript(data.filePath("aacp"), "echo broken >&2\nexit 3\n");
        const QStringList before = Entries(folder);

        const DemoCard::Made made = DemoCard::Make(folder, programs);
        QVERIFY(!made.ok());
        QVERIFY2(made.error.contains(message), qPrintable(made.error));
        QCOMPARE(made.cardFolder, QString());
        QCOMPARE(Entries(folder), before);
        QStringList beside = QDir(data.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
        beside.removeAll("aacp");
        QCOMPARE(beside, QStringList{"Demo"});
    }

    // The card's letter: the one that names it already, else the highest free one.
    void letter_data()
    {
        QTest::addColumn<QString>("taken");    // letters already in the table
        QTest::addColumn<QChar>("cardLetter"); // the letter naming the card already, or null
        QTest::addColumn<QChar>("expected");
        QTest::newRow("empty table") << "" << QChar() << QChar('Z');
        QTest::newRow("Z taken") << "EZ" << QChar() << QChar('Y');
        QTest::newRow("card named already") << "EZ" << QChar('K') << QChar('K');
        QTest::newRow("every letter taken") << "DEFGHIJKLMNOPQRSTUVWXYZ" << QChar() << QChar();
    }

    void letter()
    {
        QFETCH(QString, taken);
        QFETCH(QChar, cardLetter);
        QFETCH(QChar, expected);
        DriveTable &table = DriveTable::Instance();
        table.clear();
        for (const QChar letter : taken)
            table.setDrive(letter, "/media/other" + QString(letter));
        if (!cardLetter.isNull())
            table.setDrive(cardLetter, "/data/Demo/Card/");
        QCOMPARE(DemoCard::Letter(table, "/data/Demo/Card"), expected);
        table.clear();
    }
};

BRINDLE_TEST(DemoCardTest)
#include "DemoCardTest.moc"
