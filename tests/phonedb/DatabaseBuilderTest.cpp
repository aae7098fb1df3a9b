// BuildDatabase: the whole file from a tracklist and its playlists.

#include "PhoneDbFixture.h"
#include "common/DatabaseFixture.h"
#include "common/TestRegistry.h"

#include "phonedb/iTunesDB.h"
#include "trackstore/TrackStore.h"

#include <QTest>

using namespace iTunesDB;
using DatabaseFixture::Be16;
using DatabaseFixture::Be32;
using DatabaseFixture::Record;

namespace {

// Builds with drive E as the phone drive and "\\mobile\\audio\\" as the upload path unless a case
// names others.
BuildResult Build(const TrackStore &store, QChar drive = u'E', const QString &upload = "\\mobile\\audio\\")
{
    return BuildDatabase(store, drive, upload);
}

// Every record of the fixture's walk with the given four-byte tag, in the order they appear in the
// file.
QList<Record> Tagged(const QByteArray &bytes, const QByteArray &tag)
{
    QList<Record> found;
    for (const Record &r : DatabaseFixture::Walk(bytes)) {
        if (r.tag == tag)
            found << r;
    }
    return found;
}

// The string mhods that follow the track record at `track`, as type -> text.
QList<QPair<quint32, QString>> TrackStrings(const QByteArray &bytes, const Record &track)
{
    // String records start 244 bytes after the track record's start; the track's count of strings
    // is read at +12, each string's type at its +12, and its total length at its +8 steps to the
    // next one.
    QList<QPair<quint32, QString>> strings;
    qsizetype pos = track.offset + 244;
    for (quint32 i = 0; i < Be32(bytes, track.offset + 12); ++i) {
        strings.append({Be32(bytes, pos + 12), DatabaseFixture::StringText(bytes, pos)});
        pos += Be32(bytes, pos + 8);
    }
    return strings;
}

} // namespace

class DatabaseBuilderTest : public QObject
{
    Q_OBJECT

private slots:
    // With no tracks and only All Music the file is a 104-byte header, a 96-byte section of type 1
    // holding a 92-byte empty track list, and two playlist sections of type 3 then type 2 with
    // identical bodies.
    void emptyTracklistWithAllMusic()
    {
        TrackStore store;
        store.PlaylistNames() = {"All Music"};
        const BuildResult result = Build(store);
        QVERIFY(result.ok());
        const QByteArray &db = result.bytes;
        // A 40-byte string header plus the 9 UTF-8 bytes of "All Music".
        const int nameMhod = 40 + 9;
        // A 92-byte playlist list header, a 108-byte playlist record, its name string, then a
        // fixed 1048 bytes: 1297 in all, so the whole file is 104 + 96 + 92 + 2 * (96 + 1297) =
        // 3078 bytes.
        const int playlistText = 92 + 108 + nameMhod + 1048;
        QCOMPARE(db.size(), 104 + 96 + 92 + 2 * (96 + playlistText));
        // The length at +8 of the file header is the size of the whole file.
        QCOMPARE(Be32(db, 8), quint32(db.size()));
        QCOMPARE(db.mid(104, 4), QByteArray("dshm"));
        // A section's length at +8 counts its own header and its contents: 96 + 92.
        QCOMPARE(Be32(db, 104 + 8), 96u + 92u);
        QCOMPARE(Be32(db, 104 + 12), 1u);
        QCOMPARE(Be32(db, 200 + 8), 0u); // no tracks
        const qsizetype section3 = 104 + 96 + 92;
        QCOMPARE(Be32(db, section3 + 12), 3u);
        QCOMPARE(Be32(db, section3 + 8), quint32(96 + playlistText));
        const qsizetype section2 = section3 + 96 + playlistText;
        QCOMPARE(Be32(db, section2 + 12), 2u);
        QCOMPARE(db.mid(section2 + 96), db.mid(section3 + 96, playlistText));
    }

