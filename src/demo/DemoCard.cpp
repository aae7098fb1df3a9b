/*
 * Builds a demo phone card in a staging folder beside the target. MakeInto encodes a generated
 * tune for each entry into its folder and tags the MP3s, then WriteDatabase reads the listed files
 * back through the intake code into a TrackStore and builds the database and Play Counts from
 * those rows. The mark file is written last. Make checks the target and resolves the programs
 * before MakeInto runs, and Replace then swaps the staging folder into place, so a failure leaves
 * the earlier demo as it was. The order of kFiles fixes the database rows, the playlists' row
 * numbers and the play counts.
 */
#include "demo/DemoCard.h"

#include "demo/ToneWav.h"
#include "i18n/MessageTexts.h"
#include "intake/AacTrack.h"
#include "intake/Mp3Track.h"
#include "phonedb/PlayCounts.h"
#include "phonedb/iTunesDB.h"
#include "platform/AtomicFile.h"
#include "platform/ConsoleProcess.h"
#include "platform/DriveTable.h"
#include "platform/ExecutablePath.h"
#include "trackstore/TrackStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <array>
#include <tuple>

#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/textidentificationframe.h>

namespace DemoCard {

namespace {

// The demo's mark: a folder without it is not ours to replace.
const QString kMark = QStringLiteral(".brindle-demo");
const QString kCard = QStringLiteral("Card");
const QString kComputer = QStringLiteral("Music to add");
const QString kDatabaseFolder = QStringLiteral("iTunes/iTunes_Control/iTunes");
const QString kUploadFolder = QStringLiteral("mobile/audio");
// The database keeps no drive letter (":mobile:audio:a.mp3"), so the rows may name any letter.
constexpr char16_t kRowDrive = u'E';
// Each entry's note count and this value go to ToneWav::Render when the entry's tune is made.
constexpr int kNoteMs = 380;

enum class Place { Listed, Unlisted, CardRoot, Computer };
enum class Codec { Mp3Cbr, Mp3Vbr, Aac };

struct DemoFile
{
    // Chooses the entry's folder through FolderOf. Only Listed entries become database rows.
    Place place;
    const char *name;   // the file name, UTF-8
    const char *artist; // UTF-8; null for a file without tags
    const char *title;
    const char *album;
    Codec codec;
    int rate;          // kbit/s, or lame's VBR quality
    int notes;         // the tune's length in notes
    quint32 playCount; // listed files only
};

// The listed files in database order, then the others.
const DemoFile kFiles[] = {
    {Place::Listed, "The Lamplighters - Morning Tram.mp3", "The Lamplighters", "Morning Tram", "Harbour Lights",
     Codec::Mp3Cbr, 128, 9, 3},
    {Place::Listed, "The Lamplighters - Rain on Tin.mp3", "The Lamplighters", "Rain on Tin", "Harbour Lights",
     Codec::Mp3Cbr, 128, 7, 0},
    {Place::Listed, "Zoë Marchetti - Café at Midnight.mp3", "Zoë Marchetti", "Café at Midnight", "Late Hours",
     Codec::Mp3Cbr, 112, 8, 7},
    {Place::Listed, "Белые ночи - Последний трамвай.mp3", "Белые ночи", "Последний трамвай", "Окраина", Codec::Mp3Cbr,
     128, 10, 1},
    {Place::Listed, "Белые ночи - Снег в апреле.mp3", "Белые ночи", "Снег в апреле", "Окраина", Codec::Mp3Cbr, 96, 6,
     0},
    {Place::Listed, "青い鳥 - 夏の雨.mp3", "青い鳥", "夏の雨", "風の街", Codec::Mp3Cbr, 128, 8, 12},
    {Place::Listed, "月光乐队 - 小河.mp3", "月光乐队", "小河", "远方", Codec::Mp3Cbr, 128, 7, 2},
    {Place::Listed, "Northern Static - Slow Drift.mp3", "Northern Static", "Slow Drift", "Signals", Codec::Mp3Vbr, 4,
     10, 0},
    {Place::Listed, "Demo Street Band - Untagged Jam.mp3", nullptr, nullptr, nullptr, Codec::Mp3Cbr, 128, 6, 5},
    {Place::Listed, "Paper Boats - Folded Water.m4a", "Paper Boats", "Folded Water", "Harbour Lights", Codec::Aac, 96,
     8, 1},
    {Place::Unlisted, "Found Later - Loose Ends.mp3", "Found Later", "Loose Ends", "B-Sides", Codec::Mp3Cbr, 128, 6, 0},
    {Place::CardRoot, "Приятель - Забытая песня.mp3", "Приятель", "Забытая песня", "", Codec::Mp3Cbr, 128, 6, 0},
    {Place::Computer, "Hi-Fi Session - Wide Open.mp3", "Hi-Fi Session", "Wide Open", "Loud and Clear", Codec::Mp3Cbr,
     320, 8, 0},
    {Place::Computer, "Кассета - Перемотка.mp3", "Кассета", "Перемотка", "Сторона Б", Codec::Mp3Cbr, 192, 8, 0},
    {Place::Computer, "夜明け - 朝の光.mp3", "夜明け", "朝の光", "始まり", Codec::Mp3Cbr, 256, 7, 0},
    {Place::Computer, "Small Radio - Pocket Song.mp3", "Small Radio", "Pocket Song", "Tiny Hits", Codec::Mp3Cbr, 96, 6,
     0},
};

// The playlists besides All Music, by row.
struct DemoPlaylist
{
    const char *name;
    // Row numbers count only the Listed entries, in kFiles order. The ten listed files give rows 0
    // to 9, and row 9 is the M4A file.
    QList<int> rows;
};
// WriteDatabase stores these after All Music in the same order, so "Evening" takes playlist slot 1
// and "В дорогу" takes slot 2.
const DemoPlaylist kPlaylists[] = {
    {"Evening", {2, 5, 7, 1}},
    {"В дорогу", {3, 0, 9, 6, 4}},
};

QString Utf8(const char *text)
{
    return QString::fromUtf8(text);
}

QString Failed(const QString &reason)
{
    return MsgWith(u"demo_card_failed", reason);
}

// Listed and Unlisted files share the upload folder; the database decides which are listed. The
// final return is reached only for a value outside the enum.
QString FolderOf(const QString &root, Place place)
{
    switch (place) {
    case Place::Listed:
    case Place::Unlisted:
        return root + u'/' + kCard + u'/' + kUploadFolder;
    case Place::CardRoot:
        return root + u'/' + kCard;
    case Place::Computer:
        return root + u'/' + kComputer;
    }
    return root;
}

// The frame goes into the tag with addFrame, and TagLib's tag then owns and deletes it.
void SetText(TagLib::ID3v2::Tag &tag, const char *frameId, const char *text)
{
    auto *frame = new TagLib::ID3v2::TextIdentificationFrame(frameId, TagLib::String::UTF8);
    frame->setText(TagLib::String(text, TagLib::String::UTF8));
    tag.addFrame(frame);
}

// Called only for MP3 entries with an artist (see Encode). An empty album, as in the card-root
// entry, gets no TALB frame. Saving with StripOthers keeps only the ID3v2 tag.
bool WriteTags(const QString &path, const DemoFile &file)
{
    TagLib::MPEG::File mp3(QFile::encodeName(path).constData());
    if (!mp3.isValid())
        return false;
    TagLib::ID3v2::Tag *tag = mp3.ID3v2Tag(true);
    SetText(*tag, "TPE1", file.artist);
    SetText(*tag, "TIT2", file.title);
    if (*file.album)
        SetText(*tag, "TALB", file.album);
    return mp3.save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers);
}

// Encodes `wav` into `path` as the entry says; an error text for the user when it failed.
QString Encode(const QString &wav, const QString &path, const DemoFile &file, const Programs &programs)
{
    // For AAC the tags go to the encoder on its command line. For MP3 the rate is a bitrate with
    // -b (320 gives "-b 320"), or the VBR quality with -V (Northern Static's 4 gives "-V 4"). The
    // input and output paths are appended last.
    QStringList arguments;
    QString program;
    if (file.codec == Codec::Aac) {
        program = programs.aacp;
        arguments << QStringLiteral("-cbr") << QString::number(file.rate) << QStringLiteral("-artist")
                  << Utf8(file.artist) << QStringLiteral("-title") << Utf8(file.title) << QStringLiteral("-album")
                  << Utf8(file.album);
    } else {
        program = programs.lame;
        arguments << QStringLiteral("--quiet");
        if (file.codec == Codec::Mp3Vbr)
            arguments << QStringLiteral("-V") << QString::number(file.rate);
        else
            arguments << QStringLiteral("-b") << QString::number(file.rate);
    }
    const ConsoleProcess::Result run = ConsoleProcess::Run(program, arguments << wav << path);
    if (!run.ok())
        return MsgWith(u"demo_card_not_made", {path, run.errorText});
    // MP3 files are tagged after encoding, with TagLib. An entry with a null artist stays untagged
    // on purpose.
    if (file.codec != Codec::Aac && file.artist && !WriteTags(path, file))
        return MsgWith(u"demo_card_no_tags", path);
    return {};
}

// The rows of the listed files as a scan reads them, re-pointed at the card in drive form.
QString ReadRows(TrackStore &store, const QString &root, const Programs &programs)
{
    // Each Listed entry adds one row in kFiles order, so row r is the r-th listed file. That is
    // the order the playlists and play counts rely on.
    TrackTable &tracks = store.TrackListHolder();
    IntakeSettings intake;
    intake.aacd = programs.aacd;
    for (const DemoFile &file : kFiles) {
        if (file.place != Place::Listed)
            continue;
        const QString path = FolderOf(root, file.place) + u'/' + Utf8(file.name);
        QString error;
        if (file.codec == Codec::Aac) {
            if (!AddAacTrack(store, tracks, path, intake, &error))
                return MsgWith(u"demo_card_not_made", {path, error});
        } else {
            AddMp3Track(store, tracks, path);
        }
        const QString onCard = QString(QChar(kRowDrive)) + QLatin1String(":\\mobile\\audio\\") + Utf8(file.name);
        // The row just added is the last one. Its host path is replaced with the drive form, for
        // example E:\mobile\audio\Morning Tram's file name.
        tracks.setValue(TrackColumn::FileName, tracks.rowCount() - 1, onCard);
    }
    return {};
}

// Writes the database and the Play Counts file of the card in `root`, and fills `made`.
QString WriteDatabase(const QString &root, const Programs &programs, Made &made)
{
    TrackStore store;
    if (QString error = ReadRows(store, root, programs); !error.isEmpty())
        return error;
    const int rows = store.TrackCount();

    // Slot 0 is All Music and holds every row ("0" to "9"). Each further playlist takes the slot
    // numbered by the current name count, so names and slots stay aligned.
    std::array<QStringList, 101> playlistRows;
    made.playlistNames = {QStringLiteral("All Music")};
    for (int r = 0; r < rows; ++r)
        playlistRows[0] << QString::number(r);
    for (const DemoPlaylist &playlist : kPlaylists) {
        QStringList &slot = playlistRows[size_t(made.playlistNames.size())];
        for (const int row : playlist.rows)
            slot << QString::number(row);
        made.playlistNames << Utf8(playlist.name);
    }
    // Only the filled slots are copied into made.playlists, one per name.
    for (qsizetype i = 0; i < made.playlistNames.size(); ++i)
        made.playlists << playlistRows[size_t(i)];

    iTunesDB::BuildInput input;
    input.tracks = &store.TrackListHolder();
    input.playlistNames = made.playlistNames;
    input.playlistRows = &playlistRows;
    // The drive letter and upload path match the drive-form paths that ReadRows gave the rows.
    input.phoneDrive = QChar(kRowDrive);
    input.uploadPath = QStringLiteral("\\mobile\\audio\\");
    const iTunesDB::BuildResult built = iTunesDB::BuildDatabase(input);
    if (!built.ok())
        return Failed(built.error);

    // Same Listed-only walk of kFiles as ReadRows, so count i belongs to row i: 3, 0, 7, 1, 0, 12,
    // 2, 0, 5, 1.
    for (const DemoFile &file : kFiles) {
        if (file.place == Place::Listed)
            made.playCounts << file.playCount;
    }
    made.listedTracks = rows;
    const QString folder = root + u'/' + kCard + u'/' + kDatabaseFolder + u'/';
    QString error;
    // The database is written before Play Counts. Either failure returns the error, and the
    // staging folder is then discarded by Make.
    if (!AtomicFile::Write(folder + QLatin1String("iTunesDB"), built.bytes, &error) ||
        !AtomicFile::Write(folder + QLatin1String("Play Counts"), MakePlayCounts(made.playCounts), &error))
        return Failed(error);
    return {};
}

// Makes every file of the demo in `root`, a new and empty folder.
QString MakeInto(const QString &root, const Programs &programs, const Progress &progress, Made &made)
{
    // Making the upload folder also makes the Card folder itself, which is where CardRoot files
    // go.
    for (const QString &folder : {root + u'/' + kCard + u'/' + kDatabaseFolder, FolderOf(root, Place::Listed),
                                  FolderOf(root, Place::Computer)}) {
        if (!QDir().mkpath(folder))
            return Failed(folder);
    }
    // One scratch WAV is rewritten for every entry and removed once all are encoded.
    const QString wav = root + QLatin1String("/tune.wav");
    const int total = int(std::size(kFiles));
    for (int i = 0; i < total; ++i) {
        const DemoFile &file = kFiles[i];
        // Each melody is chosen by the entry's position counted from 1 and by its note count.
        if (!AtomicFile::Write(wav, ToneWav::Render(ToneWav::Melody(quint32(i + 1), file.notes), kNoteMs)))
            return Failed(wav);
        const QString path = FolderOf(root, file.place) + u'/' + Utf8(file.name);
        if (QString error = Encode(wav, path, file, programs); !error.isEmpty())
            return error;
        // These paths still lie in the staging folder; Make moves them onto the target afterwards.
        if (file.place == Place::Unlisted || file.place == Place::CardRoot)
            made.unlistedFiles << path;
        // With the 16 entries the calls run from (1, 16) to (16, 16).
        if (progress)
            progress(i + 1, total);
    }
    QFile::remove(wav);
    // The database comes after every file exists, because ReadRows reads the encoded files.
    if (QString error = WriteDatabase(root, programs, made); !error.isEmpty())
        return error;
    // The empty mark file is made last, so only a complete demo carries it.
    QFile mark(root + u'/' + kMark);
    if (!mark.open(QIODevice::WriteOnly))
        return Failed(mark.fileName());
    return {};
}

// Puts the complete demo in `staging` in the place of `folder`, keeping the earlier demo until
// the new one is in place.
QString Replace(QTemporaryDir &staging, const QString &folder)
{
    // With no earlier folder, a single rename puts the demo in place. Otherwise the earlier folder
    // is first moved into a temporary trash folder. If the new one cannot take its place, the
    // earlier one is renamed back.
    if (!QFileInfo::exists(folder)) {
        if (!QDir().rename(staging.path(), folder))
            return Failed(folder);
        // The staging object no longer owns its path once it has been renamed, so it must not
        // remove anything.
        staging.setAutoRemove(false);
        return {};
    }
    QTemporaryDir trash(folder + QLatin1String("-old-XXXXXX"));
    const QString old = trash.filePath(QStringLiteral("old"));
    if (!trash.isValid() || !QDir().rename(folder, old))
        return Failed(folder);
    if (!QDir().rename(staging.path(), folder)) {
        QDir().rename(old, folder);
        return Failed(folder);
    }
    staging.setAutoRemove(false);
    return {}; // the trash takes the earlier demo with it
}

} // namespace

