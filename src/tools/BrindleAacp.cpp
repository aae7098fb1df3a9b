// brindle-aacp: encodes a WAV file to AAC (M4A) with the command line Brindle expects of its AAC
// encoder, using ffmpeg's own AAC encoder.
//
//   brindle-aacp [-cbr KBPS | -vbrNAME] [-quality high|fast] [-profile LC|HE] [-mono mix]
//                [-artist TEXT] [-title TEXT] [-album TEXT] INPUT.wav OUTPUT.m4a
//   brindle-aacp --help | --version
//
// NAME is one of tape, radio, internet, streaming, normal, extreme, audiophile, transcoding.
// ffmpeg cannot write HE-AAC that players accept, so -profile HE gives AAC LC with a warning.
// The output appears whole or not at all. Exits 0 on success; otherwise prints one line on
// standard error and exits 1 (2 for a usage error).

#include "ToolSupport.h"
#include "platform/ConsoleProcess.h"
#include "platform/ExecutablePath.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

using namespace std::chrono_literals;

// Passed to ConsoleProcess as the time limit for the single ffmpeg run: six hours.
constexpr std::chrono::milliseconds kEncodeLimit = 6h;

// Written to standard output as raw bytes by main. When both --help and --version are given, main
// prints this text.
const char kHelp[] = "usage: brindle-aacp [-cbr KBPS | -vbrNAME] [-quality high|fast] [-profile LC|HE] [-mono mix]\n"
                     "                    [-artist TEXT] [-title TEXT] [-album TEXT] INPUT.wav OUTPUT.m4a\n"
                     "       brindle-aacp --help | --version\n"
                     "\n"
                     "  The AAC encoder Brindle runs (the AACP setting): encodes INPUT.wav into OUTPUT.m4a (an MP4\n"
                     "  file when its name ends in .mp4) with ffmpeg's own AAC encoder. The output appears whole or\n"
                     "  not at all.\n"
                     "\n"
                     "  -cbr KBPS         a constant bit rate from 8 to 576 kbit/s (default 128).\n"
                     "  -vbrNAME          the bit rate of a quality name: tape, radio, internet, streaming, normal,\n"
                     "                    extreme, audiophile or transcoding (48 to 256 kbit/s).\n"
                     "  -quality          high (the default) or fast, a quicker and coarser encoding.\n"
                     "  -profile          LC (the default) or HE; ffmpeg writes no HE-AAC that players accept, so HE\n"
                     "                    gives LC with a warning.\n"
                     "  -mono mix         mixes the channels into one.\n"
                     "  -artist, -title, -album TEXT\n"
                     "                    the tags written into the output.\n"
                     "\n"
                     "  Exit status: 0 done; 1 failed, with one line on standard error; 2 the command line is wrong.\n";

// What Parse returns. The defaults stand for options that were not given: 128 kbit/s, both
// channels kept, AAC LC and the twoloop coder.
struct Options
{
    // Both -cbr and -vbrNAME set this as they are read, so the last one on the command line wins;
    // "-vbrradio -cbr 200" gives 200.
    int kbps = 128;
    bool mono = false;
    // Only makes main print a warning; FfmpegArguments asks for aac_low whatever this holds.
    bool he = false;
    // Picks the ffmpeg aac_coder: fast when set, twoloop otherwise.
    bool fast = false;
    // Absent when the option was not given.
    std::optional<QString> artist;
    std::optional<QString> title;
    std::optional<QString> album;
    bool help = false;
    bool version = false;
    // Filled only for an encoding run; both stay empty when Parse returns early for help or
    // version.
    QString input;
    QString output;
};

// Bit rates for the VBR quality names, in kbit/s for a stereo stream.
std::optional<int> VbrBitrate(const QString &name)
{
    // Names are matched without regard to case, so -vbrExtreme gives 160.
    static const std::pair<const char *, int> table[] = {
        {"tape", 48},    {"radio", 64},    {"internet", 80},    {"streaming", 96},
        {"normal", 128}, {"extreme", 160}, {"audiophile", 192}, {"transcoding", 256},
    };
    for (const auto &[known, kbps] : table) {
        if (name.compare(QLatin1String(known), Qt::CaseInsensitive) == 0)
            return kbps;
    }
    // A bare -vbr gets here with an empty name, and Parse reports it as an unknown quality.
    return std::nullopt;
}

// Whether `argument` is an option followed by its value.
bool TakesValue(const QString &argument)
{
    // Parse checks this before anything else, so a listed option always takes the next argument as
    // its value, even one that begins with a dash: "-artist -x" sets the artist to "-x".
    for (const char *name : {"-cbr", "-quality", "-profile", "-mono", "-artist", "-title", "-album"}) {
        if (argument == QLatin1String(name))
            return true;
    }
    return false;
}

