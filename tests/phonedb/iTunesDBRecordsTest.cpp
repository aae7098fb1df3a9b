// Byte-level checks of every iTunesDB record writer.

#include "common/DatabaseFixture.h"
#include "common/TestRegistry.h"

#include "phonedb/iTunesDB.h"

#include <QTest>

#include <initializer_list>

using namespace iTunesDB;
using DatabaseFixture::Be16;
using DatabaseFixture::Be32;

namespace {

// One big-endian 32-bit value for Image to write, paired with the byte offset of its most
// significant byte.
struct Word
{
    // First of the four bytes the value fills. It must be at most the image size minus four,
    // because Image writes without checking bounds.
    int offset;
    quint32 value;
};

// A record image: `size` zero bytes with the tag at 0 and the given big-endian words.
QByteArray Image(int size, const char *tag, std::initializer_list<Word> words)
{
    // Zero-filling means every byte that no tag or word names must come out of the writer as zero
    // for the whole-image compares to pass.
    QByteArray image(size, '\0');
    // The tag's whole C string overwrites the bytes starting at 0. A four-letter tag keeps the
    // image at `size`; any other length would shift the bytes that follow.
    image.replace(0, 4, tag);
    for (const Word &w : words) {
        // Most significant byte first. For example, 104 (0x00000068) becomes 00 00 00 68 at
        // offsets 4 to 7.
        image[w.offset] = char(w.value >> 24);
        image[w.offset + 1] = char(w.value >> 16);
        image[w.offset + 2] = char(w.value >> 8);
        image[w.offset + 3] = char(w.value);
    }
    return image;
}

} // namespace

// Each slot builds the expected record with Image and compares the writer's whole output, so a
// stray nonzero byte anywhere fails the test.
class iTunesDBRecordsTest : public QObject
{
    Q_OBJECT

private slots:
    void databaseHeader()
    {
        // The record's own length, 104, sits at 4 and the argument 123456 at 8. The words at 12,
        // 16 and 20 are constants that the writer emits whatever the argument is.
        QByteArray expected = Image(104, "dbhm", {{4, 104}, {8, 123456}, {12, 1}, {16, 13}, {20, 3}});
        // Eight bytes replaced by eight characters, so the image stays 104 bytes long.
        expected.replace(24, 8, "BrindlDB");
        // A single byte, not a word, so it is set directly instead of through Image.
        expected[32] = 0x02;
        QCOMPARE(MakeDatabaseHeader(123456), expected);
    }

    void sectionAndLists()
    {
        // Each header holds its own length at 4 and its argument at 8. For SectionPlaylists the
        // section kind comes out as 2 at 12.
        QCOMPARE(MakeSection(5000, SectionPlaylists), Image(96, "dshm", {{4, 96}, {8, 5000}, {12, 2}}));
        QCOMPARE(MakeTrackList(7), Image(92, "tlhm", {{4, 92}, {8, 7}}));
        QCOMPARE(MakePlaylistList(3), Image(92, "plhm", {{4, 92}, {8, 3}}));
    }

    void track()
    {
        // The arguments to MakeTrack land at: 400 at 8, 5 at 12, 92 at 16, 3500000 at 36, 185000
        // at 40, 2005 at 52, 192 at 56, kKindMp3 at 144, and 143 at both 116 and 172.
        QByteArray expected = Image(244, "tihm",
                                    {{4, 244},
                                     {8, 400},
                                     {12, 5},
                                     {16, 92},
                                     {20, 1},
                                     {32, 0xBFA6B7CE},
                                     {36, 3500000},
                                     {40, 185000},
                                     {52, 2005},
                                     {56, 192},
                                     {104, 0xBFA6B7CE},
                                     {112, 0xA0D816A5},
                                     {116, 143},
                                     {124, 0x0000FFFF},
                                     {144, kKindMp3},
                                     {164, 0x02000000},
                                     {168, 0xA0D816A5},
                                     {172, 143}});
        // A lone flag byte inside the word at 28, so it cannot be written as a Word.
        expected[29] = 0x01;
        // 44100 is 0xAC44. It fills only the top two bytes of the word at 60.
        expected[60] = char(0xAC);
        expected[61] = 0x44;
        const QByteArray track = MakeTrack(400, 5, 92, kKindMp3, 143, 44100, 192, 2005, 185000, 3500000);
        QCOMPARE(track, expected);
        // The full compare already covers these bytes. They spell out that the bytes below the
        // 16-bit rate stay zero.
        QCOMPARE(track.at(62), '\0');
        QCOMPARE(track.at(63), '\0');
    }

