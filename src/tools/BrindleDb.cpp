// brindle-db: the phone database from the command line, for scripting and checking.

#include "DbBuildCommand.h"
#include "DbDescribeCommand.h"
#include "DbReadCommand.h"
#include "DbUpdateCommand.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

#include <cstdio>

namespace {

const char kUsage[] = "usage: brindle-db build --drive LETTER --upload-path PATH --tracks TRACKS.tsv\n"
                      "                        [--playlist NAME=ROW,ROW,...]... -o FILE\n"
                      "\n"
                      "  TRACKS.tsv  UTF-8, tab-separated; a header line naming the columns Artist, Title, Album,\n"
                      "              Time, Size, FileName and BitRate (any order); then one line per track.\n"
                      "  --playlist  a playlist and its tracks by row number, counting from 0; give it once per\n"
                      "              playlist, the first one standing for the whole library. Without it the only\n"
                      "              playlist is \"All Music\" with every row in order.\n"
                      "\n"
                      "usage: brindle-db read FILE [--drive LETTER]\n"
                      "\n"
                      "  Reads an iTunesDB and prints, UTF-8 and tab-separated, a header line and one line per\n"
                      "  track (UID, Artist, Title, Album, Time, Size, BitRate, FileName), then one line\n"
                      "  \"playlist NAME KEY,KEY,...\" per playlist. Locations are put on drive LETTER (default E).\n"
                      "\n"
                      "usage: brindle-db describe FILE\n"
                      "\n"
                      "  Prints the diagnostic description of an iTunesDB, UTF-8: one line per record position,\n"
                      "  the position, a tab, the record's tag, a tab and its fields.\n"
                      "\n"
                      "usage: brindle-db update CARD_FOLDER [--drive LETTER] [--add PATH]...\n"
                      "                         [--playlist NAME] [--ini FILE] [--dry-run] [--yes]\n"
                      "\n"
                      "  Updates the card as \"Update mobile...\" does: reads it, adds the music at\n"
                      "  each PATH, copies and converts the files onto it and writes its database.\n"
                      "  --dry-run prints what it would do. More: brindle-db update --help.\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments().mid(1);

    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("build"))
        return RunDbBuild(arguments, out, err);
    if (command == QLatin1String("read"))
        return RunDbRead(arguments, out, err);
    if (command == QLatin1String("update"))
        return RunDbUpdate(arguments);
    if (command == QLatin1String("describe")) {
        QFile standardOutput;
        if (!standardOutput.open(stdout, QIODevice::WriteOnly)) {
            err << "brindle-db: cannot write to standard output" << Qt::endl;
            return 1;
        }
        return RunDbDescribe(arguments, standardOutput, err);
    }
    if (command == QLatin1String("--help") || command == QLatin1String("-h")) {
        out << QString::fromUtf8(kUsage);
        return 0;
    }
    err << QString::fromUtf8(kUsage);
    return 1;
}
