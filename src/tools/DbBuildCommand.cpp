/*
 * Implements brindle-db build. ParseOptions reads the command line, ReadTracks fills the
 * TrackStore's tracklist from the tab-separated file, and SetPlaylists adds the playlist names and
 * rows. RunDbBuild then checks the upload path, has iTunesDB::BuildDatabase produce the bytes and
 * writes them with AtomicFile. The tracks must be read before the playlists, because row numbers
 * are checked against TrackCount, and each step stops at its first error with one message.
 */
#include "DbBuildCommand.h"

#include "i18n/MessageTexts.h"
#include "phonedb/iTunesDB.h"
#include "platform/AtomicFile.h"
#include "platform/UploadPathRule.h"
#include "trackstore/TrackStore.h"

#include <QFile>

#include <optional>

namespace {

// Printed to out for --help, with exit status 0.
const char kBuildUsage[] =
    "usage: brindle-db build --drive LETTER [--upload-path PATH] --tracks TRACKS.tsv\n"
    "                        [--playlist NAME=ROW,ROW,...]... -o FILE\n"
    "\n"
    "  Builds an iTunesDB from a track file without the window, as \"Update mobile...\" writes it,\n"
    "  into FILE (written whole or not at all).\n"
    "\n"
    "  --drive        the phone card's drive letter, as the database's locations name it (E:\\...).\n"
    "  --upload-path  the card folder for the tracks whose file is not on that drive\n"
    "                 (default \\mobile\\audio\\; / and \\ both separate folders). A path with\n"
    "                 a . or .. folder or a name the card refuses ends with exit status 2.\n"
    "  --tracks       the track file: UTF-8, tab-separated, a header line naming the columns (in any\n"
    "                 order; other columns are ignored), then one line per track, row 0 first:\n"
    "                   Artist, Title, Album  the tags, as text\n"
    "                   Time      the play time as minutes:seconds, such as 3:45\n"
    "                   Size      the file's size in bytes\n"
    "                   FileName  the file in drive form, such as E:\\mobile\\audio\\song.mp3; a file\n"
    "                             on another drive is put into the upload path under its own name\n"
    "                   BitRate   the bit rate in kbit/s\n"
    "  --playlist     a playlist and its tracks by row number, counting from 0; give it once per\n"
    "                 playlist, in the order the phone lists them. The first one is the phone's\n"
    "                 whole library, as All Music is in the window: give it every row. Without\n"
    "                 --playlist the only playlist is \"All Music\" with every row in order.\n"
    "  -o             the database file to write.\n";

// Exit status of an upload path that the upload path rule refuses.
constexpr int kRefused = 2;

// Each of these must appear in the header. Their order here fixes the order of fieldOf and of the
// values handed to AppendTrack.
const QStringList kRequiredColumns = {TrackColumn::Artist, TrackColumn::Title, TrackColumn::Album,
                                      TrackColumn::Time,   TrackColumn::Size,  TrackColumn::FileName,
                                      TrackColumn::BitRate};

struct Options
{
    QChar drive;
    // Even this default goes through UploadPathRule::Check before it is used.
    QString uploadPath = QStringLiteral("\\mobile\\audio\\");
    QString tracksFile;
    QString outputFile;
    // Row lists are kept as text here; SetPlaylists splits them and checks them against the track
    // count.
    QList<QPair<QString, QString>> playlists; // name, row list text
};

std::optional<Options> ParseOptions(const QStringList &arguments, QString *error)
{
    Options options;
    // Every argument is read as a name and value pair, so an odd count ends with "needs a value"
    // for the last one.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments.at(i);
        if (i + 1 >= arguments.size()) {
            *error = QStringLiteral("%1 needs a value").arg(arg);
            return std::nullopt;
        }
        const QString value = arguments.at(++i);
        if (arg == QLatin1String("--drive")) {
            // "e:" and "e" are both accepted and stored as 'E'.
            const QString letter = value.endsWith(u':') ? value.chopped(1) : value;
            // isLetter together with the 127 limit leaves only the ASCII letters.
            if (letter.size() != 1 || !letter.at(0).isLetter() || letter.at(0).unicode() > 127) {
                *error = QStringLiteral("--drive wants one drive letter, not \"%1\"").arg(value);
                return std::nullopt;
            }
            options.drive = letter.at(0).toUpper();
        } else if (arg == QLatin1String("--upload-path")) {
            options.uploadPath = value;
        } else if (arg == QLatin1String("--tracks")) {
            options.tracksFile = value;
        } else if (arg == QLatin1String("-o")) {
            options.outputFile = value;
        } else if (arg == QLatin1String("--playlist")) {
            // lastIndexOf keeps an '=' inside a name: "a=b=1,2" gives the name "a=b" and the rows
            // "1,2".
            const qsizetype equals = value.lastIndexOf(u'=');
            if (equals < 0) {
                *error = QStringLiteral("--playlist wants NAME=ROW,ROW,..., not \"%1\"").arg(value);
                return std::nullopt;
            }
            options.playlists.append({value.left(equals), value.mid(equals + 1)});
        } else {
            *error = QStringLiteral("unknown option %1").arg(arg);
            return std::nullopt;
        }
    }
    // Only the first missing option is reported, in this order.
    if (options.drive.isNull())
        *error = QStringLiteral("--drive is missing");
    else if (options.tracksFile.isEmpty())
        *error = QStringLiteral("--tracks is missing");
    else if (options.outputFile.isEmpty())
        *error = QStringLiteral("-o is missing");
    // The error text itself decides failure, so callers must pass an empty string.
    if (!error->isEmpty())
        return std::nullopt;
    return options;
}

