// The diagnostic description of a database: the line of each record kind, and the lines of a
// whole read.

#include "PhoneDbFixture.h"
#include "common/DatabaseFixture.h"
#include "common/TestRegistry.h"

#include "i18n/MessageTexts.h"
#include "phonedb/DatabaseDescription.h"
#include "phonedb/DatabaseDescriptionModel.h"
#include "trackstore/TrackStore.h"

#include <QAbstractItemModelTester>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

using namespace iTunesDB;
using namespace PhoneDbFixture;

namespace {

// A record of `size` bytes that starts with `tag`, its header length at 4 (`size` unless given),
// and `fields` put in at their offsets.
QByteArray Record(const char *tag, int size, const QList<QPair<int, QByteArray>> &fields, int headerLength = -1)
{
    // The record starts as all zero bytes, so every field a row does not set reads as zero; this
    // is where the many zero values in the expected lines come from.
    QByteArray record(size, '\0');
    record.replace(0, 4, tag);
    // The header length defaults to the whole size. String records pass 24, so a 40-byte string
    // mhod declares a 24-byte header.
    Put32(record, 4, quint32(headerLength < 0 ? size : headerLength));
    // Each field overwrites its bytes in place, so the record keeps its size as long as every
    // field ends inside it. The mhod 15 row fills its 29 bytes exactly with five text bytes at 24.
    for (const auto &[offset, bytes] : fields)
        record.replace(offset, bytes.size(), bytes);
    return record;
}

// Four bytes in the order Put32 writes them, the same order the record lengths use.
QByteArray B32(quint32 value)
{
    QByteArray bytes(4, '\0');
    Put32(bytes, 0, value);
    return bytes;
}

// High byte first: B16(44100) gives AC 44, the same two bytes the mhit row also writes by hand at
// 136 and sees read back as sample_rate_2:AC440000.
QByteArray B16(quint16 value)
{
    QByteArray bytes(2, '\0');
    bytes[0] = char(value >> 8);
    bytes[1] = char(value & 0xFF);
    return bytes;
}

// Each value is cut to one byte, so only 0 to 255 keep their value.
QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (const int v : values)
        bytes += char(v);
    return bytes;
}

// A string mhod of `type` with the encoding byte and the text bytes.
QByteArray StringRecord(int type, int encoding, const QByteArray &text)
{
    // The length at 8 counts the 40 fixed bytes plus the text, the text length is at 28, the 1 at
    // 24 shows as "позиц:1", and the byte at 32 picks the decoding: 1 reads as UTF-8, 0 as UTF-16,
    // 2 as "UTF-error". Example: "Ёлка\tx" is 10 UTF-8 bytes, giving "разм:50" and "длинстроки:
    // 10".
    return Record("dohm", 40,
                  {{8, B32(quint32(40 + text.size()))},
                   {12, B32(quint32(type))},
                   {24, B32(1)},
                   {28, B32(quint32(text.size()))},
                   {32, Bytes({encoding})}},
                  24) +
           text;
}

// Each UTF-16 unit becomes two bytes, high first, with no byte order mark. "Алла" gives 8 bytes
// and so a 48-byte record.
QByteArray Utf16(const QString &text)
{
    QByteArray bytes;
    for (const QChar ch : text)
        bytes += B16(ch.unicode());
    return bytes;
}

QByteArray TrackRecord()
{
    // Each field holds a value that can be found again in the expected mhit line. For example,
    // 0x300 at 8 shows as 768, 300 at 16 as ID 0000012C, and 3723000 ms at 40 as 62:3 min:sec. The
    // eight bytes at 28 put 60 at 31, read as рейтинг*20:60, and DE AD BE EF at 32, read as
    // TimeAdd.
    return Record("tihm", 244,
                  {{8, B32(0x300)},
                   {12, B32(4)},
                   {16, B32(300)},
                   {20, B32(1)},
                   {28, Bytes({0, 1, 0, 60, 0xDE, 0xAD, 0xBE, 0xEF})},
                   {36, B32(4000000)},
                   {40, B32(3723000)},
                   {44, B32(3)},
                   {48, B32(12)},
                   {52, B32(2004)},
                   {56, B32(192)},
                   {60, B16(44100)},
                   {80, B32(5)},
                   {92, B32(1)},
                   {96, B32(2)},
                   {104, Bytes({1, 2, 3, 4})},
                   {112, Bytes({0, 1, 2, 3, 4, 5, 6, 7})},
                   {121, Bytes({100})},
                   {122, B16(120)},
                   {136, Bytes({0xAC, 0x44})},
                   {144, B32(0x000C0000)},
                   {164, Bytes({2})},
                   {168, QByteArray(8, char(0xFF))},
                   {188, B32(12345)},
                   {211, Bytes({1})}});
}

