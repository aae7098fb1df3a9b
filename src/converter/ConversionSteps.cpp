/*
 * Converts one source file into the target format's work output in two steps, both inside the work
 * files on drive C. Convert first clears all three work files, then picks one decoder by the
 * source: ffmpeg when the phone does not play it, AACD for another non-MP3, and LAME's decode mode
 * for an MP3 bound for AAC. An MP3 bound for MP3 goes to LAME as it stands. Each program runs
 * through Run, which sets a time limit, watches the cancel flag and reads LAME's percentage from
 * its output. Any step that does not end in Done removes the work files before its outcome is
 * returned.
 */
#include "ConversionSteps.h"

#include "i18n/MessageTexts.h"
#include "intake/AudioFormat.h"
#include "intake/OtherFormatTrack.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"

#include <QFile>
#include <QFileInfo>

namespace {

using namespace std::chrono_literals;

void RemoveWorkFile(const QString &programPath)
{
    // When HostPath gives no path, nothing is removed.
    const QString host = HostPath(programPath);
    if (!host.isEmpty())
        QFile::remove(host);
}

bool IsMp3(const QString &path)
{
    return FilePaths::LowerExtension(path) == QLatin1String(".mp3");
}

} // namespace

ConversionSteps::ConversionSteps(const EncoderSettings &settings, const ConverterPrograms &programs,
                                 const std::atomic<bool> &cancel, ConversionSink sink)
    : settings_(settings)
    , programs_(programs)
    , cancel_(cancel)
    , sink_(std::move(sink))
{
}

QString ConversionSteps::WorkOutput() const
{
    return settings_.targetFormat == EncoderSettings::Format::Aac ? kWorkM4a : kWorkMp3;
}

QString ConversionSteps::TargetExtension() const
{
    return settings_.targetFormat == EncoderSettings::Format::Aac ? QStringLiteral(".m4a") : QStringLiteral(".mp3");
}

QString ConversionSteps::NewMp3BitRate() const
{
    if (settings_.mp3BitrateMode != EncoderSettings::Mp3BitrateMode::Vbr)
        return settings_.mp3Bitrate;
    // The VBR range's whole-number middle: a minimum of "128" and a maximum of "320" give "224".
    return QString::number((settings_.mp3MinBitrate.toInt() + settings_.mp3MaxBitrate.toInt()) / 2);
}

RowEdit ConversionSteps::ConvertedEdit(TrackTable::RowId id, const QString &destination, qint64 seconds) const
{
    const qint64 size = QFileInfo(HostPath(destination)).size();
    RowEdit edit;
    edit.kind = RowEdit::Kind::Converted;
    edit.id = id;
    edit.fileName = destination;
    edit.size = QString::number(size);
    edit.bitRate =
        target() == EncoderSettings::Format::Aac ? QString::number(AacBitRate(size, seconds)) : NewMp3BitRate();
    return edit;
}

qint64 ConversionSteps::AacBitRate(qint64 size, qint64 seconds)
{
    // Integer division at each step: 1,048,576 bytes over 64 s give 1024 * 8 / 64 = 128.
    return seconds > 0 ? (size / 1024) * 8 / seconds : 0;
}

std::chrono::milliseconds ConversionSteps::TimeLimit(const ConversionSource &source)
{
    // Without a play time, the size at 64 kbit/s stands for it (more than most files need).
    const qint64 seconds = source.playSeconds > 0 ? source.playSeconds : source.size / 8000;
    // For example, a row with no play time and 8,000,000 bytes counts as 1000 s, which gives 120 s
    // + 4000 s. A negative size is clamped to 0, which leaves two minutes.
    return 2min + std::chrono::seconds(4 * std::max<qint64>(seconds, 0));
}

void ConversionSteps::RemoveWorkFiles()
{
    for (const QString &file : {kWorkWav, kWorkMp3, kWorkM4a})
        RemoveWorkFile(file);
}

void ConversionSteps::RemoveDecodedFile()
{
    RemoveWorkFile(kWorkWav);
}

bool ConversionSteps::Decodes(const QString &sourcePath, EncoderSettings::Format target)
{
    return !IsMp3(sourcePath) || target == EncoderSettings::Format::Aac || DecodesWithFfmpeg(sourcePath);
}