// Sets the option `name` (one that TakesValue) to `text`; false, with `error` set, for a value
// the option does not take.
bool SetValueOption(const QString &name, const QString &text, Options &options, QString *error)
{
    if (name == QLatin1String("-cbr")) {
        bool ok = false;
        // toInt fails on text such as "128k", which leaves ok false. An out-of-range number is
        // stored here, but Parse then returns nothing, so that value is never used.
        options.kbps = text.toInt(&ok);
        if (!ok || options.kbps < 8 || options.kbps > 576) {
            *error = QStringLiteral("-cbr needs a bit rate from 8 to 576 kbit/s, not \"%1\"").arg(text);
            return false;
        }
    } else if (name == QLatin1String("-quality")) {
        // Compared with case, unlike -profile, so "High" is refused.
        if (text != QLatin1String("high") && text != QLatin1String("fast")) {
            *error = QStringLiteral("-quality is high or fast, not \"%1\"").arg(text);
            return false;
        }
        // Any value that passes the check above and is not "fast" is "high", which selects the
        // twoloop coder.
        options.fast = text == QLatin1String("fast");
    } else if (name == QLatin1String("-profile")) {
        if (text.compare(QLatin1String("LC"), Qt::CaseInsensitive) != 0 &&
            text.compare(QLatin1String("HE"), Qt::CaseInsensitive) != 0) {
            *error = QStringLiteral("-profile is LC or HE, not \"%1\"").arg(text);
            return false;
        }
        // Either case of "he" sets it; "lc" clears it.
        options.he = text.compare(QLatin1String("HE"), Qt::CaseInsensitive) == 0;
    } else if (name == QLatin1String("-mono")) {
        if (text != QLatin1String("mix")) {
            *error = QStringLiteral("-mono takes mix, not \"%1\"").arg(text);
            return false;
        }
        // Only the exact value "mix" is accepted, so setting mono is the only effect.
        options.mono = true;
    } else if (name == QLatin1String("-artist")) {
        options.artist = text;
    } else if (name == QLatin1String("-title")) {
        options.title = text;
    } else {
        // Reached only for -album, because callers pass only the names that TakesValue accepts.
        options.album = text;
    }
    return true;
}

// Reads the arguments; on a mistake returns nothing and sets `error`.
std::optional<Options> Parse(const QStringList &arguments, QString *error)
{
    Options options;
    QStringList files;
    // Arguments are handled in order. The ++i inside the value branch consumes the value, so the
    // value is never examined as an argument of its own.
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (TakesValue(argument)) {
            if (i + 1 >= arguments.size()) {
                *error = QStringLiteral("%1 needs a value").arg(argument);
                return std::nullopt;
            }
            if (!SetValueOption(argument, arguments.at(++i), options, error))
                return std::nullopt;
        } else if (argument.startsWith(QLatin1String("-vbr"))) {
            // mid(4) strips "-vbr", so "-vbrradio" looks up "radio" and gets 64.
            const std::optional<int> kbps = VbrBitrate(argument.mid(4));
            if (!kbps) {
                *error = QStringLiteral("unknown VBR quality \"%1\"").arg(argument.mid(4));
                return std::nullopt;
            }
            options.kbps = *kbps;
        } else if (argument == QLatin1String("--help") || argument == QLatin1String("-h")) {
            options.help = true;
        } else if (argument == QLatin1String("--version")) {
            options.version = true;
        } else if (argument.startsWith(u'-') && argument.size() > 1 && !QFileInfo::exists(argument)) {
            *error = QStringLiteral("unknown option %1").arg(argument);
            return std::nullopt;
        } else {
            // Taken as a file: anything not beginning with a dash, a lone "-", or a dash-led name
            // that exists on disk, such as a file named "-take1.wav".
            files.append(argument);
        }
    }
    // Help and version skip the file count, so "--help" alone succeeds without any files.
    if (options.help || options.version)
        return options;
    // The first file is the input and the second the output, in the order given; one or three
    // files are a usage error.
    if (files.size() != 2) {
        *error = QStringLiteral("give one input WAV file and one output file");
        return std::nullopt;
    }
    options.input = files.at(0);
    options.output = files.at(1);
    return options;
}

