#include "ConvertedFileCheck.h"

#include "i18n/MessageTexts.h"
#include "intake/AacTrack.h"
#include "intake/AudioFormat.h"
#include "intake/Mp3Stream.h"
#include "intake/OtherFormatTrack.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"
#include "trackstore/TrackTable.h"

#include <QFileInfo>

namespace {

// How far a new file's play time may lie from its source's: encoders add or drop a few frames,
// and the AAC decoder reports whole seconds.
qint64 Tolerance(qint64 sourceMilliseconds)
{
    return std::max<qint64>(2000, sourceMilliseconds * 2 / 100);
}

QString Seconds(qint64 milliseconds)
{
    return QString::number(double(milliseconds) / 1000.0, 'f', 1);
}

} // namespace

std::optional<qint64> ReadPlayMilliseconds(const QString &path, const IntakeSettings &aacInfo)
{
    // A source in a format the phone does not play is measured by its content, in the process.
    if (!PhonePlaysFile(path)) {
        const std::optional<AudioStreamFacts> facts = ReadAudioStreamFacts(path);
        if (!facts)
            return std::nullopt;
        return facts->milliseconds;
    }
    if (FilePaths::LowerExtension(path) == QLatin1String(".mp3")) {
        const std::optional<Mp3StreamFacts> stream = ReadMp3Stream(path);
        if (!stream || stream->playMilliseconds() <= 0)
            return std::nullopt;
        return stream->playMilliseconds();
    }
    QString error;
    const std::optional<AacInfo> info = ReadAacInfo(path, aacInfo, &error);
    if (!info || info->seconds <= 0)
        return std::nullopt;
    return info->seconds * 1000;
}

std::optional<qint64> SourcePlayMilliseconds(const QString &path, const QString &rowTime, const IntakeSettings &aacInfo)
{
    if (const std::optional<qint64> read = ReadPlayMilliseconds(path, aacInfo))
        return read;
    bool ok = false;
    const int seconds = TimeToSeconds(rowTime, &ok);
    if (!ok || seconds <= 0)
        return std::nullopt;
    return qint64(seconds) * 1000;
}

QString CheckConvertedFile(const QString &path, bool aac, std::optional<qint64> sourceMilliseconds,
                           const IntakeSettings &aacInfo, qint64 *aacSeconds)
{
    if (QFileInfo(HostPath(path)).size() <= 0)
        return Msg(u"convert_output_empty");

    qint64 playMilliseconds = 0;
    if (aac) {
        // The reason alone: `path` is a temporary name the user never sees.
        AacReadFailure failure;
        const std::optional<AacInfo> info = ReadAacInfo(path, aacInfo, &failure);
        if (!info)
            return MsgWith(u"convert_output_unreadable", failure.reason);
        if (aacSeconds)
            *aacSeconds = info->seconds;
        playMilliseconds = info->seconds * 1000;
    } else {
        const std::optional<Mp3StreamFacts> stream = ReadMp3Stream(path);
        if (!stream)
            return MsgWith(u"convert_output_unreadable", Msg(u"convert_output_not_mp3"));
        // A header's play time is what every reader shows, but a file cut short keeps the header
        // of the whole file: its byte count must be there. Without a byte count, the frames that
        // are really there give the play time.
        if (stream->headerBytes >= 0) {
            if (stream->headerBytes > stream->streamBytes)
                return MsgWith(u"convert_output_cut_short",
                               {QString::number(stream->streamBytes), QString::number(stream->headerBytes)});
            playMilliseconds = stream->playMilliseconds();
        } else {
            playMilliseconds = stream->framesMilliseconds;
        }
    }

    if (sourceMilliseconds && std::abs(playMilliseconds - *sourceMilliseconds) > Tolerance(*sourceMilliseconds))
        return MsgWith(u"convert_output_play_time", {Seconds(playMilliseconds), Seconds(*sourceMilliseconds)});
    return {};
}
