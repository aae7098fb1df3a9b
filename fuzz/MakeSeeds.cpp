// Writes the seed inputs of the fuzz targets with the program's own builder and writers, one
// folder per target under the folder given (scripts/fuzz --seeds puts them in fuzz/corpus/):
//
//   brindle-fuzz-seeds fuzz/corpus

#include "converter/QueueFile.h"
#include "intake/PlaylistFile.h"
#include "phonedb/PlayCounts.h"
#include "phonedb/iTunesDB.h"
#include "platform/IniFile.h"
#include "trackstore/MediaLibraryFiles.h"
#include "trackstore/TrackStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Absolute output folder ending in '/', set by main before any seed is written; every Put joins
// the target and the name onto it.
QString out;
// Set by any step that could not build or write a seed; the other steps still run, and main then
// returns 1.
bool failed = false;

// Creates the target's subfolder when needed and writes one seed file, replacing an earlier file
// of the same name.
void Put(const QString &target, const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(out + target);
    QFile file(out + target + u'/' + name);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        failed = true;
    }
}

// A file that cannot be opened reads as empty bytes without setting `failed`; only the save()
// before it records a failure.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A tracklist of `count` tracks with Latin and Cyrillic tags, in `table`.
void AddTracks(TrackStore &store, TrackTable &table, int count)
{
    // Odd indexes get the Cyrillic artist, so two or more tracks mix both scripts; UIDs start at
    // 1, so track 0 has UID 1 and size 300000.
    for (int i = 0; i < count; ++i)
        store.AppendTrack(table, {{TrackColumn::Artist, i % 2 ? QStringLiteral("Кино") : QStringLiteral("Band")},
                                  {TrackColumn::Title, QStringLiteral("Song %1").arg(i)},
                                  {TrackColumn::Album, QStringLiteral("Album")},
                                  {TrackColumn::Time, QStringLiteral("3:%1").arg(i)},
                                  {TrackColumn::Size, QString::number(300000 + i)},
                                  {TrackColumn::FileName, QStringLiteral("E:\\mobile\\audio\\%1.mp3").arg(i)},
                                  {TrackColumn::BitRate, QStringLiteral("128")},
                                  {TrackColumn::UID, QString::number(i + 1)}});
}

QByteArray Database(int tracks, const QStringList &playlists)
{
    TrackStore store;
    AddTracks(store, store.TrackListHolder(), tracks);
    // Slot 0 is the all-music list, and the given playlists follow it in order.
    store.PlaylistNames() = QStringList{QStringLiteral("All Music")} + playlists;
    for (int slot = 0; slot < store.PlaylistNames().size(); ++slot) {
        // Slot 0 takes every row; a later slot s takes every other row from s-1. With 5 tracks and
        // two playlists, slot 1 gets rows 0, 2, 4 and slot 2 gets rows 1, 3.
        for (int row = slot == 0 ? 0 : slot - 1; row < tracks; row += slot == 0 ? 1 : 2)
            store.PlaylistRows(slot) << QString::number(row);
    }
    // Built for drive E with this upload path; on failure the error is printed, and the result's
    // bytes are still written as the seed.
    const iTunesDB::BuildResult built = iTunesDB::BuildDatabase(store, u'E', QStringLiteral("\\mobile\\audio\\"));
    if (!built.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(built.error));
        failed = true;
    }
    return built.bytes;
}

void DatabaseSeeds()
{
    // Three databases of growing size: no tracks and only the all-music list, then one playlist,
    // then two playlists with one Cyrillic name.
    Put(QStringLiteral("database_reader"), QStringLiteral("empty-library"), Database(0, {}));
    Put(QStringLiteral("database_reader"), QStringLiteral("three-tracks"), Database(3, {QStringLiteral("Road")}));
    Put(QStringLiteral("database_reader"), QStringLiteral("playlists"),
        Database(5, {QStringLiteral("Дорога"), QStringLiteral("Night")}));
}

// The play-counts target adds 45 to an odd first byte, so the first seed stands for 3 + 45 = 48
// tracks, while the even 2 and 6 stand for themselves.
void PlayCountsSeeds()
{
    // The first byte is the number of the database's tracks.
    Put(QStringLiteral("play_counts"), QStringLiteral("three"), QByteArray(1, char(3)) + MakePlayCounts({4, 0, 17}));
    // Four counts against two tracks, so the file holds more entries than the database has tracks.
    Put(QStringLiteral("play_counts"), QStringLiteral("more-than-tracks"),
        QByteArray(1, char(2)) + MakePlayCounts({1, 2, 3, 4}));
    // Only the first 130 bytes of a six-count file are kept, so the file ends partway through.
    Put(QStringLiteral("play_counts"), QStringLiteral("cut-short"),
        QByteArray(1, char(6)) + MakePlayCounts({9, 8, 7, 6, 5, 4}).left(130));
}

