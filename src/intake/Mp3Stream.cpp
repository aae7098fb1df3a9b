#include "Mp3Stream.h"

#include "platform/DriveTable.h"

#include <QFile>

#include <taglib/mpegfile.h>
#include <taglib/mpegheader.h>
#include <taglib/mpegproperties.h>
#include <taglib/xingheader.h>

#include <array>
#include <cmath>

namespace {

// One frame header, read from its four bytes (ISO/IEC 11172-3 and 13818-3).
struct FrameHeader
{
    int version = 0; // 3: MPEG-1, 2: MPEG-2, 0: MPEG-2.5
    int layer = 0;   // 1, 2 or 3
    int kbps = 0;    // 0 for a free-format frame
    int sampleRate = 0;
    int length = 0; // bytes, header included; 0 for a free-format frame
    int samples = 0;
    int channelMode = 0;

    bool sameStream(const FrameHeader &other) const
    {
        return version == other.version && layer == other.layer && sampleRate == other.sampleRate;
    }
};

std::optional<FrameHeader> ParseHeader(const unsigned char *b)
{
    if (b[0] != 0xff || (b[1] & 0xe0) != 0xe0)
        return std::nullopt;
    FrameHeader h;
    h.version = (b[1] >> 3) & 3;
    const int layerBits = (b[1] >> 1) & 3;
    const int rateIndex = b[2] >> 4;
    const int sampleIndex = (b[2] >> 2) & 3;
    if (h.version == 1 || layerBits == 0 || rateIndex == 15 || sampleIndex == 3)
        return std::nullopt;
    h.layer = 4 - layerBits;
    const bool mpeg1 = h.version == 3;
    static constexpr std::array<std::array<int, 15>, 3> kMpeg1 = {{
        {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
        {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    }};
    static constexpr std::array<std::array<int, 15>, 2> kMpeg2 = {{
        {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
        {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
    }};
    h.kbps = mpeg1 ? kMpeg1[size_t(h.layer - 1)][size_t(rateIndex)] : kMpeg2[h.layer == 1 ? 0 : 1][size_t(rateIndex)];
    static constexpr std::array<int, 3> kRates = {44100, 48000, 32000};
    h.sampleRate = kRates[size_t(sampleIndex)] >> (mpeg1 ? 0 : h.version == 2 ? 1 : 2);
    const int padding = (b[2] >> 1) & 1;
    h.samples = h.layer == 1 ? 384 : (h.layer == 3 && !mpeg1) ? 576 : 1152;
    if (h.kbps > 0) {
        h.length = h.layer == 1 ? (12 * h.kbps * 1000 / h.sampleRate + padding) * 4
                                : h.samples / 8 * h.kbps * 1000 / h.sampleRate + padding;
    }
    h.channelMode = b[3] >> 6;
    return h;
}

// Reads the file in blocks, so that walking its frames costs a read per block, not per frame.
class BlockReader
{
public:
    explicit BlockReader(TagLib::File &file, unsigned long block = 64 * 1024)
        : file_(file)
        , blockSize_(block)
    {
    }

    // The four bytes at `offset`; false when the file ends before them.
    bool header(qint64 offset, unsigned char out[4])
    {
        if (offset < start_ || offset + 4 > start_ + qint64(block_.size())) {
            file_.seek(long(offset));
            block_ = file_.readBlock(blockSize_);
            start_ = offset;
            if (block_.size() < 4)
                return false;
        }
        const char *data = block_.data() + (offset - start_);
        for (int i = 0; i < 4; ++i)
            out[i] = static_cast<unsigned char>(data[i]);
        return true;
    }

    std::optional<FrameHeader> frame(qint64 offset)
    {
        unsigned char bytes[4];
        return header(offset, bytes) ? ParseHeader(bytes) : std::nullopt;
    }

private:
    TagLib::File &file_;
    const unsigned long blockSize_;
    TagLib::ByteVector block_;
    qint64 start_ = -1;
};

// The offset of the first frame at or after `from` that a second frame of the same stream follows
// right after; -1 when there is none within `window` bytes.
qint64 Resync(BlockReader &reader, qint64 from, qint64 end, qint64 window)
{
    for (qint64 offset = from; offset + 4 <= end && offset < from + window; ++offset) {
        const std::optional<FrameHeader> frame = reader.frame(offset);
        if (!frame || frame->length <= 0)
            continue;
        const std::optional<FrameHeader> next = reader.frame(offset + frame->length);
        if (next && next->sameStream(*frame))
            return offset;
    }
    return -1;
}

} // namespace

qint64 Mp3FrameWalk::milliseconds() const
{
    return sampleRate > 0 ? samples * 1000 / sampleRate : 0;
}

int Mp3FrameWalk::averageKbps() const
{
    if (constantKbps > 0)
        return constantKbps;
    const qint64 ms = milliseconds();
    return ms > 0 ? int((bytes * 8 + ms / 2) / ms) : 0;
}

Mp3FrameWalk WalkMp3Frames(TagLib::File &file, qint64 first, qint64 end, bool assumeConstant)
{
    // A stream whose first frames agree is sampled at a few places further on before it is taken
    // for a constant-rate one: a VBR encoder spends one rate on a quiet start as well. The places
    // are spread unevenly (steps of the golden ratio), so that music that repeats at a regular
    // distance cannot put every place into its quiet parts.
    constexpr int kFirstFrames = 16;
    constexpr int kSamplePlaces = 8;
    constexpr int kFramesPerPlace = 3;
    constexpr double kGoldenStep = 0.6180339887498949;

    Mp3FrameWalk walk;
    BlockReader reader(file);
    const std::optional<FrameHeader> start = reader.frame(first);
    if (!start || start->length <= 0)
        return walk;
    walk.sampleRate = start->sampleRate;
    bool oneRate = true;
    qint64 offset = first;
    while (offset + 4 <= end) {
        const std::optional<FrameHeader> frame = reader.frame(offset);
        if (!frame || !frame->sameStream(*start) || frame->length <= 0 || offset + frame->length > end)
            break;
        oneRate = oneRate && frame->kbps == start->kbps;
        ++walk.frames;
        walk.samples += frame->samples;
        walk.bytes += frame->length;
        offset += frame->length;
        if (assumeConstant && walk.frames == kFirstFrames && oneRate)
            break;
    }
    if (!assumeConstant || walk.frames < kFirstFrames || !oneRate || offset + 4 > end)
        return walk;

    // Frames further on, each place found again by its frame sync.
    const qint64 window = 2 * 2881 + 8; // two of the longest frames
    BlockReader probe(file, 8 * 1024);
    for (int place = 1; place <= kSamplePlaces && oneRate; ++place) {
        const double fraction = std::fmod(place * kGoldenStep, 1.0);
        qint64 at = Resync(probe, offset + qint64(double(end - offset) * fraction), end, window);
        for (int i = 0; at >= 0 && i < kFramesPerPlace && oneRate; ++i) {
            const std::optional<FrameHeader> frame = probe.frame(at);
            if (!frame || !frame->sameStream(*start) || frame->length <= 0)
                break;
            oneRate = frame->kbps == start->kbps;
            at += frame->length;
        }
    }
    if (!oneRate)
        return WalkMp3Frames(file, first, end, false);

    // The stream's bytes hold frames of this rate to the end.
    walk.constantKbps = start->kbps;
    walk.bytes = end - first;
    walk.samples = walk.bytes * 8 * walk.sampleRate / (qint64(start->kbps) * 1000);
    walk.frames = walk.samples / start->samples;
    return walk;
}

bool IsFreeFormatMp3(TagLib::File &file, qint64 from)
{
    // A free-format frame of MPEG-2.5 at 8 kHz and 640 kbit/s (the highest LAME writes) is 5 761 bytes.
    constexpr qint64 kLongestFrame = 5761;
    constexpr qint64 kSearch = 64 * 1024;
    BlockReader reader(file);
    const qint64 end = std::min<qint64>(qint64(file.length()), from + kSearch);
    for (qint64 offset = from; offset + 4 <= end; ++offset) {
        const std::optional<FrameHeader> frame = reader.frame(offset);
        if (!frame || frame->kbps != 0)
            continue;
        // The next frame of the same free-format stream: the same header but for the padding bit.
        for (qint64 next = offset + 24; next + 4 <= end && next <= offset + kLongestFrame + 1; ++next) {
            const std::optional<FrameHeader> following = reader.frame(next);
            if (following && following->kbps == 0 && following->sameStream(*frame) &&
                following->channelMode == frame->channelMode)
                return true;
        }
    }
    return false;
}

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
    facts.framesMilliseconds = WalkMp3Frames(file, first, end, false).milliseconds();
    return facts;
}
