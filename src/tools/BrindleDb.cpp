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

// Printed to standard output for --help, and to standard error with exit status 1 when the command
// is missing or unknown.
const char kUsage[] = "usage: brindle-db build --drive LETTER [--upload-path PATH] --tracks TRACKS.tsv\n"
                      "                        [--playlist NAME=ROW,ROW,...]... -o FILE\n"
                      "         builds an iTunesDB from a tab-separated track file\n"
                      "       brindle-db read FILE [--drive LETTER]\n"
                      "         prints the tracks and playlists of an iTunesDB as a phone scan reads them\n"
                      "       brindle-db describe FILE\n"
                      "         prints the diagnostic description of an iTunesDB, one line per record\n"
                      "       brindle-db update CARD_FOLDER [--drive LETTER] [--add PATH]... [--playlist NAME]\n"
                      "                         [--ini FILE] [--dry-run] [--yes]\n"
                      "         does what \"Update mobile...\" does: adds the music at each PATH, copies and converts\n"
                      "         the files onto the card and writes its database\n"
                      "       brindle-db --help | --version\n"
                      "\n"
                      "  brindle-db COMMAND --help tells more about each command.\n";

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program name.
    QStringList arguments = QCoreApplication::arguments().mid(1);

    // takeFirst removes the command, so each Run function gets only its own arguments. With no
    // arguments the command is empty and ends in the usage with exit status 1.
    const QString command = arguments.isEmpty() ? QString() : arguments.takeFirst();
    if (command == QLatin1String("build"))
        return RunDbBuild(arguments, out, err);
    if (command == QLatin1String("read"))
        return RunDbRead(arguments, out, err);
    // update gets no streams; it reports on its own.
    if (command == QLatin1String("update"))
        return RunDbUpdate(arguments);
    if (command == QLatin1String("describe")) {
        // describe writes raw bytes to a QIODevice, and a QFile opened on the stdout handle
        // provides one.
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
    if (command == QLatin1String("--version")) {
        out << "brindle-db " << BRINDLE_VERSION << '\n';
        return 0;
    }
    // Any other word, including an empty command, gets the usage on standard error.
    err << QString::fromUtf8(kUsage);
    return 1;
}