void IniSeeds(const QString &scratch)
{
    // The file sits in the scratch folder: setBytes gives it CRLF text with a comment line, and
    // the writes below are applied to it before saving, so the seed is the writer's own output.
    IniFile ini(scratch + QStringLiteral("brindle.ini"));
    ini.setBytes("; Brindle\r\n[SETTINGS]\r\nAutoDetect=1\r\n\r\n[DRIVES]\r\nE=/media/ann/PHONE\r\n");
    ini.writeString(QStringLiteral("SETTINGS"), QStringLiteral("UploadPath"), QStringLiteral("\\mobile\\audio\\"));
    ini.writeInt(QStringLiteral("SETTINGS"), QStringLiteral("MaxBitrate"), 128);
    ini.writeString(QStringLiteral("Language"), QStringLiteral("File"), QStringLiteral("Русский.lng"));
    // A failed save is recorded, yet a seed is still written from whatever the file holds.
    if (!ini.save())
        failed = true;
    Put(QStringLiteral("ini_file"), QStringLiteral("settings"), ReadAll(ini.path()));
    // Raw bytes that do not go through IniFile: a UTF-8 byte order mark, lone CR line ends, blanks
    // around '=', and two sections and keys whose names differ only in case.
    Put(QStringLiteral("ini_file"), QStringLiteral("bom-and-lone-cr"), "\xEF\xBB\xBF[a]\rk = v \r[A]\nK=w");
}

void QueueSeeds(const QString &scratch)
{
    // Playlist Road, two files marked queued (one with a Cyrillic path) and one marked not queued,
    // saved and then read back as the seed.
    QueueFile queue(scratch + QStringLiteral("music.brq"));
    queue.setPlaylist(QStringLiteral("Road"));
    queue.setDeleteAll(false);
    queue.setAddToTrackList(true);
    queue.setQueued(QStringLiteral("/home/ann/Music/Band - Song.mp3"), true);
    queue.setQueued(QStringLiteral("/home/ann/Музыка/Кино - Звезда.m4a"), true);
    queue.setQueued(QStringLiteral("/home/ann/Music/played.mp3"), false);
    if (!queue.save())
        failed = true;
    Put(QStringLiteral("queue_file"), QStringLiteral("queue"), ReadAll(queue.path()));
}

void MediaLibrarySeeds(const QString &scratch)
{
    TrackStore store;
    AddTracks(store, store.MediaDB(), 4);
    // Without the saved files there is nothing to join, so this seed is skipped.
    if (!MediaLibraryFiles::Save(store.MediaDB(), scratch)) {
        failed = true;
        return;
    }
    // The eight files joined by the separator the target splits at.
    QByteArray joined;
    // Parts are joined in FileNames() order with no separator before the first part, which matches
    // how the target assigns the split parts to the names.
    const QStringList names = MediaLibraryFiles::FileNames();
    for (int i = 0; i < names.size(); ++i) {
        // The length 9 is given because the separator holds NUL bytes, and a plain C string would
        // end at the first of them.
        if (i > 0)
            joined += QByteArray("\0MediaDB\0", 9);
        joined += ReadAll(scratch + names.at(i));
    }
    Put(QStringLiteral("media_library"), QStringLiteral("four-tracks"), joined);
}

// For the lame seed, the leading byte 5 gives the target pieces of 5 % 17 + 1 = 6 bytes.
void ConsoleSeeds()
{
    // What brindle-aacd and faad print for a file.
    Put(QStringLiteral("aac_info"), QStringLiteral("brindle-aacd"),
        "  215.387 secs\ntitle: Song\nartist: Band \nalbum: LP\n");
    // The faad seed starts with a junk line and uses CRLF and a tab, so not every line has the
    // expected form.
    Put(QStringLiteral("aac_info"), QStringLiteral("faad"), "junk\r\nLC AAC\t215.410 secs, 2 ch, 44100 Hz\r\n");
    // LAME's progress lines, each rewritten in place after a carriage return. The first byte
    // is the length of the pieces the target feeds.
    Put(QStringLiteral("lame_progress"), QStringLiteral("lame"),
        "\x05LAME 3.100 64bits (http://lame.sf.net)\nEncoding temp.wav to temp.mp3\n"
        "    Frame          |  CPU time/estim | REAL time/estim | play/CPU |    ETA \n"
        "   100/1000  (10%)|    0:00/    0:01|    0:00/    0:01|   38.281x|    0:01 \r"
        "   500/1000  (50%)|    0:00/    0:01|    0:00/    0:01|   38.281x|    0:00 \r\n");
}

