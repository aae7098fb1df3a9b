/*
 * Tests IniFile, which keeps the bytes of a settings file and reads and edits keys inside them.
 * FromBytes builds an IniFile from memory with setBytes, and the hand-edited sample feeds the
 * reading, writing and saving tests. File tests work in temporary folders through FileFixture, and
 * MemoryFixture measures peak memory while an oversized file is refused. Together the tests
 * require that section and key lookups ignore letter case unless a section is set to exact keys,
 * that the first occurrence wins, that unchanged writes keep every byte, and that after a failed
 * load a save is refused and the file is kept.
 */
#include "common/FileFixture.h"
#include "common/MemoryFixture.h"
#include "common/TestRegistry.h"

#include "platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The IniFile gets no path and is filled through setBytes, so these tests check the text only and
// never touch the disk.
IniFile FromBytes(const QByteArray &bytes)
{
    IniFile ini;
    ini.setBytes(bytes);
    return ini;
}

// A hand-edited file: a BOM, CR LF and LF lines, comments, blanks around names and values,
// a key repeated, a section repeated, an unknown section and no line break at the end.
const QByteArray kHandEdited = "\xEF\xBB\xBF; written by hand\r\n"
                               "[SETTINGS]\r\n"
                               "  Rename = 1 \r\n"
                               "Unknown=keep me\r\n"
                               "rename=0\r\n"
                               "\r\n"
                               "# a comment\n"
                               "[DRIVES]\n"
                               "E=/media/ann/CARD\n"
                               "[settings]\n"
                               "UploadPath=\\second\\\n"
                               "[Other]\n"
                               "key=value";

} // namespace

class IniFileTest : public QObject
{
    Q_OBJECT

private slots:
    // The first "Rename = 1" wins over the later "rename=0" in the same section, and the blanks
    // around the name and value are trimmed.
    void readsTheFirstOccurrenceIgnoringCase()
    {
        const IniFile ini = FromBytes(kHandEdited);
        QCOMPARE(ini.readString("settings", "RENAME"), QStringLiteral("1"));
        QCOMPARE(ini.readString("SETTINGS", "Unknown"), QStringLiteral("keep me"));
        QCOMPARE(ini.readString("DRIVES", "e"), QStringLiteral("/media/ann/CARD"));
        // Keys of a repeated section are not seen, as with the system's profile functions.
        QVERIFY(!ini.hasKey("SETTINGS", "UploadPath"));
        QCOMPARE(ini.readString("Other", "key"), QStringLiteral("value"));
        // Each section is listed once under its first spelling, so "[settings]" adds no entry;
        // likewise "rename" is not listed as a second key.
        QCOMPARE(ini.sections(), QStringList({"SETTINGS", "DRIVES", "Other"}));
        QCOMPARE(ini.keys("SETTINGS"), QStringList({"Rename", "Unknown"}));
        // The untouched text comes back byte for byte: the mark, the mixed line breaks, the
        // comments and the missing final line break.
        QCOMPARE(ini.toBytes(), kHandEdited);
    }

    // Writing values equal to the stored ones, even with section or key names in another letter
    // case, must leave isModified false and the bytes unchanged.
    void writingAnUnchangedValueChangesNoByte()
    {
        IniFile ini = FromBytes(kHandEdited);
        ini.writeString("SETTINGS", "Rename", "1");
        ini.writeString("drives", "E", "/media/ann/CARD");
        ini.writeString("Other", "KEY", "value");
        QVERIFY(!ini.isModified());
        QCOMPARE(ini.toBytes(), kHandEdited);
    }

    void writesInPlaceAndAppendsWhatIsMissing_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QByteArray>("before");
        QTest::addColumn<QByteArray>("after");