// cleanPath drops a trailing separator, so "/x/demo/" gives "/x/demo/Card".
QString CardFolder(const QString &folder)
{
    return QDir::cleanPath(folder) + u'/' + kCard;
}

// An empty, relative or root path is refused. An existing target is replaced only if it carries
// the mark or is an empty folder, hidden entries counted.
Made Make(const QString &folder, const Programs &programs, const Progress &progress)
{
    Made made;
    const QString target = QDir::cleanPath(folder);
    const QFileInfo info(target);
    if (target.isEmpty() || !info.isAbsolute() || info.isRoot()) {
        made.error = Failed(folder);
        return made;
    }
    if (info.exists() && !QFileInfo::exists(target + u'/' + kMark) &&
        !(info.isDir() && QDir(target).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot))) {
        made.error = MsgWith(u"demo_card_not_ours", target);
        return made;
    }
    Programs resolved;
    // Each program by the name of its setting ("Path to LAME:"), so that the message says what to set.
    const std::tuple<QString, const QString *, QString *> needed[] = {
        {QStringLiteral("LAME"), &programs.lame, &resolved.lame},
        {QStringLiteral("AACP"), &programs.aacp, &resolved.aacp},
        {QStringLiteral("AACD"), &programs.aacd, &resolved.aacd}};
    // Every program must be set and must resolve, and only the resolved paths are passed on.
    for (const auto &[setting, program, found] : needed) {
        if (program->trimmed().isEmpty()) {
            made.error = MsgWith(u"demo_card_program_not_set", {setting, setting});
            return made;
        }
        *found = ExecutablePath::Resolve(*program);
        if (found->isEmpty()) {
            made.error = MsgWith(u"demo_card_no_program", {setting, *program, setting});
            return made;
        }
    }

    // The parent must exist for the staging folder to be made beside the target.
    QDir().mkpath(info.absolutePath());
    QTemporaryDir staging(target + QLatin1String("-new-XXXXXX"));
    if (!staging.isValid()) {
        made.error = Failed(staging.errorString());
        return made;
    }
    made.error = MakeInto(staging.path(), resolved, progress, made);
    if (made.ok())
        made.error = Replace(staging, target);
    // On failure a fresh Made is returned with only the error, so no partly filled lists reach the
    // caller.
    if (!made.ok()) {
        Made failed;
        failed.error = made.error;
        return failed;
    }

    made.cardFolder = target + u'/' + kCard;
    made.computerFolder = target + u'/' + kComputer;
    // The staging prefix is replaced by the target, so "/x/demo-new-AbC123/Card/a.mp3" becomes
    // "/x/demo/Card/a.mp3".
    for (QString &path : made.unlistedFiles)
        path = target + path.mid(staging.path().size());
    return made;
}

// The first pass takes a drive from D to Z whose root equals the cleaned card folder exactly. The
// second pass returns the highest letter with no drive. A, B and C are never returned.
QChar Letter(const DriveTable &table, const QString &cardFolder)
{
    const QString root = QDir::cleanPath(cardFolder);
    for (const DriveTable::Drive &drive : table.drives()) {
        if (drive.root == root && drive.letter >= u'D' && drive.letter <= u'Z')
            return drive.letter;
    }
    for (char16_t letter = u'Z'; letter >= u'D'; --letter) {
        if (!table.drive(QChar(letter)))
            return QChar(letter);
    }
    return {};
}

} // namespace DemoCard