    // Every record's lengths agree with what follows it, and the walk ends at the file's end.
    void lengthsAddUp()
    {
        TrackStore store;
        // Cyrillic texts make the UTF-8 byte counts differ from the character counts, which the
        // length check below relies on.
        PhoneDbFixture::AddRow(store, {"Ёлка", "Песня", "Альбом", "3:5", "1000", "E:\\mobile\\Песня.mp3", "128"});
        PhoneDbFixture::AddRow(store, {"", "Only title", "", "0:0", "0", "/home/ann/Music/a.m4a", "0"});
        store.PlaylistNames() = {"All Music", "Микс", "dohm tihm"};
        store.PlaylistRows(0) = {"0", "1"};
        store.PlaylistRows(1) = {"1", "1", "0"};
        const BuildResult result = Build(store);
        QVERIFY(result.ok());
        const QByteArray &db = result.bytes;
        const QList<Record> records = DatabaseFixture::Walk(db);
        const Record &last = records.last();
        // The walk's last record ends exactly at the file's end.
        QCOMPARE(last.offset + last.totalLength, quint32(db.size()));
        for (const Record &r : Tagged(db, "tihm")) {
            quint32 strings = 0;
            for (const auto &s : TrackStrings(db, r))
                strings += 40 + quint32(s.second.toUtf8().size());
            QCOMPARE(r.totalLength, 244 + strings);
        }
        const QList<Record> playlists = Tagged(db, "pyhm");
        // Both playlist sections hold all three playlists.
        QCOMPARE(playlists.size(), 6); // three playlists, twice
        for (const Record &p : playlists) {
            // The item count at +16 is repeated as a 16-bit value at +40.
            const quint32 items = Be32(db, p.offset + 16);
            QCOMPARE(Be16(db, p.offset + 40), quint16(items));
            const quint32 name = Be32(db, p.offset + 108 + 8);
            // The playlist length is 108, plus the name string's length read at +8 of the record
            // starting 108 bytes in, plus 1048, plus 120 bytes per item: "Микс" is 8 UTF-8 bytes,
            // so with 3 items 108 + 48 + 1048 + 360 = 1564.
            QCOMPARE(p.totalLength, 108 + name + 1048 + 120 * items);
        }
        // Playlists keep the store's order, so the second record is "Микс".
        QCOMPARE(DatabaseFixture::StringText(db, playlists.at(1).offset + 108), QStringLiteral("Микс"));
    }

    void trackFields()
    {
        TrackStore store;
        PhoneDbFixture::AddRow(store, {"Band", "Song", "LP", "3:5", "4000000", "E:\\mobile\\audio\\SONG.MP3", "192"});
        PhoneDbFixture::AddRow(store, {"", "Untitled", "", "10:05", "12", "C:\\Music\\song.m4a", "96"});
        store.PlaylistNames() = {"All Music"};
        const QByteArray db = Build(store).bytes;
        const QList<Record> tracks = Tagged(db, "tihm");
        QCOMPARE(tracks.size(), 2);

        const qsizetype first = tracks.at(0).offset;
        QCOMPARE(Be32(db, first + 16), 92u);
        // Reads two fields at +116 and +172 that both hold 143 for this track; the second track's
        // +116 holds 144.
        QCOMPARE(Be32(db, first + 116), 143u);
        QCOMPARE(Be32(db, first + 172), 143u);
        QCOMPARE(Be32(db, first + 36), 4000000u);
        // Times are stored in milliseconds: "3:5" is 3 * 60 + 5 = 185 seconds, 185000.
        QCOMPARE(Be32(db, first + 40), 185000u);
        QCOMPARE(Be32(db, first + 52), 2005u);
        QCOMPARE(Be32(db, first + 56), 192u);
        QCOMPARE(Be16(db, first + 60), quint16(44100));
        // The ".MP3" suffix in capitals still gives the MP3 kind; ".m4a" gives kKindOther.
        QCOMPARE(Be32(db, first + 144), kKindMp3);
        // Strings come as type 4 artist, 1 title, 3 album, 5 "Other", then 2 location, with the
        // drive dropped and '\\' written as ':'.
        const QList<QPair<quint32, QString>> firstStrings = {
            {4, "Band"}, {1, "Song"}, {3, "LP"}, {5, "Other"}, {2, ":mobile:audio:SONG.MP3"}};
        QCOMPARE(TrackStrings(db, tracks.at(0)), firstStrings);

        const qsizetype second = tracks.at(1).offset;
        // Empty artist and album write no string, so the second track has three.
        QCOMPARE(Be32(db, second + 12), 3u);
        // The value at +16 is 92 for the first track and 93 for the second, one more per track.
        QCOMPARE(Be32(db, second + 16), 93u);
        QCOMPARE(Be32(db, second + 116), 144u);
        // "10:05" gives (10 * 60 + 5) * 1000 = 605000.
        QCOMPARE(Be32(db, second + 40), 605000u);
        QCOMPARE(Be32(db, second + 144), kKindOther);
        const QList<QPair<quint32, QString>> secondStrings = {
            {1, "Untitled"}, {5, "Other"}, {2, ":mobile:audio:song.m4a"}};
        QCOMPARE(TrackStrings(db, tracks.at(1)), secondStrings);
    }