// Builds the ffmpeg command line that writes to temporaryOutput rather than to options.output; the
// output's name only picks the container.
QStringList FfmpegArguments(const Options &options, const QString &temporaryOutput)
{
    // -nostdin keeps ffmpeg off the console. -y writes over an existing file at the path without
    // asking. -v error limits standard error to errors, whose last line main reports. -map 0:a:0
    // takes only the first audio stream. -map_metadata -1 drops the input's tags, so only the
    // -artist, -title and -album values end up in the file.
    QStringList arguments = {
        QStringLiteral("-nostdin"),
        QStringLiteral("-y"),
        QStringLiteral("-v"),
        QStringLiteral("error"),
        QStringLiteral("-i"),
        options.input,
        QStringLiteral("-vn"),
        QStringLiteral("-map"),
        QStringLiteral("0:a:0"),
        QStringLiteral("-map_metadata"),
        QStringLiteral("-1"),
        QStringLiteral("-c:a"),
        QStringLiteral("aac"),
        QStringLiteral("-profile:a"),
        QStringLiteral("aac_low"),
        QStringLiteral("-aac_coder"),
        options.fast ? QStringLiteral("fast") : QStringLiteral("twoloop"),
        QStringLiteral("-b:a"),
        QString::number(options.kbps) + u'k',
    };
    // -ac 1 has ffmpeg mix all channels down to one.
    if (options.mono)
        arguments << QStringLiteral("-ac") << QStringLiteral("1");
    // An option given with empty text still writes the tag, with an empty value; only an absent
    // option skips it.
    if (options.artist)
        arguments << QStringLiteral("-metadata") << QStringLiteral("artist=") + *options.artist;
    if (options.title)
        arguments << QStringLiteral("-metadata") << QStringLiteral("title=") + *options.title;
    if (options.album)
        arguments << QStringLiteral("-metadata") << QStringLiteral("album=") + *options.album;
    // Compared without case, so "Song.MP4" gets the mp4 muxer; every other name, ".m4a" included,
    // gets the ipod muxer.
    const bool mp4 = options.output.endsWith(QLatin1String(".mp4"), Qt::CaseInsensitive);
    arguments << QStringLiteral("-f") << (mp4 ? QStringLiteral("mp4") : QStringLiteral("ipod")) << temporaryOutput;
    return arguments;
}

} // namespace

// Steps in order: parse, answer help or version, check the input, find ffmpeg, warn about HE, open
// the partial output, encode, then commit. Each failure prints one line and stops.
int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("brindle-aacp"));
    // The stop flag that ToolSupport sets; the run below gets it as its cancel flag.
    const std::atomic<bool> &stop = ToolSupport::InstallStopFlag();

    QString error;
    // mid(1) drops the program name.
    const std::optional<Options> options = Parse(QCoreApplication::arguments().mid(1), &error);
    if (!options) {
        ToolSupport::PrintError(error);
        // Exit status 2 is used only for command-line mistakes; every other failure exits with 1.
        return 2;
    }
    if (options->help || options->version) {
        const QByteArray text =
            options->help ? QByteArray(kHelp) : QByteArrayLiteral("brindle-aacp " BRINDLE_VERSION "\n");
        std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
        return 0;
    }
    const QFileInfo input(options->input);
    // Checked before ffmpeg is looked for, so an unreadable input is reported even where ffmpeg is
    // missing.
    if (!input.isFile() || !input.isReadable()) {
        ToolSupport::PrintError(QStringLiteral("cannot read %1").arg(options->input));
        return 1;
    }
    const QString ffmpeg = ExecutablePath::Resolve(QStringLiteral("ffmpeg"));
    if (ffmpeg.isEmpty()) {
        ToolSupport::PrintError(QStringLiteral("ffmpeg is not installed"));
        return 1;
    }
    // Only a warning: the run carries on and can still exit 0.
    if (options->he)
        ToolSupport::PrintError(QStringLiteral("warning: HE-AAC is not available; encoding AAC LC instead"));

    // ffmpeg writes to output.path(); the file appears under options->output only through commit
    // below.
    ToolSupport::PartialOutput output(options->output);
    if (!output.open()) {
        ToolSupport::PrintError(output.error());
        return 1;
    }
    ConsoleProcess::Options run;
    run.timeLimit = kEncodeLimit;
    run.cancel = &stop;
    run.ownProcessGroup = false; // a caller stopping our group stops ffmpeg as well
    const ConsoleProcess::Result result = ConsoleProcess::Run(ffmpeg, FfmpegArguments(*options, output.path()), run);
    // An empty output counts as a failure even when ffmpeg reports success.
    if (!result.ok() || output.size() == 0) {
        QString reason;
        // The reason is the last non-blank line ffmpeg wrote on standard error. For the lines "a",
        // "b", "" it is "b". With no such line, result.errorText is used instead.
        const QStringList lines = ConsoleProcess::Lines(result.standardError);
        for (auto it = lines.crbegin(); it != lines.crend() && reason.isEmpty(); ++it)
            reason = it->trimmed();
        ToolSupport::PrintError(
            QStringLiteral("cannot encode %1: %2").arg(options->input, reason.isEmpty() ? result.errorText : reason));
        // Returns before commit, so nothing is committed under the output name.
        return 1;
    }
    // Only here does the encoded file take the output name; a failed commit is reported with the
    // output's own error text.
    if (!output.commit()) {
        ToolSupport::PrintError(output.error());
        return 1;
    }
    return 0;
}