// Compares without case; the first match wins, so a repeated column name uses its first position.
qsizetype IndexOfName(const QStringList &names, const QString &name)
{
    for (qsizetype k = 0; k < names.size(); ++k) {
        if (names.at(k).compare(name, Qt::CaseInsensitive) == 0)
            return k;
    }
    return -1;
}

// Reads the track file into the tracklist; checks every value the database needs as a number.
bool ReadTracks(const QString &path, TrackStore &store, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("%1: %2").arg(path, file.errorString());
        return false;
    }
    // Splitting on '\n' only; a trailing '\r' is cut from each track line below and trimmed from
    // the header names, so files with CRLF line ends read the same. An empty file gives a single
    // empty line, and its empty header then fails on Artist.
    const QStringList lines = QString::fromUtf8(file.readAll()).split(u'\n');
    QStringList header = lines.isEmpty() ? QStringList() : lines.first().split(u'\t');
    for (QString &name : header)
        name = name.trimmed();

    // fieldOf[c] is the field position of kRequiredColumns[c].
    std::vector<int> fieldOf; // field index in a line, per required column
    for (const QString &column : kRequiredColumns) {
        const qsizetype at = IndexOfName(header, column);
        if (at < 0) {
            *error = QStringLiteral("%1, line 1: the column %2 is missing").arg(path, column);
            return false;
        }
        fieldOf.push_back(int(at));
    }

    for (qsizetype n = 1; n < lines.size(); ++n) {
        QString line = lines.at(n);
        if (line.endsWith(u'\r'))
            line.chop(1);
        // Blank lines are skipped and take no row number, because rows are counted by TrackCount.
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(u'\t');
        // A line needs at least as many fields as the header names; extra fields are ignored.
        if (fields.size() < header.size()) {
            *error = QStringLiteral("%1, line %2: %3 fields, the header names %4")
                         .arg(path)
                         .arg(n + 1)
                         .arg(fields.size())
                         .arg(header.size());
            return false;
        }
        // Only the required columns reach the store; other columns are dropped.
        std::vector<std::pair<QString, QString>> values;
        for (qsizetype c = 0; c < kRequiredColumns.size(); ++c)
            values.emplace_back(kRequiredColumns.at(c), fields.at(fieldOf[size_t(c)]));

        auto valueOf = [&](const QString &column) {
            return fields.at(fieldOf[size_t(kRequiredColumns.indexOf(column))]);
        };
        bool ok = false;
        // The seconds are thrown away: this only checks the value, and the store gets the Time
        // text as written.
        TimeToSeconds(valueOf(TrackColumn::Time), &ok);
        if (!ok) {
            *error = QStringLiteral("%1, line %2: Time \"%3\" is not minutes:seconds")
                         .arg(path)
                         .arg(n + 1)
                         .arg(valueOf(TrackColumn::Time));
            return false;
        }
        for (const QString &column : {TrackColumn::Size, TrackColumn::BitRate}) {
            // toUInt fails on "", "-1" and "3.5", so each of these stops the read.
            valueOf(column).toUInt(&ok);
            if (!ok) {
                *error = QStringLiteral("%1, line %2: %3 \"%4\" is not a number")
                             .arg(path)
                             .arg(n + 1)
                             .arg(column, valueOf(column));
                return false;
            }
        }
        // The UID is the count before the append, so tracks get 0, 1, 2, ..., matching the row
        // numbers that --playlist uses.
        values.emplace_back(TrackColumn::UID, QString::number(store.TrackCount()));
        store.AppendTrack(store.TrackListHolder(), values);
    }
    return true;
}