void LanguageSeeds()
{
    // A window with a caption, a list and message texts, in UTF-8 and in a declared code page.
    Put(QStringLiteral("language_file"), QStringLiteral("utf8"),
        QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Brindle>\n"
                       "  <Form1 Caption=\"Brindle\">\n"
                       "    <btnScan Caption=\"Сканировать...\" Hint=\"Read the card\\nand its database\"/>\n"
                       "    <ComboFormat><Items><Item Index=\"0\" Value=\"MPEG Audio (MP3)\"/></Items></ComboFormat>\n"
                       "    <Variables><Item Name=\"All music\" Value=\"Вся музыка\"/></Variables>\n"
                       "  </Form1>\n  <AboutBox Caption=\"About\"/>\n</Brindle>\n")
            .toUtf8());
    // Kept as a QByteArray literal rather than a QString, so the single-byte code-page value stays
    // as written and the reader has to decode it by the declared encoding.
    QByteArray cp1251 = "<?xml version=\"1.0\" encoding=\"windows-1251\"?>\n<Brindle><Form1>"
                        "<Variables><Item Name=\"All music\" Value=\"\xC2\xF1\xFF \xEC\xF3\xE7\xFB\xEA\xE0\"/>"
                        "</Variables></Form1></Brindle>\n";
    Put(QStringLiteral("language_file"), QStringLiteral("windows-1251"), cp1251);
}

void PlaylistSeeds()
{
    // Made by the program's own M3u8 writer: a relative path, a drive path and an absolute host
    // path, the last with length -1 and no title.
    Put(QStringLiteral("playlist_file"), QStringLiteral("m3u8"),
        PlaylistFile::M3u8(QStringLiteral("Дорога"),
                           {{QStringLiteral("../Music/Band - Song.mp3"), 185, QStringLiteral("Band - Song")},
                            {QStringLiteral("E:\\mobile\\audio\\Кино.mp3"), 241, QStringLiteral("Кино - Звезда")},
                            {QStringLiteral("/home/ann/Music/a.m4a"), -1, QString()}}));
    // Entries numbered out of line order, a file: URL and a remote URL among them, and the count
    // and version at the end.
    Put(QStringLiteral("playlist_file"), QStringLiteral("pls"),
        "[playlist]\r\nFile2=..\\Music\\b.mp3\r\nTitle2=Two\r\nLength2=61\r\nFile1=file:///home/ann/a.mp3\r\n"
        "File3=http://radio.example/live\r\nNumberOfEntries=3\r\nVersion=2\r\n");
    // Latin-1 bytes rather than UTF-8, in CRLF lines: an EXTINF line with an attribute that holds
    // a quoted comma, a blank line, and a drive path.
    Put(QStringLiteral("playlist_file"), QStringLiteral("latin1-crlf"),
        "#EXTM3U\r\n#EXTINF:-1 tvg-name=\"a, b\",Caf\xE9\r\ncaf\xE9.mp3\r\n\r\nC:\\Music\\x.mp3\r\n");
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    // Exactly one argument, the output folder, is accepted; anything else ends with code 2 before
    // anything is written.
    if (argc != 2) {
        std::fprintf(stderr, "usage: brindle-fuzz-seeds FOLDER\n");
        return 2;
    }
    // Made absolute so that the seeds land under the given folder whatever the working directory
    // is.
    out = QDir(QFile::decodeName(argv[1])).absolutePath() + u'/';
    // The writers save here first and their files are read back as seeds; QTemporaryDir removes
    // the folder when main returns.
    QTemporaryDir scratch;
    const QString scratchFolder = scratch.path() + u'/';
    DatabaseSeeds();
    PlayCountsSeeds();
    IniSeeds(scratchFolder);
    QueueSeeds(scratchFolder);
    MediaLibrarySeeds(scratchFolder);
    ConsoleSeeds();
    LanguageSeeds();
    PlaylistSeeds();
    // Every generator runs even after a failure, so a nonzero exit only says that at least one
    // seed is missing or was not built.
    return failed ? 1 : 0;
}