QByteArray IndexRecord(int entries, quint16 length, const QByteArray &after28)
{
    // The record is at least 69 bytes plus four per entry. With two entries it needs 77 bytes, so
    // a length of 80 or 100 sets its size. The entry count is a single byte at 28.
    QByteArray record = Record("dohm", std::max<int>(length, 69 + 4 * entries),
                               {{8, B32(length)}, {12, B32(52)}, {24, Bytes({3})}, {28, Bytes({entries})}}, 24);
    // after28 starts right after the one-byte entry count. In the first index row, 40 zero bytes
    // put the index words at 69, where they read as 0A0B0C0D 01020304.
    record.replace(29, after28.size(), after28);
    return record;
}

} // namespace

class DatabaseDescriptionTest : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the bytes of a file, the position of one record in it, and the exact line
    // that record's description must produce.
    void recordLines_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<qint64>("position");
        QTest::addColumn<QString>("line");

        // The record sits after three other bytes, so its line starts with 3 and nextaddr is 3 +
        // 104 = 107. The byte 13 at 19 shows as v4.9 and the byte 3 at 23 as three dshm.
        QTest::newRow("mhbd, three bytes in")
            << "xyz" + Record("dbhm", 104,
                              {{8, B32(5000)}, {16, Bytes({0, 0, 0, 13, 0, 0, 0, 3, 1, 2, 3, 4, 5, 6, 7, 8, 2})}})
            << qint64(3)
            << "3\tdbhm\tбаза данных iTunes\tразмер секции: 104 nextaddr:107, размер с подсекциями: 5000, создан "
               "iTunes v4.9, число dshm=3 шт.  ID: 01 02 03 04 05 06 07 08 ; флаг 2 на месте";
        // With the byte 99 at 19 the version is unknown, and the line ends after the ID with
        // neither a dshm count nor a flag.
        QTest::newRow("mhbd of an unknown version")
            << Record("dbhm", 104, {{8, B32(104)}, {19, Bytes({99})}}) << qint64(0)
            << "0\tdbhm\tбаза данных iTunes\tразмер секции: 104 nextaddr:104, размер с подсекциями: 104, создан "
               "iTunes vUnknownID: 00 00 00 00 00 00 00 00 ";
        // Section type 2 shows as the playlist list; the next row's 7 shows as "Error type".
        QTest::newRow("mhsd") << Record("dshm", 96, {{8, B32(1234)}, {12, B32(2)}}) << qint64(0)
                              << "0\tdshm\t раздел базы данных\tразмер:96; размер с подсекциями:1234 назначение: "
                                 "PlayList list";
        QTest::newRow("mhsd of another type")
            << Record("dshm", 96, {{12, B32(7)}}) << qint64(0)
            << "0\tdshm\t раздел базы данных\tразмер:96; размер с подсекциями:0 назначение: Error type";
        QTest::newRow("mhlt") << Record("tlhm", 92, {{8, B32(3)}}) << qint64(0)
                              << "0\ttlhm\t  список треков\t\tразмер:92; число песен:3";
        QTest::newRow("mhit") << TrackRecord() << qint64(0)
                              << "0\ttihm\t   отдельный трек\t\tразмер:244 (надо244 или 156 для старых версий); "
                                 "размер с дочерними dohm:768 число dohm:4; ID:0000012Cфлаг: НЕскрытый файл Type: "
                                 "HDD type: CBR MP3 флаг компиляции OFF рейтинг*20:60 TimeAdd:DEADBEEF Размер "
                                 "песни 4000000Байт 3723000мсек (62:3 мин:сек) Трек№3 из12(расхождение с "
                                 "док-цией?) year:2004 bitrate:192 частота:44100Hz vol:0 timestart:0ms "
                                 "timestop:0ms soundcheck(рег.громкости):0 play count:5 play count2: 0 "
                                 "lastplayedtime: 0  Disk№(from multidisk): 1  Total Disks(from multidisk): 2; "
                                 "User_ID_from_DRM:00000000; last modif.time of the track:01020304; bookmark "
                                 "time:0ms, dbidID:00010203 04050607 checkedflagON рейтинг:100; BPM:120; Число "
                                 "обложек:0; ArtSize:0ms sample_rate_2:AC440000 Date_Released:00000000 Unk14(): "
                                 "Unk14=CBRMP3 Unk14HEX=000C0000 Track(no podcast) SkipShuffingFlagOFF "
                                 "RemPosFlagOFF PodcastFlagOFF dbid2(?\?\?)=FFFFFFFFFFFFFFFF; Unk20=0; "
                                 "samplecount=12345; menu=Audio";
        // The tab in the text is written out as the two characters \t, so the line keeps its
        // tab-separated columns.
        QTest::newRow("mhod 1, UTF-8 with a tab")
            << StringRecord(1, 1, "Ёлка\tx") << qint64(0)
            << "0\tdohm1\t     инф: название (Title)\t разм:50 позиц:1 длинстроки: 10 UTF-8 \"Ёлка\\tx\"";
        QTest::newRow("mhod 2") << StringRecord(2, 1, ":mobile:a.mp3") << qint64(0)
                                << "0\tdohm2\t     инф: путь (Location)\t разм:53 позиц:1 длинстроки: 13 UTF-8 "
                                   "\":mobile:a.mp3\"";
        QTest::newRow("mhod 3, empty") << StringRecord(3, 1, "") << qint64(0)
                                       << "0\tdohm3\t     инф: альбом (Album)\t разм:40 позиц:1 длинстроки: 0 UTF-8 "
                                          "\"\"";
        // Encoding byte 0 reads as UTF-16, and the 8 text bytes give "длинстроки: 8".
        QTest::newRow("mhod 4, UTF-16")
            << StringRecord(4, 0, Utf16("Алла")) << qint64(0)
            << "0\tdohm4\t     инф: испольни.(Artist)\t разм:48 позиц:1 длинстроки: 8 UTF-16 \"Алла\"";
        // Encoding 2 is unknown, so the line says "UTF-error" and leaves the text out.
        QTest::newRow("mhod 5, unknown encoding") << StringRecord(5, 2, "Rock") << qint64(0)
                                                  << "0\tdohm5\t     инф: стиль (Genre)\t разм:44 позиц:1 "
                                                     "длинстроки: 4 UTF-error ";
        // A header length of 28 in place of 24 is flagged as STypeError. The other fields are zero
        // here, and encoding byte 0 still reads as UTF-16.
        QTest::newRow("mhod 1 with another header length")
            << Record("dohm", 40, {{12, B32(1)}}, 28) << qint64(0)
            << "0\tdohm1\t     инф: название (Title)\tSTypeError разм:0 позиц:0 длинстроки: 0 UTF-16 \"\"";
        // Type 15 gives only the length at 8 and the raw text from 24 to the record's end.
        QTest::newRow("mhod 15") << Record("dohm", 29, {{8, B32(5)}, {12, B32(15)}, {24, "http:"}}, 24) << qint64(0)
                                 << "0\tdohm15\t     инф: Podcast Enclosure URL\t разм:5\"http:\"";
        // The bytes from 24 on set the smart playlist flags and limit kind; the 25 at 32 shows as
        // Limit=25.
        QTest::newRow("mhod 50")
            << Record("dohm", 96,
                      {{8, B32(96)},
                       {12, B32(50)},
                       {24, Bytes({1, 0, 7, 3, 3, 0, 0, 1})},
                       {32, B32(25)},
                       {36, Bytes({1, 0})},
                       {90, Bytes({1, 1})}})
            << qint64(0)
            << "0\tdohm50\t     инф: Smart Playlist Data\tзаголовок=96 разм:96 LiveUpdateON RulesEnableOFF "
               "LimitsEnableError Limit=Songs SortSongName3zeroError Limit=25 matchcheckedonlyON "
               "RewersSortOFFendzerosERRendzerosERR";
        // Type 51 rules are not decoded; the line stops after header and size with a fixed
        // message.
        QTest::newRow("mhod 51") << Record("dohm", 24, {{8, B32(24)}, {12, B32(51)}}) << qint64(0)
                                 << "0\tdohm51\t     инф: Smart Playlist Rules\tзаголовок=24 разм:24если вы читаете "
                                    "это, обратитесь к автору";
        QTest::newRow("mhod 52 with its index")
            << IndexRecord(2, 80, QByteArray(40, '\0') + Bytes({10, 11, 12, 13, 1, 2, 3, 4})) << qint64(0)
            << "0\tdohm52\t     инф: Library Playlist Index\tзаголовок=24 разм:80 ТипНазвание ЧеслоПесен2 "
               "сорт.индекс:0A0B0C0D 01020304 ";
        // With length 100 and a nonzero byte at 30, the line shows endzerosERR and gives no index.
        QTest::newRow("mhod 52 of another length")
            << IndexRecord(2, 100, Bytes({0, 5})) << qint64(0)
            << "0\tdohm52\t     инф: Library Playlist Index\tзаголовок=24 разм:100 ТипНазвание ЧеслоПесен2endzerosERR "
               "сорт.индекс: не определен, ошибка документации";
        // Type 100 reports the byte at 27 as the song's position in the playlist.
        QTest::newRow("mhod 100") << Record("dohm", 44, {{8, B32(44)}, {12, B32(100)}, {27, Bytes({7})}}, 24)
                                  << qint64(0) << "0\tdohm100\t     инф: Seems to vary.\t разм:44 поз.песни в ПЛ:7";
        // An unknown mhod type gives only the tag with its number and an empty kind.
        QTest::newRow("mhod of an unknown type")
            << Record("dohm", 24, {{12, B32(53)}}) << qint64(0) << "0\tdohm53\t     инф: ";
        QTest::newRow("mhlp") << Record("plhm", 92, {{8, B32(2)}}) << qint64(0)
                              << "0\tplhm\t  список плейлистов\tразмер:92; число плейлистов:2";
        QTest::newRow("mhyp")
            << Record("pyhm", 108,
                      {{8, B32(500)},
                       {12, B32(2)},
                       {16, B32(3)},
                       {20, Bytes({1})},
                       {24, Bytes({1, 2, 3, 4, 0xAA, 0xBB, 0xCC, 0xDD})},
                       {36, B32(2)},
                       {40, B16(1)}})
            << qint64(0)
            << "0\tpyhm\t   отдельный плейлист\tразмер:108; размер с дочерними:500; число объектов:2; число "
               "Playlist Items:3флаг: скрытый плейлист Time:01020304; PL_ID:AABBCCDD Число dohm типа <50::::2; "
               "число mhod52=::::1 Podcat_плейлист сортировка-неизвестно";
        // TrackID 300 shows as 0000012C. The 1 at 28 is read as a day count and printed as
        // 1899-12-31, next to its raw hex.
        QTest::newRow("mhip") << Record("pihm", 76, {{8, B32(120)}, {12, B32(1)}, {24, B32(300)}, {28, B32(1)}})
                              << qint64(0)
                              << "0\tpihm\t     указ. на конкрет.песню\tразмер:76; размер с дочерними:120 число "
                                 "дочерних dohm:1 CGFlag: normal file GroupID:00000000 TrackID:0000012C "
                                 "Время:1899-12-31 00:00:00 Time:00000001";
        // 38000 days on the same count is 2004-01-14, and 38000 is 0x9470, the Time value shown.
        QTest::newRow("mhip of 2004") << Record("pihm", 76, {{28, B32(38000)}}) << qint64(0)
                                      << "0\tpihm\t     указ. на конкрет.песню\tразмер:76; размер с дочерними:0 число "
                                         "дочерних dohm:0 CGFlag: normal file GroupID:00000000 TrackID:00000000 "
                                         "Время:2004-01-14 00:00:00 Time:00009470";
        // An unknown tag gets its position and tag and nothing after the tab.
        QTest::newRow("an unknown tag") << QByteArray("..abhm..") << qint64(2) << "2\tabhm\t";
        // A 244-byte track cut to 100 bytes names its kind, then gives the record_past_end message
        // in place of fields.
        QTest::newRow("mhit cut short") << TrackRecord().left(100) << qint64(0)
                                        << "0\ttihm\t   отдельный трек\t" + Msg(u"record_past_end");
        // 42 bytes hold the 40-byte string header and only two of the five text bytes.
        QTest::newRow("mhod text cut short") << StringRecord(1, 1, "Title").left(42) << qint64(0)
                                             << "0\tdohm1\t     инф: название (Title)\t" + Msg(u"record_past_end");
        // Only the tag and the four header-length bytes: there is no type at 12, so both the type
        // number and the kind are empty.
        QTest::newRow("mhod without its type")
            << QByteArray("dohm\0\0\0\x18", 8) << qint64(0) << "0\tdohm\t     инф: \t" + Msg(u"record_past_end");
    }

    void recordLines()
    {
        QFETCH(QByteArray, file);
        QFETCH(qint64, position);
        QFETCH(QString, line);
        // DescribePosition gives bytes, which are read as UTF-8 so they compare with the Cyrillic
        // expected texts.
        QCOMPARE(QString::fromUtf8(DescribePosition(file, position)), line);
    }

    void byteToHex()
    {
        // Two upper-case hex digits per byte, zero padded.
        QCOMPARE(ByteToHex(0x0A), "0A");
        QCOMPARE(ByteToHex(0xFF), "FF");
        QCOMPARE(ByteToHex(0), "00");
    }

    // A read of a database we write: one line per record, in file order, the first one the
    // database header's.
    void aReadDescribesEveryRecord()
    {
        TrackStore source;
        // The album text is "dohm", so a tag inside a string must not add a line of its own.
        AddRow(source, {"Алла", "Песня", "dohm", "4:05", "4000", "E:\\mobile\\audio\\a.mp3", "192"});
        AddRow(source, NumberedRow(1));
        SetPlaylists(source, {{"All Music", "0,1"}, {"Road", "1"}});
        const QByteArray db = Build(source);

        std::shared_ptr<const DatabaseDescription> described;
        // The callback keeps the description the collector hands over when the read ends.
        DescriptionCollector collector([&](auto description) { described = std::move(description); });
        TrackStore store;
        QVERIFY(ReadDatabaseBytes(db, "db", store, u'E', collector.sink()).ok());

        QVERIFY(described);
        QCOMPARE(described->path(), "db");
        QCOMPARE(described->fileSize(), db.size());
        QVERIFY(described->error().isEmpty());
        // Walk lists the records in file order, so line i must start with the offset and tag of
        // record i.
        const QList<DatabaseFixture::Record> records = DatabaseFixture::Walk(db);
        QCOMPARE(described->lineCount(), records.size());
        for (qsizetype i = 0; i < records.size(); ++i) {
            const QString prefix = QString::number(records.at(i).offset) + '\t' + records.at(i).tag;
            QVERIFY2(described->line(i).startsWith(prefix), qPrintable(described->line(i)));
        }
        QVERIFY(described->line(0).startsWith("0\tdbhm\tбаза данных iTunes\tразмер секции: 104 "));
        QVERIFY(described->line(0).contains(", создан iTunes v4.9"));
        QVERIFY(described->line(3).startsWith(QString::number(records.at(3).offset) + "\ttihm\t   отдельный трек"));
        QVERIFY(described->line(4).endsWith(" UTF-8 \"Алла\""));
        QVERIFY(described->line(5).endsWith(" UTF-8 \"Песня\""));
    }

    // A damaged file: the lines up to the damaged record, whose line says so, and the error.
    void aDamagedReadEndsWithTheDamagedRecord()
    {
        TrackStore source;
        AddRow(source, NumberedRow(1));
        SetPlaylists(source, {{"All Music", "0"}});
        const QByteArray db = Build(source);
        // The fourth record in the file is the only track.
        const qsizetype track = DatabaseFixture::Walk(db).at(3).offset;

        std::shared_ptr<const DatabaseDescription> described;
        DescriptionCollector collector([&](auto description) { described = std::move(description); });
        TrackStore store;
        // Cutting 100 bytes into the 244-byte track makes the read fail at that track.
        QVERIFY(!ReadDatabaseBytes(db.left(track + 100), "cut", store, u'E', collector.sink()).ok());

        QVERIFY(described);
        // Header, section, track list and the cut track make four lines.
        QCOMPARE(described->lineCount(), 4);
        // A read that did not finish reports no file size, giving -1.
        QCOMPARE(described->fileSize(), -1);
        QVERIFY(described->error().contains(QString::number(track)));
        QCOMPARE(described->line(3), QString::number(track) + "\ttihm\t   отдельный трек\t" + Msg(u"record_past_end"));
    }

    // A file that cannot be opened gives no description; one that can is kept whole.
    void readsFromFiles()
    {
        QTemporaryDir dir;
        QList<std::shared_ptr<const DatabaseDescription>> described;
        DescriptionCollector collector([&](auto description) { described << std::move(description); });
        TrackStore store;
        // A missing file gives a failed read and no call to the collector at all.
        QVERIFY(!ReadDatabase(dir.filePath("missing"), store, u'E', collector.sink()).ok());
        QVERIFY(described.isEmpty());

        // A 92-byte tlhm followed by a bare tag, so the second line is at 92 with nothing after
        // the tab.
        const QByteArray bytes = Record("tlhm", 92, {}) + "xyhm";
        FileFixture::WriteAll(dir.filePath("db"), bytes);
        QVERIFY(ReadDatabase(dir.filePath("db"), store, u'E', collector.sink()).ok());
        QCOMPARE(described.size(), 1);
        QCOMPARE(described.at(0)->lineCount(), 2);
        QCOMPARE(described.at(0)->line(1), "92\txyhm\t");
        QCOMPARE(described.at(0)->fileSize(), bytes.size());

        // Without lines kept a read leaves its path and size.
        collector.setKeepLines(false);
        QVERIFY(ReadDatabase(dir.filePath("db"), store, u'E', collector.sink()).ok());
        QCOMPARE(described.size(), 2);
        // The description still arrives, only without lines.
        QVERIFY(!described.at(1)->keepsLines());
        QCOMPARE(described.at(1)->lineCount(), 0);
        QCOMPARE(described.at(1)->path(), dir.filePath("db"));
        QCOMPARE(described.at(1)->fileSize(), bytes.size());
    }

    void modelShowsAndCopiesLines()
    {
        // Three records, at 0, 92 and 184.
        const QByteArray bytes = Record("tlhm", 92, {}) + Record("plhm", 92, {}) + "xyhm";
        std::shared_ptr<const DatabaseDescription> described;
        DescriptionCollector collector([&](auto description) { described = std::move(description); });
        TrackStore store;
        QVERIFY(ReadDatabaseBytes(bytes, "db", store, u'E', collector.sink()).ok());

        DatabaseDescriptionModel model;
        // The tester checks the model's rows and signals while its description changes.
        QAbstractItemModelTester tester(&model);
        QCOMPARE(model.rowCount(), 0);
        model.setDescription(described);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.index(2).data().toString(), "184\txyhm\t");
        // The indexes are given out of order, yet the copied text lists the lines in row order,
        // each one ending with a newline.
        std::unique_ptr<QMimeData> copied(model.mimeData({model.index(2), model.index(0)}));
        QCOMPARE(copied->text(), described->line(0) + '\n' + "184\txyhm\t\n");
    }
};

BRINDLE_TEST(DatabaseDescriptionTest)
#include "DatabaseDescriptionTest.moc"