bool SetPlaylists(const Options &options, TrackStore &store, QString *error)
{
    const int rows = store.TrackCount();
    if (options.playlists.isEmpty()) {
        // Replaces the names with the single "All Music"; its rows, 0 to rows - 1, go into slot 0.
        store.PlaylistNames() = {QStringLiteral("All Music")};
        for (int r = 0; r < rows; ++r)
            store.PlaylistRows(0).append(QString::number(r));
        return true;
    }
    // More playlists than the store has slots are refused before any name is added.
    if (options.playlists.size() > TrackStore::kSlotCount) {
        *error = QStringLiteral("%1 playlists given; the phone takes at most %2")
                     .arg(options.playlists.size())
                     .arg(TrackStore::kSlotCount);
        return false;
    }
    for (qsizetype i = 0; i < options.playlists.size(); ++i) {
        const auto &[name, rowText] = options.playlists.at(i);
        // The name is added before its rows are checked, so an empty row list gives a playlist
        // with no tracks.
        store.PlaylistNames().append(name);
        if (rowText.trimmed().isEmpty())
            continue;
        // Items are trimmed, so "1, 2" works, while "1,,2" fails on the empty item.
        for (const QString &item : rowText.split(u',')) {
            bool ok = false;
            const int row = item.trimmed().toInt(&ok);
            // With 3 tracks the valid rows are 0 to 2, so "3" is refused.
            if (!ok || row < 0 || row >= rows) {
                *error = QStringLiteral("--playlist %1: row \"%2\" does not exist (the tracklist has %3 rows)")
                             .arg(name, item)
                             .arg(rows);
                return false;
            }
            // Slot i matches the name's position in PlaylistNames; a row may be listed more than
            // once.
            store.PlaylistRows(int(i)).append(QString::number(row));
        }
    }
    return true;
}

} // namespace

int RunDbBuild(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    // Every option takes a value, so an option's name stands at every even position.
    for (qsizetype i = 0; i < arguments.size(); i += 2) {
        // Only even positions are looked at, so "-h" given as an option's value is not taken for
        // help.
        if (arguments.at(i) == QLatin1String("--help") || arguments.at(i) == QLatin1String("-h")) {
            out << kBuildUsage;
            return 0;
        }
    }
    QString error;
    const std::optional<Options> options = ParseOptions(arguments, &error);
    TrackStore store;
    // Short-circuit order: option errors come before track errors, and track errors before
    // playlist errors; any of them gives exit status 1.
    if (!options || !ReadTracks(options->tracksFile, store, &error) || !SetPlaylists(*options, store, &error)) {
        err << "brindle-db: " << error << Qt::endl;
        return 1;
    }

    // The upload path follows the rule of the UploadPath setting: normalised, or refused.
    const UploadPathRule::Result upload = UploadPathRule::Check(options->uploadPath);
    // Checked after the tracks and playlists, so an error in those is reported first, with status
    // 1 rather than 2.
    if (!upload.ok()) {
        err << "brindle-db: " << MsgWith(u"db_build_bad_upload_path", {options->uploadPath, upload.problem})
            << Qt::endl;
        return kRefused;
    }

    // The normalised upload.path is used, not the text as given.
    const iTunesDB::BuildResult built = iTunesDB::BuildDatabase(store, options->drive, upload.path);
    // Nothing is written unless the build succeeded; AtomicFile writes the file whole or not at
    // all.
    if (!built.ok() || !AtomicFile::Write(options->outputFile, built.bytes, &error)) {
        // Shows the build error when the build failed, otherwise the write error.
        err << "brindle-db: " << (built.ok() ? error : built.error) << Qt::endl;
        return 1;
    }
    return 0;
}
