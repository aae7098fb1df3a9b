/*
 * Reads one iTunesDB into a TrackStore and prints its contents as text. The command line gives a
 * file name and an optional drive letter. iTunesDB::ReadDatabase fills the store. Then one header
 * line and one line per track row are written, taken from the eight printed columns. Last come the
 * playlist lines, whose names come from the Playlists column and whose UIDs come from
 * DbPlaylistItems. Every problem ends the command with one line on `err` and exit status 1.
 */
#include "DbReadCommand.h"

#include "phonedb/DatabaseReader.h"
#include "trackstore/TrackStore.h"

namespace {

// Printed to `out` for --help or -h, which ends the command with status 0.
const char kReadUsage[] =
    "usage: brindle-db read FILE [--drive LETTER]\n"
    "\n"
    "  Reads the iTunesDB FILE as \"Scan mobile...\" reads a card's database and prints, UTF-8 and\n"
    "  tab-separated, a header line and one line per track (UID, Artist, Title, Album, Time, Size,\n"
    "  BitRate, FileName), then one line per playlist: \"playlist\", its name and the UIDs of its\n"
    "  tracks (UID,UID,...). A tab, carriage return or line feed inside a value is written as \\t,\n"
    "  \\r or \\n.\n"
    "\n"
    "  --drive  the drive letter the locations are put on (default E).\n"
    "\n"
    "  Exit status: 0 read; 1 the command line is wrong, or FILE cannot be read or holds no database.\n";

// This order gives both the header line and the field order of every track line.
const QStringList kPrintedColumns = {TrackColumn::UID,     TrackColumn::Artist,  TrackColumn::Title,
                                     TrackColumn::Album,   TrackColumn::Time,    TrackColumn::Size,
                                     TrackColumn::BitRate, TrackColumn::FileName};

// A value on one line of the output: tabs and line breaks inside it would split its line, so
// they are written as \t, \r and \n. Backslashes stay as they are, so paths stay readable.
QString OneLine(QString value)
{
    value.replace(u'\t', QLatin1String("\\t"));
    value.replace(u'\r', QLatin1String("\\r"));
    value.replace(u'\n', QLatin1String("\\n"));
    return value;
}

} // namespace

int RunDbRead(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QString file;
    QChar drive = u'E';
    QString error;
    // The loop stops at the first error, so a --help placed after a bad argument is never seen.
    for (qsizetype i = 0; i < arguments.size() && error.isEmpty(); ++i) {
        const QString &arg = arguments.at(i);
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            out << kReadUsage;
            return 0;
        }
        if (arg == QLatin1String("--drive")) {
            // When --drive is the last argument, its value is empty and the check below rejects it
            // with "not """.
            const QString value = i + 1 < arguments.size() ? arguments.at(++i) : QString();
            // One trailing colon is allowed: "f:" becomes "f" and is stored as 'F'. The unicode()
            // check rejects letters outside ASCII, such as 'é'.
            const QString letter = value.endsWith(u':') ? value.chopped(1) : value;
            if (letter.size() != 1 || !letter.at(0).isLetter() || letter.at(0).unicode() > 127)
                error = QStringLiteral("--drive wants one drive letter, not \"%1\"").arg(value);
            else
                drive = letter.at(0).toUpper();
        } else if (file.isEmpty() && !arg.startsWith(u'-')) {
            file = arg;
        } else {
            error = QStringLiteral("unexpected argument %1").arg(arg);
        }
    }
    if (error.isEmpty() && file.isEmpty())
        error = QStringLiteral("read wants the database file");
    if (!error.isEmpty()) {
        err << "brindle-db: " << error << Qt::endl;
        return 1;
    }

    TrackStore store;
    const iTunesDB::DatabaseReadResult read = iTunesDB::ReadDatabase(file, store, drive);
    if (!read.ok()) {
        err << "brindle-db: " << read.error << Qt::endl;
        return 1;
    }
    // The read can succeed and still find nothing. That case is refused too, so an empty output
    // always comes from an empty database.
    if (!read.holdsDatabase) {
        err << "brindle-db: " << file << " holds no iTunesDB: no database header and no record" << Qt::endl;
        return 1;
    }

    const TrackTable &tracks = store.TempStringHolder();
    // The columns are looked up by name once. Each row r then takes field r from every one of
    // them.
    std::vector<const QStringList *> columns;
    for (const QString &name : kPrintedColumns)
        columns.push_back(&tracks.column(name));
    out << kPrintedColumns.join(u'\t') << '\n';
    for (int r = 0; r < tracks.rowCount(); ++r) {
        for (size_t c = 0; c < columns.size(); ++c)
            out << (c ? "\t" : "") << OneLine(columns[c]->at(r));
        out << '\n';
    }
    const QStringList &names = tracks.column(TrackColumn::Playlists);
    for (qsizetype i = 0; i < names.size(); ++i)
        out << "playlist\t" << OneLine(names.at(i)) << '\t' << store.DbPlaylistItems(int(i)).join(u',') << '\n';
    // Dropped playlists are only a warning on `err`; the exit status stays 0.
    if (read.droppedPlaylists > 0)
        err << "brindle-db: " << read.droppedPlaylists << " more playlists were not read (at most 101 are kept)"
            << Qt::endl;
    out.flush();
    return 0;
}
