// ReadDatabase: the tracks, playlist names and items of an iTunesDB, read by scanning it.

#include "PhoneDbFixture.h"
#include "common/DatabaseFixture.h"
#include "common/TestRegistry.h"

#include "phonedb/DatabaseReader.h"
#include "phonedb/iTunesDB.h"
#include "trackstore/TrackStore.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>

using namespace iTunesDB;
using namespace PhoneDbFixture;

namespace {

// One round-trip case: rows in Row field order, and playlists as a name plus a comma-separated
// list of row indexes, such as "2,0" for rows 2 then 0.
struct RoundTripCase
{
    const char *name;
    QList<Row> rows;
    QList<QPair<QString, QString>> playlists;
};

// The cases cover texts holding record tags, empty fields and playlists, one-digit seconds,
// non-ASCII texts, and paths outside the phone's audio folder.
QList<RoundTripCase> RoundTripCases()
{
    return {
        {"plain", {NumberedRow(0), NumberedRow(1), NumberedRow(2)}, {{"All Music", "0,1,2"}, {"Mix", "2,0"}}},
        {"non-ASCII letters",
         {{"Ёлка Алла", "Подмосковные вечера", "Café Müller", "4:33", "4000000", "E:\\mobile\\audio\\Вечера.mp3",
           "192"},
          {"Σωκράτης", "東京 🎵", "Ærø", "0:7", "77", "E:\\Музыка\\Tōkyō.m4a", "96"}},
         {{"Все песни", "0,1"}, {"Ёжик в тумане", "1"}, {"Ça va ☺", "0"}}},
        {"repeated items", {NumberedRow(0), NumberedRow(1)}, {{"All Music", "0,1"}, {"Twice", "1,1,0,1"}}},
        {"tags inside texts",
         {{"dshmdbhm", "dohm", "pihmpyhm", "1:1", "10", "E:\\mobile\\tlhm\\plhm dohm.mp3", "128"},
          {"tihm", "x dohm tihm y", "pyhm", "2:2", "20", "E:\\dohm.mp3", "64"}},
         {{"dohm", "0,1"}, {"pihm pyhm tihm", "1,0"}, {"hm", "1"}}},
        {"empty values and playlists",
         {{"", "Only a title", "", "3:5", "0", "E:\\a.mp3", "0"},
          {"Artist", "", "Album", "0:0", "1", "E:\\b.mp3", "1"}},
         {{"", "0,1"}, {"Empty", ""}}},
        {"no tracks", {}, {{"All Music", ""}}},
        {"no playlists", {NumberedRow(5)}, {}},
        {"long and short times",
         {{"A", "B", "C", "62:3", "1", "E:\\1.mp3", "1"},
          {"A", "B", "C", "999:59", "1", "E:\\2.mp3", "1"},
          {"A", "B", "C", "0:59", "1", "E:\\3.mp3", "1"}},
         {{"All Music", "0,1,2"}}},
        {"files off the phone",
         {{"A", "B", "C", "1:0", "5", "C:\\Music\\a.mp3", "128"},
          {"A", "B", "C", "1:0", "5", "/home/ann/Музыка/b.m4a", "128"}},
         {{"All Music", "1,0"}}},
    };
}

// The store and the result of one read, kept together.
struct Read
{
    TrackStore store;
    DatabaseReadResult result;
};

// The path "test db" is what sink.started receives.
std::unique_ptr<Read> ReadBytes(const QByteArray &bytes, QChar drive = u'E', const DatabaseReadSink *sink = nullptr)
{
    auto read = std::make_unique<Read>();
    read->result = ReadDatabaseBytes(bytes, "test db", read->store, drive, sink);
    return read;
}

// The reader stores times as minutes and seconds with no padding, so "4:05" becomes 245 seconds
// and compares as "4:5".
QString NormalTime(const QString &time)
{
    const int seconds = TimeToSeconds(time);
    return QString::number(seconds / 60) + ':' + QString::number(seconds % 60);
}

// A string mhod with the given encoding byte and raw text bytes.
QByteArray RawString(quint32 type, quint8 encoding, const QByteArray &text)
{
    // This uses the layout of a string mhod: header length 24, total length at 8, type at 12, a 1
    // at 24, text length at 28 and the encoding byte at 32. The text follows the 40 fixed bytes.
    QByteArray record(40, '\0');
    record.replace(0, 4, "dohm");
    Put32(record, 4, 24);
    Put32(record, 8, quint32(40 + text.size()));
    Put32(record, 12, type);
    Put32(record, 24, 1);
    Put32(record, 28, quint32(text.size()));
    record[32] = char(encoding);
    return record + text;
}

// A track by id, with its string mhods already encoded and laid one after another.
struct HandTrack
{
    quint32 id;
    QList<QByteArray> strings;
};

// The name is a whole mhod; the items are track ids.
struct HandPlaylist
{
    QByteArray name; // the name mhod
    QList<quint32> items;
};

// A database assembled record by record, with every length right.
QByteArray Assemble(const QList<HandTrack> &tracks, const QList<HandPlaylist> &playlists)
{
    // The track list count comes first, then each track's 244 bytes followed by its strings. The
    // track's total length counts both parts, and its string count is the number of mhods.
    QByteArray trackText;
    trackText += MakeTrackList(quint32(tracks.size()));
    for (const HandTrack &track : tracks) {
        const QByteArray strings = track.strings.join();
        trackText += MakeTrack(quint32(244 + strings.size()), quint32(track.strings.size()), track.id, kKindMp3,
                               track.id, 44100, 128, 2005, 60000, 1000);
        trackText += strings;
    }
    QByteArray playlistText;
    playlistText += MakePlaylistList(quint32(playlists.size()));
    for (const HandPlaylist &playlist : playlists) {
        QByteArray items;
        for (qsizetype k = 0; k < playlist.items.size(); ++k) {
            QByteArray item = MakePlaylistItem(playlist.items.at(k));
            item[22] = 0;
            item[23] = 0;
            items += item;
            // Each item is followed by a position mhod, numbered from 1.
            items += MakePosition(quint32(k + 1));
        }
        // A playlist's total length adds its 108-byte header, the name mhod, 1048 for the block
        // MakePlaylistFixedBlock appends, and the items.
        playlistText += MakePlaylist(quint32(108 + playlist.name.size() + 1048 + items.size()),
                                     quint32(playlist.items.size()), false);
        playlistText += playlist.name;
        playlistText += MakePlaylistFixedBlock();
        playlistText += items;
    }
    QByteArray body;
    // Each section's length is its 96-byte header plus its contents. The same playlist bytes go in
    // twice, once under SectionPodcasts and once under SectionPlaylists.
    body += MakeSection(quint32(96 + trackText.size()), SectionTracks);
    body += trackText;
    body += MakeSection(quint32(96 + playlistText.size()), SectionPodcasts);
    body += playlistText;
    body += MakeSection(quint32(96 + playlistText.size()), SectionPlaylists);
    body += playlistText;
    // The database header's 104 bytes plus the body give the total written at its start.
    return MakeDatabaseHeader(quint32(104 + body.size())) + body;
}

// A playlist name is a title string mhod.
QByteArray Utf8Name(const QString &name)
{
    return MakeString(StringTitle, name);
}

// The plain three-track database with its All Music and Mix playlists.
QByteArray PlainDatabase()
{
    // The built tracks get UIDs 92, 93 and 94, in row order.
    TrackStore store;
    for (int n = 0; n < 3; ++n)
        AddRow(store, NumberedRow(n));
    SetPlaylists(store, {{"All Music", "0,1,2"}, {"Mix", "2,0"}});
    return Build(store);
}

// The offsets of every record with the tag, in file order.
QList<qsizetype> OffsetsOf(const QByteArray &bytes, const QByteArray &tag)
{
    QList<qsizetype> offsets;
    for (const DatabaseFixture::Record &r : DatabaseFixture::Walk(bytes)) {
        if (r.tag == tag)
            offsets << r.offset;
    }
    return offsets;
}

} // namespace