    void stringRecords_data()
    {
        QTest::addColumn<quint32>("type");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("stored");
        // The stored column holds the bytes that follow the header. Its length is a count of
        // bytes, not characters: "Песня" is five letters but ten bytes, and 🎵 takes four.
        QTest::newRow("empty") << quint32(StringTitle) << "" << QByteArray();
        QTest::newRow("ascii") << quint32(StringArtist) << "Band" << QByteArray("Band");
        QTest::newRow("cyrillic counts bytes") << quint32(StringTitle) << "Песня" << QString("Песня").toUtf8();
        QTest::newRow("outside the basic plane") << quint32(StringTitle) << "Ноты 🎵 ♪" << QString("Ноты 🎵 ♪").toUtf8();
        // A location loses its drive letter and has each backslash turned into a colon. Every
        // other string type keeps its text unchanged, as the last row shows.
        QTest::newRow("location drops the drive") << quint32(StringLocation) << "F:\\x.mp3" << QByteArray(":x.mp3");
        QTest::newRow("location folders become colons")
            << quint32(StringLocation) << "E:\\mobile\\audio\\Ёж.mp3" << QString(":mobile:audio:Ёж.mp3").toUtf8();
        QTest::newRow("only a location is rewritten") << quint32(StringAlbum) << "E:\\x" << QByteArray("E:\\x");
    }

    void stringRecords()
    {
        QFETCH(quint32, type);
        QFETCH(QString, text);
        QFETCH(QByteArray, stored);
        // The length fields count bytes of the stored text, so an empty string gives 0.
        const quint32 n = quint32(stored.size());
        // The header length word says 24, yet the header spans 40 bytes. The total at 8 is 40 plus
        // n; for "Band", n is 4, so the total is 44.
        const QByteArray expected =
            Image(40, "dohm", {{4, 24}, {8, 40 + n}, {12, type}, {24, 2}, {28, n}, {32, 0x01000000}}) + stored;
        QCOMPARE(MakeString(type, text), expected);
    }

    void playlistFixedBlock()
    {
        const QByteArray block = MakePlaylistFixedBlock();
        // 1048 is one 648-byte head followed by five 80-byte sort records.
        QCOMPARE(block.size(), 1048);
        QByteArray head = Image(648, "dohm", {{4, 24}, {8, 648}, {12, 100}, {40, 0x00840001}, {44, 1}, {48, 9}});
        const int entries[9][3] = {{1, 35, 0},           {2, 200, 0},          {13, 59, 0},
                                   {4, 125, 0},          {3, 125, 0},          {8, 80, 0},
                                   {23, 79, 0x01000000}, {20, 80, 0x01000000}, {21, 125, 0x01000000}};
        for (int i = 0; i < 9; ++i) {
            // Nine 16-byte entries start at 56, so the last one ends at 200. In each entry, byte 1
            // holds the code, bytes 2 and 3 hold a 16-bit value, and byte 4 holds the top byte of
            // the third column.
            const int at = 56 + 16 * i;
            head[at + 1] = char(entries[i][0]);
            head[at + 2] = char(entries[i][1] >> 8);
            head[at + 3] = char(entries[i][1]);
            // Only the top byte of the third column is written: 0x01000000 gives 1 and 0 gives 0.
            head[at + 4] = char(quint32(entries[i][2]) >> 24);
        }
        QCOMPARE(block.left(648), head);
        const int sortCodes[5] = {3, 5, 4, 7, 18};
        for (int i = 0; i < 5; ++i) {
            QByteArray sort = Image(80, "dohm", {{4, 24}, {8, 80}, {12, 52}, {28, 0x02000000}, {72, 0x01000000}});
            // Only the code byte at 24 differs between the five records, which sit at 648, 728,
            // 808, 888 and 968.
            sort[24] = char(sortCodes[i]);
            QCOMPARE(block.mid(648 + 80 * i, 80), sort);
        }
    }

    void playlist()
    {
        QByteArray expected = Image(108, "pyhm", {{4, 108}, {8, 2000}, {12, 7}, {16, 300}, {44, 1}});
        // 300 appears twice: as a word at 16 and as a 16-bit value at 40 and 41 (0x01 and 0x2C).
        expected[40] = char(300 >> 8);
        expected[41] = char(300 & 0xFF);
        QCOMPARE(MakePlaylist(2000, 300, false), expected);
    }

    void playlistItemDiffersOnlyInItsRandomBytes()
    {
        const QByteArray expected = Image(76, "pihm", {{4, 76}, {8, 120}, {12, 1}, {24, 96}, {28, 0xBFA7EAE1}});
        QSet<int> seen;
        // Bytes 22 and 23 change from call to call. The loop checks that each stays within 0 to
        // 254, then zeroes both so the rest of the item can be compared exactly.
        for (int i = 0; i < 200; ++i) {
            QByteArray item = MakePlaylistItem(96);
            QCOMPARE(item.size(), 76);
            const int first = uchar(item.at(22));
            const int second = uchar(item.at(23));
            QVERIFY(first <= 254 && second <= 254);
            seen << first << second;
            item[22] = 0;
            item[23] = 0;
            QCOMPARE(item, expected);
        }
        // Across 400 drawn bytes, more than ten distinct values shows the bytes vary rather than
        // being two fixed constants.
        QVERIFY2(seen.size() > 10, "the two bytes are drawn, not fixed");
    }

    void position() { QCOMPARE(MakePosition(3), Image(44, "dohm", {{4, 24}, {8, 44}, {12, 100}, {24, 3}})); }
};

BRINDLE_TEST(iTunesDBRecordsTest)
#include "iTunesDBRecordsTest.moc"