bool ConversionSteps::DecodesWithFfmpeg(const QString &sourcePath)
{
    return !PhonePlaysFile(sourcePath);
}

WorkerOutcome ConversionSteps::Run(const EncoderCommand &command, const ConversionSource &source, bool lameProgress)
{
    // Cleared so that the lines of an earlier program cannot feed this program's percentage.
    redirect_.clear();
    ConsoleProcess::Options options;
    options.timeLimit = TimeLimit(source);
    options.cancel = &cancel_;
    // Local to this program, so that each distinct percentage reaches the sink once per program.
    int shown = -1;
    if (lameProgress) {
        options.onOutput = [&](const QByteArray &chunk, bool) {
            redirect_.feed(chunk);
            const int percent = EncoderProgress(redirect_.lines());
            if (percent >= 0 && percent != shown && sink_.encoderProgress) {
                shown = percent;
                sink_.encoderProgress(percent);
            }
        };
    }
    const ConsoleProcess::Result result = RunEncoder(command, options);
    // The flag is read again because a cancel can be set while a program still ends on its own;
    // the file then counts as aborted, not done.
    if (result.status == ConsoleProcess::Status::Cancelled || cancel_)
        return WorkerOutcome::Aborted();
    if (!result.ok())
        return WorkerOutcome::Failed(result.errorText);
    return WorkerOutcome::Done();
}

WorkerOutcome ConversionSteps::Convert(const ConversionSource &source)
{
    const QString name = FilePaths::FileNamePart(source.path);
    const bool aac = settings_.targetFormat == EncoderSettings::Format::Aac;
    auto log = [this](const QString &line) {
        if (sink_.log)
            sink_.log(line);
    };
    auto fail = [](WorkerOutcome outcome) {
        RemoveWorkFiles();
        return outcome;
    };
    // Nothing of an earlier file may pass for this file's output.
    RemoveWorkFiles();

    // Decoding step.
    QString input = source.path;
    if (DecodesWithFfmpeg(source.path)) {
        const std::optional<AudioStreamFacts> facts = ReadAudioStreamFacts(source.path);
        // A missing reading, or any rate other than 48 kHz, gives 44.1 kHz.
        const int rate = facts && facts->sampleRate == 48000 ? 48000 : 44100;
        log(MsgWith(u"Decoding file: %s", name));
        const WorkerOutcome decoded = Run(FfmpegDecodeCommand(programs_.ffmpeg, source.path, rate), source, false);
        if (!decoded.done())
            return fail(decoded);
        input = kWorkWav;
    } else if (!IsMp3(source.path)) {
        const WorkerOutcome decoded = Run(AacdDecodeCommand(programs_.aacd, source.path), source, false);
        if (!decoded.done())
            return fail(decoded);
        input = kWorkWav;
    } else if (aac) {
        log(MsgWith(u"Decoding file: %s", name));
        const WorkerOutcome decoded = Run(LameCommand(programs_.lame, FillLameDecode(source.path)), source, false);
        if (!decoded.done())
            return fail(decoded);
        input = kWorkWav;
    }
    // A decoder may end without an error yet leave no WAV file, so the encoder would otherwise
    // read nothing.
    if (input == kWorkWav && !QFileInfo::exists(HostPath(kWorkWav)))
        return fail(WorkerOutcome::Failed(Msg(u"decoder_no_output")));

    // Encoding step.
    log(MsgWith(u"Encoding file: %s", name));
    // Only LAME's output is read for progress; AACP gives the Encoding bar nothing.
    const WorkerOutcome encoded =
        aac ? Run(AacpCommand(programs_.aacp, FillAacpEncode(settings_, source.tags)), source, false)
            : Run(LameCommand(programs_.lame, FillLameEncode(settings_, source.tags, input)), source, true);
    if (!encoded.done())
        return fail(encoded);
    const QFileInfo output(HostPath(WorkOutput()));
    // An empty output file counts as a failure, just like a missing one.
    if (!output.exists() || output.size() == 0)
        return fail(WorkerOutcome::Failed(Msg(u"encoder_no_output")));
    return WorkerOutcome::Done();
}
