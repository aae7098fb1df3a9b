// Reading playlist files (.m3u, .m3u8, .pls) into their entries, and the .m3u8 writer's lines.

#include "common/FileFixture.h"
#include "common/TestRegistry.h"

#include "intake/PlaylistFile.h"
#include "platform/DriveTable.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

namespace {

// "@" in a case's texts stands for the test's folder; "$" for the same folder with backslashes.
QString Placed(QString text, const QString &root)
{
    // Each '@' becomes the root and each '$' becomes the root with '/' turned into '\\'. The
    // QString copy keeps root itself unchanged, so with root "/t/r" the text "$\\a.mp3" becomes
    // "\\t\\r\\a.mp3".
    text.replace(u'@', root);
    text.replace(u'$', QString(root).replace(u'/', u'\\'));
    return text;
}

// Writes the byte-order mark, then each UTF-16 code unit as two bytes in the chosen order: 'é'
// (0x00E9) gives E9 00 little-endian and 00 E9 big-endian.
QByteArray Utf16(const QString &text, bool littleEndian)
{
    QByteArray bytes = littleEndian ? QByteArray("\xFF\xFE") : QByteArray("\xFE\xFF");
    for (const QChar ch : text) {
        const char low = char(ch.unicode() & 0xFF);
        const char high = char(ch.unicode() >> 8);
        bytes.append(littleEndian ? low : high);
        bytes.append(littleEndian ? high : low);
    }
    return bytes;
}

} // namespace

// All cases share one temporary folder of music files, made once in initTestCase, and the drive E
// mapping that is set there and removed in cleanupTestCase.
class PlaylistFileTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir_;
    // Cleaned folder path that "@" in the expected paths stands for.
    QString root_;