    void locationRules_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("uploadPath");
        QTest::addColumn<QString>("stored");
        // A file on the phone drive keeps its own folders; other drives and native paths are
        // re-pointed to the upload path with only the file name kept.
        QTest::newRow("on the phone stays") << "E:\\iTunes\\x.mp3"
                                            << "\\mobile\\audio\\"
                                            << ":iTunes:x.mp3";
        // The drive letter matches in either case.
        QTest::newRow("phone drive in lower case") << "e:\\a\\x.mp3"
                                                   << "\\up\\"
                                                   << ":a:x.mp3";
        QTest::newRow("other drive re-pointed") << "C:\\Music\\song.mp3"
                                                << "\\mobile\\audio\\"
                                                << ":mobile:audio:song.mp3";
        // An upload path without a trailing backslash still gets a separator before the file name.
        QTest::newRow("upload path without backslash") << "D:\\x.mp3"
                                                       << "\\music"
                                                       << ":music:x.mp3";
        QTest::newRow("native path re-pointed") << "/home/ann/Музыка/Трек 1.mp3"
                                                << "\\mobile\\audio\\"
                                                << ":mobile:audio:Трек 1.mp3";
    }

    void locationRules()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, uploadPath);
        QFETCH(QString, stored);
        TrackStore store;
        PhoneDbFixture::AddRow(store, {"a", "t", "b", "1:0", "1", fileName, "128"});
        const QByteArray db = Build(store, u'E', uploadPath).bytes;
        // The location is the last string of the track's strings.
        QCOMPARE(TrackStrings(db, Tagged(db, "tihm").first()).last(), (QPair<quint32, QString>(2, stored)));
    }

    void playlistItemsPointAtTheirTracks()
    {
        TrackStore store;
        for (int i = 0; i < 5; ++i)
            PhoneDbFixture::AddRow(store, {"a", QString::number(i), "b", "1:0", "1", "E:\\x.mp3", "128"});
        store.PlaylistNames() = {"All Music", "Mix"};
        store.PlaylistRows(0) = {"0", "1", "2", "3", "4"};
        store.PlaylistRows(1) = {"4", "0", "4"};
        // Rows stored beyond the last playlist name belong to no playlist and are not written.
        store.PlaylistRows(2) = {"3"}; // beyond the last entry: not written
        const QByteArray db = Build(store).bytes;
        const QList<Record> items = Tagged(db, "pihm");
        // Both sections hold All Music's 5 items and Mix's 3.
        QCOMPARE(items.size(), 2 * (5 + 3));
        // Mix rows 4, 0 and 4 give 96, 92 and 96: the value at +24 of an item is 92 plus the row
        // it names.
        const QList<quint32> mixIds = {96, 92, 96};
        for (int k = 0; k < 3; ++k) {
            // Mix's items follow All Music's five.
            const qsizetype item = items.at(5 + k).offset;
            QCOMPARE(Be32(db, item + 24), mixIds.at(k));
            // The record 76 bytes after each item holds the item's position counted from 1 at its
            // +24.
            QCOMPARE(Be32(db, item + 76 + 24), quint32(k + 1));
        }
    }

    void badValuesStopTheBuild_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("bitRate");
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("error");
        // Rows hold a second track with the bad value; rows are counted from 0 in the message, so
        // the second track is "Row 1", while items are counted from 1, so the second item is "item
        // 2".
        QTest::newRow("time") << "3:"
                              << "1"
                              << "128"
                              << "0"
                              << "Row 1, column Time";
        QTest::newRow("empty time") << ""
                                    << "1"
                                    << "128"
                                    << "0"
                                    << "Row 1, column Time";
        QTest::newRow("size") << "3:00"
                              << "big"
                              << "128"
                              << "0"
                              << "Row 1, column Size";
        QTest::newRow("bit rate") << "3:00"
                                  << "1"
                                  << ""
                                  << "0"
                                  << "Row 1, column BitRate";
        // "2" names no track, since there are only rows 0 and 1.
        QTest::newRow("item past the end") << "3:00"
                                           << "1"
                                           << "128"
                                           << "2"
                                           << "item 2: \"2\" names no";
        QTest::newRow("item not a number") << "3:00"
                                           << "1"
                                           << "128"
                                           << "x"
                                           << "item 2: \"x\" names no";
        QTest::newRow("negative item") << "3:00"
                                       << "1"
                                       << "128"
                                       << "-1"
                                       << "item 2: \"-1\" names no";
    }

    void badValuesStopTheBuild()
    {
        QFETCH(QString, time);
        QFETCH(QString, size);
        QFETCH(QString, bitRate);
        QFETCH(QString, item);
        QFETCH(QString, error);
        TrackStore store;
        PhoneDbFixture::AddRow(store, {"a", "t", "b", "1:00", "1", "E:\\x.mp3", "128"});
        PhoneDbFixture::AddRow(store, {"a", "t", "b", time, size, "E:\\y.mp3", bitRate});
        store.PlaylistNames() = {"All Music"};
        store.PlaylistRows(0) = {"0", item};
        const BuildResult result = Build(store);
        QVERIFY(!result.ok());
        QVERIFY2(result.error.contains(error), qPrintable(result.error));
        // A failed build gives no bytes at all.
        QVERIFY(result.bytes.isEmpty());
    }

    void playlistCopiesAreIdentical()
    {
        TrackStore store;
        for (int i = 0; i < 3; ++i)
            PhoneDbFixture::AddRow(store, {"a", "t", "b", "1:00", "1", "E:\\x.mp3", "128"});
        store.PlaylistNames() = {"All Music", "A"};
        store.PlaylistRows(0) = {"0", "1", "2"};
        store.PlaylistRows(1) = {"2", "1"};
        const QByteArray db = Build(store).bytes;
        const QList<Record> sections = Tagged(db, "dshm");
        QCOMPARE(sections.size(), 3);
        // A section's body is everything after its 96-byte header.
        const QByteArray copy3 = db.mid(sections.at(1).offset + 96, sections.at(1).totalLength - 96);
        const QByteArray copy2 = db.mid(sections.at(2).offset + 96, sections.at(2).totalLength - 96);
        QCOMPARE(copy2, copy3);
        // The type 2 section is the last one and ends at the file's end.
        QCOMPARE(sections.at(2).offset + sections.at(2).totalLength, quint32(db.size()));
    }
};

// Registers the class with the program's test registry so its slots run.
BRINDLE_TEST(DatabaseBuilderTest)
#include "DatabaseBuilderTest.moc"
