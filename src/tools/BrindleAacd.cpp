// brindle-aacd: AAC file information and decoding with the command line Brindle expects of its
// AAC decoder, on top of faad (or ffprobe/ffmpeg where faad is missing or cannot read a file).
//
//   brindle-aacd -i FILE       prints "<seconds with a decimal point> secs" and, for the tags the
//                              file has, "artist: ...", "title: ...", "album: ..."; a file
//                              whose audio is not AAC (a WAV or MP3 named ".m4a") is refused
//   brindle-aacd -o WAV FILE   decodes FILE into WAV, which appears whole or not at all
//   brindle-aacd --help | --version
//
// Exits 0 on success; otherwise prints one line on standard error and exits 1 (2 for a usage error).

#include "AacdBackends.h"

#include "ToolSupport.h"
#include "platform/ExecutablePath.h"
#include "platform/TextCleaning.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>

namespace {

// Printed for any command line that matches none of the accepted forms, with exit status 2.
const char kUsage[] = "usage: brindle-aacd -i FILE | -o WAV FILE";

const char kHelp[] =
    "usage: brindle-aacd -i FILE\n"
    "       brindle-aacd -o WAV FILE\n"
    "       brindle-aacd --help | --version\n"
    "\n"
    "  The AAC decoder Brindle runs (the AACD setting), over faad, or ffprobe and ffmpeg where faad\n"
    "  is missing or cannot read the file.\n"
    "\n"
    "  -i FILE      prints the play time of the AAC file FILE (\"215.410 secs\") and, for the tags it\n"
    "               has, the lines \"artist: ...\", \"title: ...\" and \"album: ...\".\n"
    "  -o WAV FILE  decodes FILE into the WAV file WAV, which appears whole or not at all.\n"
    "\n"
    "  Exit status: 0 done; 1 failed, with one line on standard error; 2 the command line is wrong.";

void PrintLine(const QString &text)
{
    // Text goes out as UTF-8 with a newline through stdio, without a flush; Info flushes once
    // after its last line.
    const QByteArray bytes = text.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
}

struct Programs
{
    // Each path is resolved once per Programs object, and an empty path is taken to mean the
    // program is not installed.
    QString faad = ExecutablePath::Resolve(QStringLiteral("faad"));
    QString ffprobe = ExecutablePath::Resolve(QStringLiteral("ffprobe"));
    QString ffmpeg = ExecutablePath::Resolve(QStringLiteral("ffmpeg"));
};

bool CheckReadable(const QString &file)
{
    const QFileInfo info(file);
    // A missing path and a path that is not a readable regular file get different messages. Both
    // end the command with status 1 before any child runs.
    if (!info.exists()) {
        ToolSupport::PrintError(QStringLiteral("cannot open %1: no such file").arg(file));
        return false;
    }
    if (!info.isFile() || !info.isReadable()) {
        ToolSupport::PrintError(QStringLiteral("cannot read %1").arg(file));
        return false;
    }
    return true;
}

int Info(const QString &file, const std::atomic<bool> &stop)
{
    if (!CheckReadable(file))
        return 1;
    const Programs programs;
    if (programs.faad.isEmpty() && programs.ffprobe.isEmpty()) {
        ToolSupport::PrintError(QStringLiteral("neither faad nor ffprobe is installed"));
        return 1;
    }
    QString error;
    std::optional<AacdBackends::AacFacts> facts;
    // faad is tried first, and ffprobe runs only when faad is absent or failed and no stop was
    // asked for. The error printed is the last backend's, so an ffprobe failure replaces faad's
    // text.
    if (!programs.faad.isEmpty())
        facts = AacdBackends::InfoWithFaad(programs.faad, file, stop, &error);
    if (!facts && !programs.ffprobe.isEmpty() && !stop.load())
        facts = AacdBackends::InfoWithFfprobe(programs.ffprobe, file, stop, &error);
    if (!facts) {
        ToolSupport::PrintError(QStringLiteral("cannot read %1: %2").arg(file, error));
        return 1;
    }

    // QString::number with 'f' always writes a decimal point and three digits, so 215.41 becomes
    // "215.410 secs".
    PrintLine(QString::number(facts->seconds, 'f', 3) + QStringLiteral(" secs"));
    const std::pair<const char *, QString> tags[] = {
        {"artist: ", facts->artist}, {"title: ", facts->title}, {"album: ", facts->album}};
    for (const auto &[label, value] : tags) {
        // Tags that are empty or only blanks are left out; the others are folded to one line.
        if (!value.trimmed().isEmpty())
            PrintLine(QString::fromLatin1(label) + TextCleaning::SingleLine(value));
    }
    std::fflush(stdout);
    return 0;
}

int Decode(const QString &wav, const QString &file, const std::atomic<bool> &stop)
{
    if (!CheckReadable(file))
        return 1;
    const Programs programs;
    if (programs.faad.isEmpty() && programs.ffmpeg.isEmpty()) {
        ToolSupport::PrintError(QStringLiteral("neither faad nor ffmpeg is installed"));
        return 1;
    }
    // The output is opened before any decoder runs, and the backends write to output.path(), not
    // to `wav`. commit comes last, only after a successful decode.
    ToolSupport::PartialOutput output(wav);
    if (!output.open()) {
        ToolSupport::PrintError(output.error());
        return 1;
    }
    QString error;
    bool decoded = false;
    // Same order as in Info: faad first, then ffmpeg unless a stop was asked for. When both fail,
    // commit is never reached.
    if (!programs.faad.isEmpty())
        decoded = AacdBackends::DecodeWithFaad(programs.faad, file, output.path(), stop, &error);
    if (!decoded && !programs.ffmpeg.isEmpty() && !stop.load())
        decoded = AacdBackends::DecodeWithFfmpeg(programs.ffmpeg, file, output.path(), stop, &error);
    if (!decoded) {
        ToolSupport::PrintError(QStringLiteral("cannot decode %1: %2").arg(file, error));
        return 1;
    }
    if (!output.commit()) {
        ToolSupport::PrintError(output.error());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brindle-aacd"));
    const std::atomic<bool> &stop = ToolSupport::InstallStopFlag();
    // The program name is dropped, so the forms are matched on the arguments alone with exact
    // counts. "-i FILE" takes two and "-o WAV FILE" takes three, with WAV first.
    const QStringList arguments = QCoreApplication::arguments().mid(1);

    if (arguments.size() == 2 && arguments.at(0) == QLatin1String("-i"))
        return Info(arguments.at(1), stop);
    if (arguments.size() == 3 && arguments.at(0) == QLatin1String("-o"))
        return Decode(arguments.at(1), arguments.at(2), stop);
    // Any other count leaves `only` empty, which matches none of the single options and falls
    // through to the usage error; "-h" works like "--help".
    const QString only = arguments.size() == 1 ? arguments.at(0) : QString();
    if (only == QLatin1String("--help") || only == QLatin1String("-h")) {
        PrintLine(QString::fromLatin1(kHelp));
        return 0;
    }
    if (only == QLatin1String("--version")) {
        // BRINDLE_VERSION has to be a string literal macro, since QStringLiteral needs a literal.
        PrintLine(QStringLiteral("brindle-aacd %1").arg(QStringLiteral(BRINDLE_VERSION)));
        return 0;
    }
    ToolSupport::PrintError(QString::fromLatin1(kUsage));
    return 2;
}