private slots:
    void initTestCase()
    {
        // cleanPath gives '/' separators and no trailing slash, so text built from root_ matches
        // the paths Read reports.
        root_ = QDir::cleanPath(dir_.path());
        // The music the lists name; the card's file is reached through drive E.
        for (const char *file : {"music/a.mp3", "music/sub/b.mp3", "lists/here.mp3", "lists/deep/c.m4a",
                                 "music/Кино - Звезда.mp3", "music/café.mp3", "card/mobile/audio/d.mp3"})
            FileFixture::WriteAll(root_ + u'/' + QString::fromUtf8(file), "x");
        // Drive E points at the card folder, so "E:\\mobile\\audio\\d.mp3" names
        // card/mobile/audio/d.mp3.
        DriveTable::Instance().setDrive('E', root_ + QStringLiteral("/card"));
    }

    // Removing E leaves the shared DriveTable as other tests expect it.
    void cleanupTestCase() { DriveTable::Instance().removeDrive('E'); }

    void readsEntriesNameUrlsAndMissingFiles_data()
    {
        QTest::addColumn<QString>("list");        // its file name in @/lists
        QTest::addColumn<QByteArray>("bytes");    // "@" and "$" placed as in the expected paths
        QTest::addColumn<QString>("name");        // the list's name
        QTest::addColumn<QStringList>("entries"); // the entries' paths, in order
        // Entries that are not files, kept as the list writes them, in their order.
        QTest::addColumn<QStringList>("urls");
        // Entries whose files do not exist, in their order.
        QTest::addColumn<QStringList>("missing");

        // Relative entries resolve against the list's own folder @/lists, and "../" climbs out of
        // it.
        QTest::newRow("relative, up, below and absolute entries")
            << "mix.m3u" << QByteArray("here.mp3\n../music/a.mp3\ndeep/c.m4a\n@/music/sub/b.mp3\n") << "mix"
            << QStringList{"@/lists/here.mp3", "@/music/a.mp3", "@/lists/deep/c.m4a", "@/music/sub/b.mp3"}
            << QStringList() << QStringList();
        // "$" places the root with backslashes, so the second entry is absolute; both use CRLF
        // line ends.
        QTest::newRow("backslashes, relative and absolute")
            << "win.m3u" << QByteArray("..\\music\\sub\\b.mp3\r\n$\\music\\a.mp3\r\n") << "win"
            << QStringList{"@/music/sub/b.mp3", "@/music/a.mp3"} << QStringList() << QStringList();
        // The existing drive entry stays in its drive form; gone.mp3 is missing and is reported
        // with backslashes although written with '/'; Q has no mapping, so its entry is missing
        // too.
        QTest::newRow("a drive path goes through the drive table")
            << "card.m3u" << QByteArray("E:\\mobile\\audio\\d.mp3\nE:/mobile/audio/gone.mp3\nQ:\\x.mp3\n") << "card"
            << QStringList{"E:\\mobile\\audio\\d.mp3"} << QStringList()
            << QStringList{"E:\\mobile\\audio\\gone.mp3", "Q:\\x.mp3"};
        // #PLAYLIST names the list, with its spaces trimmed; other '#' lines and blank lines give
        // no entry, and spaces around an entry are dropped. Rows without #PLAYLIST expect the file
        // name without its suffix as the name.
        QTest::newRow("extended, with its name, CRLF and blank lines")
            << "x.m3u8"
            << QByteArray("#EXTM3U\r\n#PLAYLIST: Road trip \r\n\r\n#EXTINF:185,Band - Song\r\n../music/a.mp3\r\n"
                          "# a comment\r\n  here.mp3  \r\n")
            << "Road trip" << QStringList{"@/music/a.mp3", "@/lists/here.mp3"} << QStringList() << QStringList();
        QTest::newRow("lone CR line ends")
            << "cr.m3u" << QByteArray("here.mp3\r../music/a.mp3\r") << "cr"
            << QStringList{"@/lists/here.mp3", "@/music/a.mp3"} << QStringList() << QStringList();
        QTest::newRow("UTF-8 without BOM")
            << "утро.m3u8" << QString("../music/Кино - Звезда.mp3\n").toUtf8() << "утро"
            << QStringList{"@/music/Кино - Звезда.mp3"} << QStringList() << QStringList();
        // A lone 0xE9 byte is not valid UTF-8, so the text is read as Latin-1 and the byte becomes
        // 'é'.
        QTest::newRow("Latin-1 when not UTF-8") << "latin.m3u" << QByteArray("../music/caf\xE9.mp3\n") << "latin"
                                                << QStringList{"@/music/café.mp3"} << QStringList() << QStringList();
        // The BOM is dropped, so the first entry starts with "../" and resolves.
        QTest::newRow("UTF-8 BOM") << "bom.m3u" << QByteArray("\xEF\xBB\xBF../music/café.mp3\n") << "bom"
                                   << QStringList{"@/music/café.mp3"} << QStringList() << QStringList();
        QTest::newRow("UTF-16LE BOM") << "le.m3u" << Utf16("#EXTM3U\r\n../music/Кино - Звезда.mp3\r\n", true) << "le"
                                      << QStringList{"@/music/Кино - Звезда.mp3"} << QStringList() << QStringList();
        QTest::newRow("UTF-16BE BOM") << "be.m3u" << Utf16("../music/café.mp3\n", false) << "be"
                                      << QStringList{"@/music/café.mp3"} << QStringList() << QStringList();
        QTest::newRow("URLs apart, file URLs are files")
            << "net.m3u"
            << QByteArray("http://radio.example/live\nhere.mp3\nHTTPS://x.example/a.mp3\n"
                          "file://@/music/sub/b.mp3\nfile://@/music/caf%C3%A9.mp3\nrtsp://cam/1\n")
            << "net" << QStringList{"@/lists/here.mp3", "@/music/sub/b.mp3", "@/music/café.mp3"}
            << QStringList{"http://radio.example/live", "HTTPS://x.example/a.mp3", "rtsp://cam/1"} << QStringList();
        // A missing relative entry is reported resolved against the list folder; a missing
        // absolute one as written.
        QTest::newRow("missing files, in order")
            << "old.m3u" << QByteArray("gone.mp3\nhere.mp3\n/nowhere/x.mp3\n") << "old"
            << QStringList{"@/lists/here.mp3"} << QStringList() << QStringList{"@/lists/gone.mp3", "/nowhere/x.mp3"};
        // Entries follow the File numbers 1, 2, 3, 10 and not the line order; "file10" counts in
        // any letter case, NumberOfEntries=3 does not cut it off, and FileX, having no number, is
        // skipped. File3 is a URL, so only three paths remain.
        QTest::newRow("pls in the order of its numbers")
            << "radio.pls"
            << QByteArray("[playlist]\r\nFile2=../music/a.mp3\r\nTitle2=Second\r\nFile1=here.mp3\r\n"
                          "NumberOfEntries=3\r\nfile10=deep\\c.m4a\r\nLength1=12\r\nFile3=http://x.example/s\r\n"
                          "FileX=junk.mp3\r\nVersion=2\r\n")
            << "radio" << QStringList{"@/lists/here.mp3", "@/music/a.mp3", "@/lists/deep/c.m4a"}
            << QStringList{"http://x.example/s"} << QStringList();
        // A first non-blank line "[Playlist]", in any letter case and after spaces, makes the file
        // be read as pls despite its .m3u name.
        QTest::newRow("pls told by its first line")
            << "radio.m3u" << QByteArray("\n [Playlist]\nFile1=here.mp3\n") << "radio"
            << QStringList{"@/lists/here.mp3"} << QStringList() << QStringList();
        // An empty file and one holding only comments give no entries and no error.
        QTest::newRow("empty file") << "empty.m3u" << QByteArray() << "empty" << QStringList() << QStringList()
                                    << QStringList();
        QTest::newRow("only comments") << "bare.m3u8" << QByteArray("#EXTM3U\n#EXTINF:1,x\n") << "bare" << QStringList()
                                       << QStringList() << QStringList();
    }

    void readsEntriesNameUrlsAndMissingFiles()
    {
        QFETCH(QString, list);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, name);
        QFETCH(QStringList, entries);
        QFETCH(QStringList, urls);
        QFETCH(QStringList, missing);
        const QString path = root_ + QStringLiteral("/lists/") + list;
        // "@" and "$" are placed in the raw bytes as UTF-8, before any decoding; each row's bytes
        // are plain ASCII at those spots.
        bytes.replace('@', root_.toUtf8());
        bytes.replace('$', QString(root_).replace(u'/', u'\\').toUtf8());
        FileFixture::WriteAll(path, bytes);

        const PlaylistFile::Contents contents = PlaylistFile::Read(path);
        QCOMPARE(contents.error, QString());
        QCOMPARE(contents.name, name);
        QStringList paths;
        for (const PlaylistFile::Entry &entry : contents.entries)
            paths << entry.path;
        // The expected lists get the same placement, through Placed, after fetching.
        for (QString &entry : entries)
            entry = Placed(entry, root_);
        for (QString &entry : missing)
            entry = Placed(entry, root_);
        QCOMPARE(paths, entries);
        QCOMPARE(contents.urls, urls);
        QCOMPARE(contents.missing, missing);
    }

    void extinfAndPlsTitlesAndTimesAreKept()
    {
        // Parse takes the text itself; the path supplies the format from its suffix and the folder
        // that relative entries resolve against.
        const PlaylistFile::Contents m3u = PlaylistFile::Parse(
            "#EXTM3U\n#EXTINF:185,Band - Song\na.mp3\n#EXTINF:-1 tvg-id=\"x,y\",Radio, live\nb.mp3\nc.mp3\n",
            "/l/x.m3u");
        QCOMPARE(m3u.entries.size(), 3);
        QCOMPARE(m3u.entries.at(0).seconds, 185);
        QCOMPARE(m3u.entries.at(0).title, QString("Band - Song"));
        // A length of -1 is kept as is, and the title starts after the first comma outside quotes,
        // so the quoted "x,y" does not split it and the later comma stays in "Radio, live".
        QCOMPARE(m3u.entries.at(1).seconds, -1);
        QCOMPARE(m3u.entries.at(1).title, QString("Radio, live"));
        QCOMPARE(m3u.entries.at(2).title, QString()); // an #EXTINF speaks of the next entry only
        // Title1 and Length1 attach to File1 although they come before it.
        const PlaylistFile::Contents pls =
            PlaylistFile::Parse("[playlist]\nTitle1=One\nLength1=61\nFile1=a.mp3\n", "/l/x.pls");
        QCOMPARE(pls.entries.size(), 1);
        QCOMPARE(pls.entries.at(0).title, QString("One"));
        QCOMPARE(pls.entries.at(0).seconds, 61);
    }

    // A binary file renamed to .m3u would otherwise give a warning naming thousands of
    // "missing files" made of its bytes.
    void binaryFileIsRefused()
    {
        // An ID3 header and MP3 frame bytes; the length 14 is given so the embedded zero bytes are
        // kept. The loop then adds 2000 bytes of i * 37 cut to a char.
        QByteArray bytes("ID3\x03\x00\x00\x00\x00\x00\x00\xFF\xFB\x90\x00", 14);
        for (int i = 0; i < 2000; ++i)
            bytes += char(i * 37);
        const QString path = root_ + QStringLiteral("/lists/song.m3u");
        FileFixture::WriteAll(path, bytes);
        const PlaylistFile::Contents contents = PlaylistFile::Read(path);
        // The error names the file in native separators, and neither entries nor missing files are
        // reported.
        QVERIFY(contents.error.contains(QDir::toNativeSeparators(path)));
        QVERIFY(contents.entries.isEmpty());
        QVERIFY(contents.missing.isEmpty());

        // A file that does not exist also gives an error.
        const PlaylistFile::Contents unreadable = PlaylistFile::Read(root_ + QStringLiteral("/lists/none.m3u"));
        QVERIFY(!unreadable.error.isEmpty());
    }

    void recognisesPlaylistFilesByExtension()
    {
        // Suffixes match in any letter case.
        QVERIFY(PlaylistFile::IsPlaylistPath("/m/A.M3U"));
        QVERIFY(PlaylistFile::IsPlaylistPath("/m/a.m3u8"));
        QVERIFY(PlaylistFile::IsPlaylistPath("E:\\a.Pls"));
        QVERIFY(!PlaylistFile::IsPlaylistPath("/m/a.mp3"));
        // "m3u" with no dot before it is not a suffix.
        QVERIFY(!PlaylistFile::IsPlaylistPath("/m/m3u"));
        QVERIFY(PlaylistFile::FileFilter().endsWith("(*.m3u *.m3u8 *.pls)"));
    }

    void m3u8LinesAndRelativePaths()
    {
        // The list's name and the titles lose their line breaks: each of '\n', '\r' becomes a
        // space, so "Line\r\nbreak" gives two spaces. A length of -1 is written as -1, paths are
        // written unchanged, and lines end in '\n'.
        const QByteArray bytes =
            PlaylistFile::M3u8("Mix\nTwo", {{"a.mp3", 185, "Кино - Звезда"}, {"/x/b.mp3", -1, "Line\r\nbreak"}});
        QCOMPARE(bytes, QString("#EXTM3U\n#PLAYLIST:Mix Two\n#EXTINF:185,Кино - Звезда\na.mp3\n"
                                "#EXTINF:-1,Line  break\n/x/b.mp3\n")
                            .toUtf8());
        // The path is made relative to the list's folder and given in native separators; a file in
        // that folder is just its name.
        QCOMPARE(PlaylistFile::PathInList(root_ + "/music/sub/b.mp3", root_ + "/lists"),
                 QDir::toNativeSeparators("../music/sub/b.mp3"));
        QCOMPARE(PlaylistFile::PathInList(root_ + "/lists/here.mp3", root_ + "/lists"), QString("here.mp3"));
    }
};

// Registers the class with the program's test registry so its slots run.
BRINDLE_TEST(PlaylistFileTest)
#include "PlaylistFileTest.moc"