        // Section A holds a comment line and a value with blanks on both sides, and a blank line
        // separates it from section B.
        const QByteArray base = "; top\r\n[A]\r\nx=1\r\n; note\r\ny = old \r\n\r\n[B]\r\nz=2\r\n";
        // The blanks before the value are kept ("y = "), and the trailing blank after "old" goes
        // with the old value.
        QTest::newRow("value replaced in place, blanks before it kept")
            << "A"
            << "Y"
            << "new" << base << QByteArray("; top\r\n[A]\r\nx=1\r\n; note\r\ny = new\r\n\r\n[B]\r\nz=2\r\n");
        // The new key goes after "y", the last entry of A, so the blank line still comes before
        // [B].
        QTest::newRow("missing key after the last entry of its section")
            << "A"
            << "w"
            << "3" << base << QByteArray("; top\r\n[A]\r\nx=1\r\n; note\r\ny = old \r\nw=3\r\n\r\n[B]\r\nz=2\r\n");
        // A missing section goes at the end of the file, using the file's CR LF line breaks.
        QTest::newRow("missing section at the end") << "C"
                                                    << "k"
                                                    << "v" << base << QByteArray(base + "[C]\r\nk=v\r\n");
        // The file's line break here is LF, taken from its first line; the unterminated "x=1" gets
        // that break before the new key.
        QTest::newRow("last line without a line break gets the file's own")
            << "A"
            << "k"
            << "v" << QByteArray("[A]\nx=1") << QByteArray("[A]\nx=1\nk=v\n");
        // A section with only its header gets the key right after the header, ahead of the next
        // section.
        QTest::newRow("empty section header only")
            << "A"
            << "k"
            << "v" << QByteArray("[A]\r\n[B]\r\n") << QByteArray("[A]\r\nk=v\r\n[B]\r\n");
        // Each CR LF and each LF in the value becomes one blank, so "one\r\ntwo\nthree" is stored
        // as "one two three" and stays on one line.
        QTest::newRow("line breaks in a value become blanks")
            << "A"
            << "k"
            << "one\r\ntwo\nthree" << QByteArray("[A]\n") << QByteArray("[A]\nk=one two three\n");
        // The value is written as UTF-8 bytes.
        QTest::newRow("UTF-8 value") << "A"
                                     << "k"
                                     << "Кино" << QByteArray("[A]\n")
                                     << QByteArray("[A]\nk=\xD0\x9A\xD0\xB8\xD0\xBD\xD0\xBE\n");
    }

    void writesInPlaceAndAppendsWhatIsMissing()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        QFETCH(QByteArray, before);
        QFETCH(QByteArray, after);
        IniFile ini = FromBytes(before);
        ini.writeString(section, key, value);
        QCOMPARE(ini.toBytes(), after);
        // Reading the result back must give the value with the same line-break replacements;
        // replace changes value in place, which is harmless because it is not used again.
        QCOMPARE(FromBytes(after).readString(section, key), value.replace("\r\n", " ").replace('\n', ' '));
    }

    // The rows show that readBool uses its fallback unless the value is a whole number, where 0 is
    // false and any other number is true. readInt gives -99, its fallback, for text, an empty
    // value, a number followed by text, or a missing key. For example, "k=true" with fallback
    // false reads false, so words are not parsed as booleans.
    void readsBooleansAndWholeNumbers_data()
    {
        QTest::addColumn<QByteArray>("line");
        QTest::addColumn<bool>("boolFallback");
        QTest::addColumn<bool>("asBool");
        QTest::addColumn<int>("asInt");

        QTest::newRow("1") << QByteArray("k=1") << false << true << 1;
        QTest::newRow("0") << QByteArray("k=0") << true << false << 0;
        QTest::newRow("other whole number") << QByteArray("k=7") << false << true << 7;
        QTest::newRow("negative") << QByteArray("k=-2") << false << true << -2;
        // Blanks around the number are trimmed: " 12 " reads as 12.
        QTest::newRow("blanks around") << QByteArray("k = 12 ") << false << true << 12;
        QTest::newRow("text") << QByteArray("k=yes") << true << true << -99;
        QTest::newRow("text, other fallback") << QByteArray("k=true") << false << false << -99;
        // A number followed by text is not read in part: "12abc" gives the fallbacks, not 12.
        QTest::newRow("number then text") << QByteArray("k=12abc") << false << false << -99;
        QTest::newRow("empty") << QByteArray("k=") << true << true << -99;
        QTest::newRow("missing") << QByteArray("other=1") << false << false << -99;
    }

    void readsBooleansAndWholeNumbers()
    {
        QFETCH(QByteArray, line);
        QFETCH(bool, boolFallback);
        QFETCH(bool, asBool);
        QFETCH(int, asInt);
        const IniFile ini = FromBytes("[S]\n" + line + "\n");
        QCOMPARE(ini.readBool("S", "k", boolFallback), asBool);
        QCOMPARE(ini.readInt("S", "k", -99), asInt);
    }

    // After a valid key come a NUL (kept because the length 16 is given), bytes that are not
    // UTF-8, stray CRs, an empty key, an empty header and an unclosed header. Then come 256 bytes
    // of (i*37)%256; because 37 is odd, every byte value appears exactly once.
    void damagedBytesReadWithoutCrashing()
    {
        QByteArray garbage("[S]\nk=1\n");
        garbage += QByteArray("\x00\xFF\xFE[\x80=\r\r\n=\n[]\n[x", 16);
        for (int i = 0; i < 256; ++i)
            garbage += char((i * 37) % 256);
        const IniFile ini = FromBytes(garbage);
        // The key before the damage is still read, and toBytes returns the damaged bytes
        // unchanged.
        QCOMPARE(ini.readBool("S", "k", false), true);
        QCOMPARE(ini.toBytes(), garbage);
    }

    // A save with no edits must rewrite the same bytes. After writeBool, "Other", whose last line
    // had no break, gets a CR LF to end "key=value" and then the new line, since the file's first
    // line uses CR LF.
    void savesAtomicallyAndOnlyWhenChanged()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.ini");
        FileFixture::WriteAll(path, kHandEdited);
        IniFile ini(path);
        QVERIFY(ini.load());
        QVERIFY(ini.save());
        QCOMPARE(FileFixture::ReadAll(path), kHandEdited);

        ini.writeBool("Other", "flag", true);
        QVERIFY(ini.save());
        // The key joins its section; the first line break of the file is the file's own.
        QCOMPARE(FileFixture::ReadAll(path), kHandEdited + "\r\nflag=1\r\n");
        IniFile again(path);
        QVERIFY(again.load());
        QCOMPARE(again.readBool("Other", "flag", false), true);
    }

    // A missing file loads as empty. With no line break to copy, the new file uses LF.
    void aMissingFileReadsAsEmptyAndIsCreated()
    {
        QTemporaryDir dir;
        IniFile ini(dir.filePath("new.ini"));
        QVERIFY(ini.load());
        QVERIFY(ini.sections().isEmpty());
        ini.writeInt("S", "n", 5);
        QVERIFY(ini.save());
        QCOMPARE(FileFixture::ReadAll(dir.filePath("new.ini")), QByteArray("[S]\nn=5\n"));
    }

    // The parent path is a plain file, so save fails and sets an error, and the blocking file
    // keeps its content.
    void aFileThatCannotBeWrittenKeepsTheOldOne()
    {
        QTemporaryDir dir;
        FileFixture::WriteAll(dir.filePath("plain"), "not a folder");
        IniFile ini(dir.filePath("plain/a.ini"));
        QVERIFY(ini.load());
        ini.writeInt("S", "n", 5);
        QVERIFY(!ini.save());
        QVERIFY(!ini.error().isEmpty());
        QCOMPARE(FileFixture::ReadAll(dir.filePath("plain")), QByteArray("not a folder"));
    }

    // A settings file far larger than any the program writes (one line of 100 MB, a special
    // file without end) is refused like an unreadable one, without being read, and kept.
    void oversizedFilesAreRefusedUnread_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<qint64>("memoryBound");
        // An empty path tells the test body to build a 100 MB file itself; the memory bound for it
        // is 8 MB.
        QTest::newRow("one line of 100 MB") << QString() << qint64(8 << 20);
        // This row exists only where /dev/zero does, and it allows three times IniFile::kMaxBytes.
        if (QFileInfo::exists("/dev/zero"))
            QTest::newRow("endless special file") << "/dev/zero" << qint64(IniFile::kMaxBytes * 3);
    }

    void oversizedFilesAreRefusedUnread()
    {
        QFETCH(QString, path);
        QFETCH(qint64, memoryBound);
        QTemporaryDir dir;
        if (path.isEmpty()) {
            path = dir.filePath("brindle.ini");
            FileFixture::WriteAll(path, "[SETTINGS]\nRename=1\n");
            // The file is extended to 100 MB of zero bytes with no line break after the header, so
            // everything after the first line is one long line.
            QVERIFY(QFile::resize(path, 100 << 20)); // sparse: zeros after the first line
        }
        // StartPeak reports whether memory can be measured here; the bound is checked only then,
        // and it shows that the file was not read whole.
        const bool measured = MemoryFixture::StartPeak();
        IniFile ini(path);
        QVERIFY(!ini.load());
        if (measured)
            QVERIFY2(MemoryFixture::PeakGrowth() < memoryBound,
                     qPrintable(QString::number(MemoryFixture::PeakGrowth())));
        // The error must name the 32 MB limit.
        QVERIFY2(ini.error().contains("larger than 32 MB"), qPrintable(ini.error()));
        QVERIFY(ini.sections().isEmpty());
        // After the refused load, save must fail too, so the large file keeps its size of 100 <<
        // 20 bytes.
        ini.writeInt("SETTINGS", "Rename", 0);
        QVERIFY(!ini.save());
        // /dev/zero has no size to compare, so only the built file is checked.
        if (!path.startsWith("/dev/"))
            QCOMPARE(QFileInfo(path).size(), qint64(100 << 20));
    }

    // A folder in place of the file makes load fail; the later save is refused and the folder
    // stays.
    void aFileThatCannotBeReadIsNeverOverwritten()
    {
        QTemporaryDir dir;
        // A folder where the file should be: it exists but cannot be read as a file.
        QVERIFY(QDir(dir.path()).mkdir("b.ini"));
        IniFile ini(dir.filePath("b.ini"));
        QVERIFY(!ini.load());
        QVERIFY(!ini.error().isEmpty());
        ini.writeInt("S", "n", 5);
        QVERIFY(!ini.save());
        QVERIFY(QFileInfo(dir.filePath("b.ini")).isDir());
    }

    // A file saved as UTF-16 or UTF-32 with its byte-order mark (Windows editors' "Unicode"): its
    // keys are read, and a save changes only the edited key and keeps the encoding and the mark.
    void wideTextFilesAreReadAndKeptInTheirEncoding_data()
    {
        // The encoding is stored as an int in the data column and turned back into
        // QStringConverter::Encoding in the test.
        QTest::addColumn<int>("encoding");
        QTest::newRow("UTF-16LE") << int(QStringConverter::Utf16LE);
        QTest::newRow("UTF-16BE") << int(QStringConverter::Utf16BE);
        QTest::newRow("UTF-32LE") << int(QStringConverter::Utf32LE);
        QTest::newRow("UTF-32BE") << int(QStringConverter::Utf32BE);
    }

    void wideTextFilesAreReadAndKeptInTheirEncoding()
    {
        QFETCH(int, encoding);
        const auto wide = QStringConverter::Encoding(encoding);
        auto encode = [wide](const QString &text) -> QByteArray {
            // WriteBom makes each encoded text begin with its byte-order mark.
            return QStringEncoder(wide, QStringConverter::Flag::WriteBom).encode(text);
        };
        // The text holds Cyrillic and a character beyond U+FFFF, which needs a surrogate pair in
        // UTF-16, and it has no final line break.
        const QString text = "; Заметка \U0001F600\r\n[SETTINGS]\r\nUploadPath=\\Музыка\\\r\nRename=0\r\n"
                             "[DRIVES]\r\nE=/media/ann/CARD";
        QTemporaryDir dir;
        const QString path = dir.filePath("brindle.ini");
        FileFixture::WriteAll(path, encode(text));

        IniFile ini(path);
        QVERIFY2(ini.load(), qPrintable(ini.error()));
        QCOMPARE(ini.readString("SETTINGS", "UploadPath"), "\\Музыка\\");
        QVERIFY(!ini.readBool("SETTINGS", "Rename", true));
        QCOMPARE(ini.readString("DRIVES", "E"), "/media/ann/CARD");
        // A save with no edits must rewrite exactly the same encoded bytes, mark included.
        QVERIFY(ini.save());
        QCOMPARE(FileFixture::ReadAll(path), encode(text));

        ini.writeBool("SETTINGS", "Rename", true);
        ini.writeString("INTERFACE", "Language", "Russian.lng");
        QVERIFY(ini.save());
        QString expected = text;
        expected.replace("Rename=0", "Rename=1");
        // Rename changes in place, and the new section goes at the end, after a CR LF that ends
        // the unterminated last line.
        expected += "\r\n[INTERFACE]\r\nLanguage=Russian.lng\r\n";
        QCOMPARE(FileFixture::ReadAll(path), encode(expected));
    }

    // Bytes after a UTF-16 mark that are no UTF-16 text (a byte cut off, half a surrogate pair)
    // are named, and the file is never written over.
    void damagedWideTextIsNamedAndKept_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Lengths are given explicitly so that the NUL bytes stay in the arrays.
        QTest::newRow("odd byte count") << QByteArray("\xFF\xFE[\0S\0]\0\n", 9);
        QTest::newRow("lone high surrogate") << QByteArray("\xFF\xFEk\0=\0\x3D\xD8\n\0", 10);
        QTest::newRow("lone low surrogate, big-endian") << QByteArray("\xFE\xFF\0k\0=\xDE\x00", 8);
    }

    void damagedWideTextIsNamedAndKept()
    {
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath("brindle.ini");
        FileFixture::WriteAll(path, bytes);
        IniFile ini(path);
        QVERIFY(!ini.load());
        // The error must name both the file path and UTF-16.
        QVERIFY2(ini.error().contains(path) && ini.error().contains("UTF-16"), qPrintable(ini.error()));
        QVERIFY(ini.sections().isEmpty());
        ini.writeInt("SETTINGS", "n", 5);
        QVERIFY(!ini.save());
        // The refused save leaves the damaged bytes exactly as they were.
        QCOMPARE(FileFixture::ReadAll(path), bytes);
    }

    void removeSectionDropsItsLinesOnly()
    {
        // Both [B] and [b] go with their keys, and so does the blank line after b=2; the comment
        // line before [B] and section C stay.
        IniFile ini = FromBytes("[A]\na=1\n; about B\n[B]\nb=2\n\n[C]\nc=3\n[b]\nb=4\n");
        ini.removeSection("b");
        QCOMPARE(ini.toBytes(), QByteArray("[A]\na=1\n; about B\n[C]\nc=3\n"));
        QVERIFY(ini.isModified());
    }

    // The 2000 keys are written in descending number order, and keys() must return that file
    // order, not a sorted one. Rewriting "/music/5 song.mp3" keeps its place, and SETTINGS,
    // created later, comes after FILES.
    void keysKeepFileOrderForLongSections()
    {
        IniFile ini;
        QStringList expected;
        for (int i = 0; i < 2000; ++i) {
            const QString key = QStringLiteral("/music/%1 song.mp3").arg(1999 - i);
            ini.writeBool("FILES", key, true);
            expected << key;
        }
        ini.writeBool("SETTINGS", "DeleteAll", false);
        ini.writeBool("FILES", "/music/5 song.mp3", false);
        QCOMPARE(ini.keys("FILES"), expected);
        QCOMPARE(ini.readBool("FILES", "/music/5 song.mp3", true), false);
        QCOMPARE(ini.sections(), QStringList({"FILES", "SETTINGS"}));
    }

    // In a section of exact keys two keys that differ in letter case are two keys; the other
    // sections keep ignoring case.
    void exactKeysKeepTheirLetterCase()
    {
        IniFile ini;
        // The section is named here in lower case and set before setBytes; matching the section
        // name still ignores letter case.
        ini.setExactKeys("files");
        ini.setBytes("[FILES]\n/Music/A.mp3=1\n/music/a.mp3=0\n[SETTINGS]\nDeleteAll=1\n");
        QCOMPARE(ini.keys("FILES"), QStringList({"/Music/A.mp3", "/music/a.mp3"}));
        QCOMPARE(ini.readBool("FILES", "/Music/A.mp3", false), true);
        QCOMPARE(ini.readBool("FILES", "/music/a.mp3", true), false);
        QVERIFY(!ini.hasKey("FILES", "/MUSIC/A.MP3"));
        QCOMPARE(ini.readBool("settings", "deleteall", false), true);
        // "/MUSIC/A.MP3" is a new key appended at the end of FILES, while "/music/a.mp3" is
        // changed in place.
        ini.writeBool("FILES", "/MUSIC/A.MP3", true);
        ini.writeBool("FILES", "/music/a.mp3", true);
        QCOMPARE(ini.toBytes(), QByteArray("[FILES]\n/Music/A.mp3=1\n/music/a.mp3=1\n/MUSIC/A.MP3=1\n[SETTINGS]\n"
                                           "DeleteAll=1\n"));
    }
};

// The moc include that follows is needed because this Q_OBJECT class is declared in the .cpp file.
BRINDLE_TEST(IniFileTest)
#include "IniFileTest.moc"
