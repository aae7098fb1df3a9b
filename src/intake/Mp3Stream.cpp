#include "Mp3Stream.h"

#include "platform/DriveTable.h"

#include <QFile>

#include <taglib/mpegfile.h>
#include <taglib/mpegheader.h>
#include <taglib/mpegproperties.h>
#include <taglib/xingheader.h>

// Layout, as far as it matters here: [ID3v2 tag] frame frame ... frame [ID3v1 tag, 128 bytes].
// Each frame starts with a 4-byte header that gives its length (from the bit rate, the sample
// rate and the padding bit) and the samples it holds. An encoder that knows the stream's length
// puts a Xing or Info header (or Fraunhofer's VBRI) into the first frame: a frame count and,
// when its flag is set, the byte count of the stream from that first frame to the last (LAME:
// the file's size without the tags at either end).
std::optional<Mp3StreamFacts> ReadMp3Stream(const QString &path)
{
    const QString host = HostPath(path);
    if (host.isEmpty())
        return std::nullopt;
    const QByteArray name = QFile::encodeName(host);
    TagLib::MPEG::File file(name.constData(), true, TagLib::AudioProperties::Average);
    if (!file.isValid())
        return std::nullopt;
    const long first = file.firstFrameOffset();
    if (first < 0)
        return std::nullopt;
    const TagLib::MPEG::Header firstHeader(&file, first, false);
    if (!firstHeader.isValid() || firstHeader.sampleRate() <= 0)
        return std::nullopt;

    Mp3StreamFacts facts;
    const qint64 sampleRate = firstHeader.sampleRate();
    const qint64 end = qint64(file.length()) - (file.hasID3v1Tag() ? 128 : 0);
    facts.streamBytes = std::max<qint64>(end - first, 0);

    const TagLib::MPEG::Properties *stream = file.audioProperties();
    const TagLib::MPEG::XingHeader *header = stream ? stream->xingHeader() : nullptr;
    if (header && header->isValid()) {
        if (header->totalSize() > 0)
            facts.headerBytes = header->totalSize();
        if (header->totalFrames() > 0)
            facts.headerMilliseconds =
                qint64(header->totalFrames()) * firstHeader.samplesPerFrame() * 1000 / sampleRate;
    }

    // The frames one after the other, for as long as each is whole and of the same stream.
    qint64 samples = 0;
    qint64 offset = first;
    while (offset + 4 <= end) {
        const TagLib::MPEG::Header frame(&file, long(offset), false);
        if (!frame.isValid() || frame.sampleRate() != sampleRate || frame.frameLength() <= 0 ||
            offset + frame.frameLength() > end)
            break;
        samples += frame.samplesPerFrame();
        offset += frame.frameLength();
    }
    facts.framesMilliseconds = samples * 1000 / sampleRate;
    return facts;
}
