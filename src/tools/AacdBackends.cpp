/*
 * Runs faad, ffprobe and ffmpeg as child processes and turns their output into AAC facts or a
 * decoded WAV file. On failure each gives a single-line error. Every run goes through RunChild
 * with one of two time limits and the caller's stop flag. LastMessage picks the error text by
 * scanning the child's messages from the end. The info functions parse faad's text or ffprobe's
 * JSON; the decode functions judge success by exit state, messages and the written file's size.
 */
#include "AacdBackends.h"

#include "i18n/MessageTexts.h"
#include "platform/ConsoleProcess.h"
#include "platform/TextCleaning.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

namespace AacdBackends {

namespace {

using namespace std::chrono_literals;

// The callers (Brindle and users' scripts) set their own limits; these only stop a child that hangs.
constexpr std::chrono::milliseconds kInfoLimit = 5min;
constexpr std::chrono::milliseconds kDecodeLimit = 6h;

// A canonical WAV header is 44 bytes; anything not larger holds no sound.
constexpr qint64 kWavHeaderSize = 44;

ConsoleProcess::Result RunChild(const QString &program, const QStringList &arguments, std::chrono::milliseconds limit,
                                const std::atomic<bool> &stop)
{
    ConsoleProcess::Options options;
    options.timeLimit = limit;
    options.cancel = &stop;
    options.ownProcessGroup = false; // a caller stopping our group stops the child as well
    return ConsoleProcess::Run(program, arguments, options);
}

void SetError(QString *error, const QString &text)
{
    // A null `error` means the caller wants no text; the failure is still told by the return
    // value.
    if (error)
        *error = text;
}

// The last line of a child's messages that says something, for the one-line error.
QString LastMessage(const QByteArray &output, const QRegularExpression &wanted)
{
    const QStringList lines = ConsoleProcess::Lines(output);
    // Scans from the last line up, so the matching message nearest the end wins. Each line is
    // trimmed before the test, so an anchored pattern such as ^Error matches after leading blanks.
    // Returns an empty string when no line matches.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        const QString line = it->trimmed();
        if (!line.isEmpty() && line.contains(wanted))
            return line;
    }
    return {};
}

} // namespace

// faad -i writes everything to standard error. The lines used:
//   "LC AAC<TAB>215.410 secs, 2 ch, 44100 Hz"   the play time (also "HE AAC", "Main AAC", ...)
//   "Title        :   Song"                      between the "tag list" rulers: a label padded
//                                                to a fixed width, ":", three blanks, the value
std::optional<AacFacts> InfoWithFaad(const QString &faad, const QString &file, const std::atomic<bool> &stop,
                                     QString *error)
{
    const ConsoleProcess::Result run = RunChild(faad, {QStringLiteral("-i"), file}, kInfoLimit, stop);
    // Only a finished run is read further; its exit code is not checked, because finding the time
    // line decides success.
    if (run.status != ConsoleProcess::Status::Finished) {
        SetError(error, run.errorText);
        return std::nullopt;
    }
    const QStringList lines = ConsoleProcess::Lines(run.standardError + run.standardOutput);
    // For example, in "LC AAC\t215.410 secs, 2 ch, 44100 Hz" the group captures "215.410"; a whole
    // number such as "215 secs" does not match.
    static const QRegularExpression timePattern(QStringLiteral("(?:^|\\s)(\\d+\\.\\d+) secs\\b"));

    bool haveTime = false;
    bool inTags = false;
    AacFacts found;
    for (const QString &line : lines) {
        // A ruler line that names the tag list opens the tag block, and the next line starting
        // with "---" closes it. Neither ruler is parsed as a tag.
        if (line.startsWith(QLatin1String("---")) && line.contains(QLatin1String("tag list"))) {
            inTags = true;
            continue;
        }
        if (inTags && line.startsWith(QLatin1String("---"))) {
            inTags = false;
            continue;
        }
        if (inTags) {
            // The first colon splits label from value, so a value may hold colons: "Title        :
            // a:b" gives label "title" and value "a:b". Inside the block, lines without a colon
            // are skipped, labels other than the three are ignored, and exactly three leading
            // blanks are stripped from the value.
            const qsizetype colon = line.indexOf(u':');
            if (colon < 0)
                continue;
            const QString label = line.left(colon).trimmed().toLower();
            QString value = line.mid(colon + 1);
            if (value.startsWith(QLatin1String("   ")))
                value.remove(0, 3);
            if (label == QLatin1String("artist"))
                found.artist = value;
            else if (label == QLatin1String("title"))
                found.title = value;
            else if (label == QLatin1String("album"))
                found.album = value;
            continue;
        }
        const QRegularExpressionMatch match = timePattern.match(line);
        // Only the first time line counts; later ones are skipped.
        if (match.hasMatch() && !haveTime) {
            found.seconds = match.captured(1).toDouble();
            haveTime = true;
        }
    }
    if (!haveTime) {
        // The reason comes from standard error only: the last line that mentions an error, "can't"
        // or "cannot", in any case.
        static const QRegularExpression failure(QStringLiteral("(?i)error|can't|cannot"));
        const QString reason = LastMessage(run.standardError, failure);
        SetError(error,
                 reason.isEmpty() ? QStringLiteral("faad found no AAC audio") : TextCleaning::SingleLine(reason));
        return std::nullopt;
    }
    return found;
}