class DatabaseReaderTest : public QObject
{
    Q_OBJECT

private slots:
    // Each case runs twice, with drive E and with drive F. The row carries only the case's index,
    // and the case is rebuilt from RoundTripCases.
    void givesBackWhatTheBuilderWrote_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QChar>("drive");
        const QList<RoundTripCase> cases = RoundTripCases();
        for (int i = 0; i < cases.size(); ++i) {
            QTest::newRow(cases.at(i).name) << i << QChar(u'E');
            QTest::newRow(QByteArray(cases.at(i).name) + ", drive F") << i << QChar(u'F');
        }
    }

    // Every row with every field, and every playlist with its name and items in order.
    void givesBackWhatTheBuilderWrote()
    {
        QFETCH(int, index);
        QFETCH(QChar, drive);
        const RoundTripCase c = RoundTripCases().at(index);
        TrackStore source;
        for (const Row &row : c.rows)
            AddRow(source, row);
        SetPlaylists(source, c.playlists);

        // The same drive goes to Build and to the read.
        const auto read = ReadBytes(Build(source, drive), drive);
        QVERIFY2(read->result.ok(), qPrintable(read->result.error));
        const TrackTable &temp = read->store.TempStringHolder();
        QCOMPARE(temp.rowCount(), c.rows.size());
        for (int r = 0; r < c.rows.size(); ++r) {
            const Row &row = c.rows.at(r);
            QCOMPARE(temp.value(TrackColumn::Artist, r), row.artist);
            QCOMPARE(temp.value(TrackColumn::Title, r), row.title);
            QCOMPARE(temp.value(TrackColumn::Album, r), row.album);
            QCOMPARE(temp.value(TrackColumn::Time, r), NormalTime(row.time));
            QCOMPARE(temp.value(TrackColumn::Size, r), row.size);
            QCOMPARE(temp.value(TrackColumn::BitRate, r), row.bitRate);
            // Locations are compared in the form PhoneLocation gives for the drive and the audio
            // folder.
            QCOMPARE(temp.value(TrackColumn::FileName, r), PhoneLocation(row.fileName, drive, "\\mobile\\audio\\"));
            // Tracks are numbered from 92 in row order, and the UID column holds that number.
            QCOMPARE(temp.value(TrackColumn::UID, r), QString::number(r + 92));
        }
        QStringList names;
        for (const auto &playlist : c.playlists)
            names << playlist.first;
        QCOMPARE(temp.column(TrackColumn::Playlists), names);
        // Items are the keys of the source rows, so repeated items stay repeated and in order.
        for (int i = 0; i < c.playlists.size(); ++i)
            QCOMPARE(read->store.DbPlaylistItems(i), KeysOf(source.PlaylistRows(i)));
        // The slot one past the last playlist holds no items.
        QCOMPARE(read->store.DbPlaylistItems(int(c.playlists.size())), QStringList());
    }

    void trackKeysAreTheDecimalIds()
    {
        QCOMPARE(TrackKey(300), QStringLiteral("300"));
        QCOMPARE(TrackKey(0), QStringLiteral("0"));
        QCOMPARE(TrackKey(0xFFFFFFFF), QStringLiteral("4294967295"));
        // Playlist item 44 names no track but is still kept as its key.
        const QByteArray db =
            Assemble({{300, {MakeString(StringLocation, "E:\\a.mp3")}}}, {{Utf8Name("P"), {300, 44}}});
        const auto read = ReadBytes(db);
        QCOMPARE(read->store.TempStringHolder().value(TrackColumn::UID, 0), QStringLiteral("300"));
        QCOMPARE(read->store.DbPlaylistItems(0), QStringList({"300", "44"}));

        // The way back takes exactly the texts TrackKey makes.
        for (const quint32 id : {0u, 7u, 300u, 0xFFFFFFFFu})
            QCOMPARE(TrackKeyId(TrackKey(id)), std::optional<quint32>(id));
        // Only the exact text TrackKey makes maps back. A leading zero, sign, space or letter is
        // refused, as is anything above 4294967295.
        for (const char *other : {"", "07", "4294967296", "12a", "-1", " 3", "99999999999"})
            QVERIFY2(!TrackKeyId(QString::fromLatin1(other)), other);
    }

    // The diagnostic sink sees every record position once, in file order, and nothing inside
    // the text of a string, even where the text holds a tag.
    void sinkSeesEveryRecordAndNoTagInsideText()
    {
        TrackStore source;
        // Every text here holds a record tag, even the path.
        AddRow(source, {"pihm", "dohm dohm", "tihm", "1:0", "1", "E:\\dshm\\dbhm.mp3", "1"});
        SetPlaylists(source, {{"dohm tlhm", "0,0"}});
        const QByteArray db = DatabaseFixture::WithoutRandomBytes(Build(source));

        QStringList events;
        QList<qsizetype> positions;
        DatabaseReadSink sink;
        sink.contents = [&](const QByteArray &bytes) { events << (bytes == db ? "contents" : "other contents"); };
        sink.started = [&](const QString &path) { events << "started " + path; };
        sink.record = [&](const RecordView &record) {
            // The record view points into the read bytes at its own position, not into a copy.
            QCOMPARE(record.bytes.data(), db.constData() + record.position);
            positions << record.position;
        };
        sink.finished = [&](qint64 size) { events << "finished " + QString::number(size); };
        sink.stopped = [&](const QString &) { events << "stopped"; };
        const auto read = ReadBytes(db, u'E', &sink);

        QVERIFY(read->result.ok());
        QList<qsizetype> expected;
        for (const DatabaseFixture::Record &r : DatabaseFixture::Walk(db))
            expected << r.offset;
        // The positions equal Walk's offsets, so no tag inside a string's text started a record.
        QCOMPARE(positions, expected);
        // A good read gives contents, started and finished, in that order, and never stopped.
        QCOMPARE(events, QStringList({"contents", "started test db", "finished " + QString::number(db.size())}));
        QCOMPARE(read->store.TempStringHolder().value(TrackColumn::FileName, 0), QStringLiteral("E:\\dshm\\dbhm.mp3"));
        QCOMPARE(read->store.TempStringHolder().column(TrackColumn::Playlists), QStringList({"dohm tlhm"}));
    }

    void utf16StringsAreRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("prefix");
        QTest::addColumn<bool>("littleEndian");
        QTest::addColumn<bool>("oddByte");
        QTest::newRow("big-endian Latin") << "Abba Gold" << QByteArray() << false << false;
        QTest::newRow("big-endian Cyrillic") << "Ёлка" << QByteArray() << false << false;
        QTest::newRow("little-endian Latin") << "Abba Gold" << QByteArray() << true << false;
        QTest::newRow("little-endian with mark") << "Ёлка" << QByteArray("\xFF\xFE") << true << false;
        QTest::newRow("big-endian with mark") << "Ёлка" << QByteArray("\xFE\xFF") << false << false;
        QTest::newRow("odd last byte") << "Ab" << QByteArray() << false << true;
    }

    // Titles, artists, albums, locations and playlist names in UTF-16 are kept.
    void utf16StringsAreRead()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, prefix);
        QFETCH(bool, littleEndian);
        QFETCH(bool, oddByte);
        // Each case's own prefix supplies any byte order mark. oddByte appends one byte, leaving
        // half a UTF-16 unit at the end.
        auto encode = [&](const QString &value) {
            QStringEncoder encoder(littleEndian ? QStringEncoder::Utf16LE : QStringEncoder::Utf16BE);
            return prefix + QByteArray(encoder(value)) + (oddByte ? "x" : "");
        };
        const QByteArray db =
            Assemble({{7,
                       {RawString(StringTitle, 0, encode("T " + text)), RawString(StringArtist, 0, encode("A " + text)),
                        RawString(StringAlbum, 0, encode("L " + text)),
                        RawString(StringLocation, 0, encode(":mobile:" + text + ".mp3"))}}},
                     {{RawString(StringTitle, 0, encode("P " + text)), {7}}});
        const auto read = ReadBytes(db);
        QVERIFY2(read->result.ok(), qPrintable(read->result.error));
        const TrackTable &temp = read->store.TempStringHolder();
        QCOMPARE(temp.rowCount(), 1);
        // The odd case's stray last byte is not part of the text read back.
        QCOMPARE(temp.value(TrackColumn::Title, 0), "T " + text);
        QCOMPARE(temp.value(TrackColumn::Artist, 0), "A " + text);
        QCOMPARE(temp.value(TrackColumn::Album, 0), "L " + text);
        // The location ":mobile:" + text + ".mp3" reads back with the drive E and backslashes.
        QCOMPARE(temp.value(TrackColumn::FileName, 0), "E:\\mobile\\" + text + ".mp3");
        QCOMPARE(temp.column(TrackColumn::Playlists), QStringList({"P " + text}));
        QCOMPARE(read->store.DbPlaylistItems(0), QStringList({"7"}));
    }

    // A name in an encoding the reader does not know gives no playlist; its items go to the
    // playlist before it. An item before any name is ignored.
    void unknownNameEncodingAndItemsWithoutAName()
    {
        // The first name is in encoding 2, so its item 1 comes before any known name and is
        // ignored. The third name is unknown too, so its item 5 joins First.
        const QByteArray db =
            Assemble({{1, {MakeString(StringLocation, "E:\\a.mp3")}}}, {{RawString(StringTitle, 2, "junk"), {1}},
                                                                        {Utf8Name("First"), {1, 1}},
                                                                        {RawString(StringTitle, 2, "junk"), {5}}});
        const auto read = ReadBytes(db);
        QVERIFY(read->result.ok());
        QCOMPARE(read->store.TempStringHolder().column(TrackColumn::Playlists), QStringList({"First"}));
        QCOMPARE(read->store.DbPlaylistItems(0), QStringList({"1", "1", "5"}));
    }

    // The program holds All Music and 100 playlists; further names and their items are left out.
    void namesBeyondTheSlotsAreDropped()
    {
        QList<HandPlaylist> playlists;
        // 103 named playlists, each holding the item equal to its number.
        for (quint32 i = 0; i < 103; ++i)
            playlists.append({Utf8Name(QString::number(i)), {i}});
        const auto read = ReadBytes(Assemble({}, playlists));
        QVERIFY(read->result.ok());
        // The 101 slots take the names 0 to 100, so 101 and 102 are dropped and counted.
        QCOMPARE(read->result.droppedPlaylists, 2);
        const QStringList names = read->store.TempStringHolder().column(TrackColumn::Playlists);
        QCOMPARE(names.size(), 101);
        QCOMPARE(names.last(), QStringLiteral("100"));
        // Slot 100 holds the item of the playlist named "100".
        QCOMPARE(read->store.DbPlaylistItems(100), QStringList({"100"}));
    }

    // A track whose file is already in the tracklist (letter case aside) is not read again.
    void tracksAlreadyInTheTracklistAreSkipped()
    {
        TrackStore store;
        // The expected UIDs show this path matching track 93 despite its different letter case.
        AddRow(store, {"", "", "", "0:1", "1", "e:\\MOBILE\\audio\\T1.MP3", "1"});
        const DatabaseReadResult result = ReadDatabaseBytes(PlainDatabase(), "db", store, u'E');
        QVERIFY(result.ok());
        // Track 93 is skipped, so only 92 and 94 are read. Mix "2,0" still lists 94 and 92.
        QCOMPARE(store.TempStringHolder().column(TrackColumn::UID), QStringList({"92", "94"}));
        QCOMPARE(store.DbPlaylistItems(1), QStringList({"94", "92"}));
    }

    // The last track is stored only when the next section header is met.
    void aFileEndingAfterItsTrackListLosesItsLastTrack()
    {
        const QByteArray db = PlainDatabase();
        // The file ends at the second section header, so no section header follows the third
        // track.
        QByteArray cut = db.left(OffsetsOf(db, "dshm").at(1));
        // The database length at 8 is set to the cut size, so the header agrees with the file and
        // the read succeeds.
        Put32(cut, 8, quint32(cut.size()));
        const auto read = ReadBytes(cut);
        QVERIFY(read->result.ok());
        QCOMPARE(read->store.TempStringHolder().column(TrackColumn::UID), QStringList({"92", "93"}));
    }

    // Nothing of a read that ended early leaks into the next read's first track.
    void aReadStartsWithoutTheValuesOfThePreviousRead()
    {
        TrackStore store;
        const QByteArray db = PlainDatabase();
        // This read fails, and its result is not checked; it stops partway through the three-track
        // database.
        ReadDatabaseBytes(db.left(OffsetsOf(db, "dshm").at(1)), "cut", store, u'E');
        const QByteArray bare = Assemble({{9, {MakeString(StringLocation, "E:\\bare.mp3")}}}, {});
        QVERIFY(ReadDatabaseBytes(bare, "bare", store, u'E').ok());
        const TrackTable &temp = store.TempStringHolder();
        QCOMPARE(temp.rowCount(), 1);
        // The bare track has only a location, so empty title, artist and album show that nothing
        // carried over.
        QCOMPARE(temp.value(TrackColumn::Title, 0), QString());
        QCOMPARE(temp.value(TrackColumn::Artist, 0), QString());
        QCOMPARE(temp.value(TrackColumn::Album, 0), QString());
    }

    void damagedFilesGiveAnError_data()
    {
        const QByteArray db = PlainDatabase();
        const QList<qsizetype> tracks = OffsetsOf(db, "tihm");
        const QList<qsizetype> sections = OffsetsOf(db, "dshm");
        // The artist mhod of "Artist 0" is 40 bytes plus 8 text bytes, so the title mhod starts 48
        // bytes after the 244-byte track.
        const qsizetype firstTitle = tracks.at(0) + 244 + 48; // after the artist "Artist 0"
        const qsizetype secondTitle = tracks.at(1) + 244 + 48;

        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QStringList>("uids");
        QTest::addColumn<QStringList>("names");

        // Twenty bytes cannot hold the 104-byte header.
        QTest::newRow("inside the header") << db.left(20) << qint64(0) << QStringList() << QStringList();
        QTest::newRow("inside the second track record")
            << db.left(tracks.at(1) + 100) << qint64(tracks.at(1)) << QStringList() << QStringList();
        // The cut falls two bytes into the second title's text. The error names the title mhod,
        // and the first track, 92, is already stored.
        QTest::newRow("inside the text of a string")
            << db.left(secondTitle + 42) << qint64(secondTitle) << QStringList({"92"}) << QStringList();
        // Without rewriting the header length as the earlier test does, this cut is reported at 0,
        // the header, with two tracks already stored.
        QTest::newRow("after the track list")
            << db.left(sections.at(1)) << qint64(0) << QStringList({"92", "93"}) << QStringList();
        const QList<qsizetype> playlists = OffsetsOf(db, "pyhm");
        // The cut falls 50 bytes into Mix, the second playlist of the first copy. All Music is
        // stored, and the error again falls at 0.
        QTest::newRow("inside the first playlist copy")
            << db.left(playlists.at(1) + 50) << qint64(0) << QStringList({"92", "93", "94"})
            << QStringList({"All Music"});
        // Two bytes of the first title's text length at 28 become FF, making the length run past
        // the file's end.
        QByteArray lying = db;
        lying[firstTitle + 30] = char(0xFF);
        lying[firstTitle + 31] = char(0xFF);
        QTest::newRow("a string longer than the file") << lying << qint64(firstTitle) << QStringList() << QStringList();
        // Four extra bytes hold a tag but no header. The error is at the tag, and everything
        // before it stays stored.
        QTest::newRow("a tag in the last bytes")
            << db + "tihm" << qint64(db.size()) << QStringList({"92", "93", "94"}) << QStringList({"All Music", "Mix"});
    }

    // The read stops with an error naming the byte position; what was stored stays.
    void damagedFilesGiveAnError()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, position);
        QFETCH(QStringList, uids);
        QFETCH(QStringList, names);
        bool finished = false;
        QString stopped;
        DatabaseReadSink sink;
        sink.finished = [&](qint64) { finished = true; };
        sink.stopped = [&](const QString &error) { stopped = error; };
        const auto read = ReadBytes(bytes, u'E', &sink);
        QVERIFY(!read->result.ok());
        QCOMPARE(read->result.errorPosition, position);
        QVERIFY2(read->result.error.contains(QString::number(position)), qPrintable(read->result.error));
        // A failed read never calls finished, and stopped gets the same error text as the result.
        QVERIFY(!finished);
        QCOMPARE(stopped, read->result.error);
        QCOMPARE(read->store.TempStringHolder().column(TrackColumn::UID), uids);
        QCOMPARE(read->store.TempStringHolder().column(TrackColumn::Playlists), names);
    }

    // Whatever the point where a file is cut, the read reports it and reads nothing beyond.
    void everyCutOfAFileIsAnError()
    {
        const QByteArray db = PlainDatabase();
        // Every length from 4 bytes up to one byte short of the whole file.
        for (qsizetype length = 4; length < db.size(); ++length) {
            const QByteArray cut = db.left(length);
            TrackStore store;
            const DatabaseReadResult result = ReadDatabaseBytes(cut, "cut", store, u'E');
            QVERIFY2(!result.ok(), qPrintable(QString::number(length)));
            // The reported position must lie inside the bytes that were given.
            QVERIFY(result.errorPosition >= 0 && result.errorPosition < length);
        }
    }

    // A database larger than the reader's buffer reads from its file as it does from memory.
    void aLargeFileReadsAsFromMemory()
    {
        TrackStore source;
        for (int n = 0; n < 9000; ++n) {
            Row row = NumberedRow(n);
            // Titles of 300 to 499 letters, each ending in a tag, push the file past two 4 MiB
            // blocks.
            row.title = QString(300 + n % 200, QChar(u'a' + n % 26)) + " dohm";
            AddRow(source, row);
        }
        QStringList all;
        for (int n = 0; n < 9000; ++n)
            all << QString::number(n);
        SetPlaylists(source, {{"All Music", all.join(',')}, {"Mix", "8999,0,4500"}});
        const QByteArray db = Build(source);
        QVERIFY(db.size() > 2 * 4 * 1024 * 1024);
        QTemporaryDir dir;
        QFile file(dir.filePath("iTunesDB"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(db), db.size());
        file.close();

        const auto fromMemory = ReadBytes(db);
        TrackStore fromFile;
        const DatabaseReadResult result = ReadDatabase(file.fileName(), fromFile, u'E');
        QVERIFY2(result.ok(), qPrintable(result.error));
        QCOMPARE(fromFile.TempStringHolder().rowCount(), 9000);
        for (const QString &column : fromFile.TempStringHolder().columnNames())
            QCOMPARE(fromFile.TempStringHolder().column(column), fromMemory->store.TempStringHolder().column(column));
        QCOMPARE(fromFile.DbPlaylistItems(0), fromMemory->store.DbPlaylistItems(0));
        // Mix rows 8999, 0 and 4500 read back as their ids, each row number plus 92.
        QCOMPARE(fromFile.DbPlaylistItems(1), QStringList({"9091", "92", "4592"}));
    }

    // A record found after a long run without an "m" byte, close to the end of the reader's
    // 4 MiB block, is decoded from the file's bytes, not from the unfilled rest of the buffer.
    void aRecordAcrossTheBlockEndIsReadWhole_data()
    {
        QTest::addColumn<int>("before");
        QTest::newRow("8 bytes before the block end") << 8;
        QTest::newRow("100 bytes before") << 100;
        QTest::newRow("211 bytes before") << 211;
        QTest::newRow("at the block end") << 0;
    }

    void aRecordAcrossTheBlockEndIsReadWhole()
    {
        QFETCH(int, before);
        TrackStore source;
        for (int n = 1; n <= 3; ++n)
            AddRow(source, NumberedRow(n));
        SetPlaylists(source, {{"All Music", "0,1,2"}});
        const QByteArray db = Build(source);
        const QByteArray tracks = db.mid(db.indexOf("tihm"));
        // The zero bytes hold no "m", so the reader runs through them. The first tihm lies
        // `before` bytes short of the 4 MiB mark, or exactly on it when `before` is 0.
        const QByteArray bytes = QByteArray(4 * 1024 * 1024 - before, '\0') + tracks;
        QTemporaryDir dir;
        QFile file(dir.filePath("iTunesDB"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(bytes), bytes.size());
        file.close();

        const auto fromMemory = ReadBytes(bytes);
        // The first track's size reads as 1001 from memory, which shows the records are found at
        // all.
        QCOMPARE(fromMemory->store.TempStringHolder().column(TrackColumn::Size).first(), QStringLiteral("1001"));
        TrackStore fromFile;
        // The result is not checked here; only the stored columns must equal those of the read
        // from memory.
        ReadDatabase(file.fileName(), fromFile, u'E');
        for (const QString &column : fromFile.TempStringHolder().columnNames())
            QCOMPARE(fromFile.TempStringHolder().column(column), fromMemory->store.TempStringHolder().column(column));
    }

    void aFileThatCannotBeOpenedIsAnError()
    {
        TrackStore store;
        // A leftover row that the failed read must not keep.
        store.TempStringHolder().appendRow(QStringList{"old"});
        const DatabaseReadResult result = ReadDatabase("/nonexistent/folder/iTunesDB", store, u'E');
        QVERIFY(!result.ok());
        QVERIFY(result.error.contains("/nonexistent/folder/iTunesDB"));
        // Even when the file cannot be opened, the temporary table is left empty.
        QCOMPARE(store.TempStringHolder().rowCount(), 0);
    }
};

BRINDLE_TEST(DatabaseReaderTest)
#include "DatabaseReaderTest.moc"