std::optional<AacFacts> InfoWithFfprobe(const QString &ffprobe, const QString &file, const std::atomic<bool> &stop,
                                        QString *error)
{
    // Asks for JSON with only errors logged, limited to the first audio stream's codec and
    // duration plus the container's duration and tags.
    const QStringList arguments = {
        QStringLiteral("-v"),
        QStringLiteral("error"),
        QStringLiteral("-print_format"),
        QStringLiteral("json"),
        QStringLiteral("-select_streams"),
        QStringLiteral("a:0"),
        QStringLiteral("-show_entries"),
        QStringLiteral("format=duration:format_tags:stream=codec_type,codec_name,codec_long_name,duration"),
        file,
    };
    const ConsoleProcess::Result run = RunChild(ffprobe, arguments, kInfoLimit, stop);
    if (!run.ok()) {
        // The pattern "." matches any non-empty line, so the reason is the child's last message;
        // without one, the run's own error text is used.
        const QString reason = LastMessage(run.standardError, QRegularExpression(QStringLiteral(".")));
        SetError(error, reason.isEmpty() ? run.errorText : TextCleaning::SingleLine(reason));
        return std::nullopt;
    }
    // Output that is not a JSON object gives an empty object, which ends in the no-audio error
    // below.
    const QJsonObject root = QJsonDocument::fromJson(run.standardOutput).object();
    const QJsonArray streams = root.value(QLatin1String("streams")).toArray();
    if (streams.isEmpty()) {
        SetError(error, QStringLiteral("the file holds no audio"));
        return std::nullopt;
    }
    // ffprobe reads any audio; only AAC may be reported as an AAC file's facts (a WAV or MP3 file
    // named ".m4a" would otherwise go to the phone as AAC).
    const QJsonObject stream = streams.first().toObject();
    const QString codec = stream.value(QLatin1String("codec_name")).toString();
    if (!codec.startsWith(QLatin1String("aac"))) {
        const QString name = stream.value(QLatin1String("codec_long_name")).toString();
        // For example, codec "mp3" with long name "MPEG audio" gives "MPEG audio (mp3)". With only
        // one of the two, that one is used; with neither, a question mark.
        const QString what = name.isEmpty()    ? codec
                             : codec.isEmpty() ? name
                                               : name + QStringLiteral(" (") + codec + u')';
        SetError(error, MsgWith(u"aacd_not_aac", what.isEmpty() ? QStringLiteral("?") : what));
        return std::nullopt;
    }
    const QJsonObject format = root.value(QLatin1String("format")).toObject();
    bool ok = false;
    // The duration is read as a string; if the container's is missing or not a number, the
    // stream's is tried. A zero play time passes and a negative one fails.
    double seconds = format.value(QLatin1String("duration")).toString().toDouble(&ok);
    if (!ok)
        seconds = stream.value(QLatin1String("duration")).toString().toDouble(&ok);
    if (!ok || seconds < 0) {
        SetError(error, QStringLiteral("the play time is unknown"));
        return std::nullopt;
    }
    AacFacts facts;
    facts.seconds = seconds;
    const QJsonObject tags = format.value(QLatin1String("tags")).toObject();
    for (auto it = tags.constBegin(); it != tags.constEnd(); ++it) {
        // Keys are compared in lower case, so "ARTIST" and "artist" both fill artist. Where both
        // exist, the one later in the object's key order wins.
        const QString key = it.key().toLower();
        if (key == QLatin1String("artist"))
            facts.artist = it.value().toString();
        else if (key == QLatin1String("title"))
            facts.title = it.value().toString();
        else if (key == QLatin1String("album"))
            facts.album = it.value().toString();
    }
    return facts;
}

bool DecodeWithFaad(const QString &faad, const QString &file, const QString &wav, const std::atomic<bool> &stop,
                    QString *error)
{
    const ConsoleProcess::Result run = RunChild(faad, {QStringLiteral("-o"), wav, file}, kDecodeLimit, stop);
    if (run.status != ConsoleProcess::Status::Finished) {
        SetError(error, run.errorText);
        return false;
    }
    // faad ends with exit code 0 even when it could not decode: its messages and the file tell.
    const QString failure = LastMessage(run.standardError, QRegularExpression(QStringLiteral("^(Error|parse:)")));
    // For example, a 44-byte WAV file is a header without sound and fails, as does a missing file,
    // whose size reads as 0.
    if (!failure.isEmpty() || run.exitCode != 0 || QFileInfo(wav).size() <= kWavHeaderSize) {
        SetError(error, failure.isEmpty() ? QStringLiteral("faad could not decode the file")
                                          : TextCleaning::SingleLine(failure));
        return false;
    }
    return true;
}

bool DecodeWithFfmpeg(const QString &ffmpeg, const QString &file, const QString &wav, const std::atomic<bool> &stop,
                      QString *error)
{
    // Overwrites `wav` without asking (-y), never reads standard input, drops video and writes the
    // first audio stream as 16-bit little-endian PCM WAV.
    const QStringList arguments = {
        QStringLiteral("-nostdin"),  QStringLiteral("-y"),
        QStringLiteral("-v"),        QStringLiteral("error"),
        QStringLiteral("-i"),        file,
        QStringLiteral("-vn"),       QStringLiteral("-map"),
        QStringLiteral("0:a:0"),     QStringLiteral("-c:a"),
        QStringLiteral("pcm_s16le"), QStringLiteral("-f"),
        QStringLiteral("wav"),       wav,
    };
    const ConsoleProcess::Result run = RunChild(ffmpeg, arguments, kDecodeLimit, stop);
    if (!run.ok() || QFileInfo(wav).size() <= kWavHeaderSize) {
        const QString reason = LastMessage(run.standardError, QRegularExpression(QStringLiteral(".")));
        // The reason is chosen in this order: the child's last message, then the run's error text,
        // then a fixed sentence.
        SetError(error, reason.isEmpty() ? (run.errorText.isEmpty() ? QStringLiteral("ffmpeg could not decode the file")
                                                                    : run.errorText)
                                         : TextCleaning::SingleLine(reason));
        return false;
    }
    return true;
}

} // namespace AacdBackends
