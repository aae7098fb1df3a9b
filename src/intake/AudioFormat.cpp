#include "AudioFormat.h"

#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"
#include "platform/FilePaths.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/mp4atom.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <algorithm>

namespace {

// ASF header objects that mark a protected stream: the Content Encryption Object
// (2211B3FB-BD23-11D2-B4B7-00AA006218D3) and the Extended Content Encryption Object
// (298AE614-2622-4C17-B935-DAE07EE9289C), as their GUIDs are stored (first three fields
// little-endian).
const TagLib::ByteVector kAsfEncryption("\xFB\xB3\x11\x22\x23\xBD\xD2\x11\xB4\xB7\x00\xAA\x00\x62\x18\xD3", 16);
const TagLib::ByteVector kAsfExtendedEncryption("\x14\xE6\x8A\x29\x22\x26\x17\x4C\xB9\x35\xDA\xE0\x7E\xE9\x28\x9C", 16);
// How much of an ASF header is searched for them; the header comes first and is small.
constexpr long kAsfHeaderLimit = 1 << 20;

// An ASF file: its header object (GUID, 64-bit little-endian size, ...) is searched for the
// encryption objects.
bool AsfProtected(TagLib::FileStream &stream)
{
    stream.seek(16);
    const TagLib::ByteVector size = stream.readBlock(8);
    if (size.size() < 8)
        return false;
    const long long headerSize = size.toLongLong(false);
    stream.seek(0);
    const TagLib::ByteVector header = stream.readBlock(ulong(std::clamp<long long>(headerSize, 0, kAsfHeaderLimit)));
    return header.find(kAsfEncryption) >= 0 || header.find(kAsfExtendedEncryption) >= 0;
}

// An MP4 file whose codec TagLib does not know: protected when a sample description of a track
// is encrypted ("enca", or "drms" as older stores wrote it).
bool Mp4Protected(TagLib::MP4::File &file)
{
    TagLib::MP4::Atoms atoms(&file);
    TagLib::MP4::Atom *moov = atoms.find("moov");
    if (!moov)
        return false;
    for (TagLib::MP4::Atom *trak : moov->findall("trak")) {
        const TagLib::MP4::Atom *stsd = trak->find("mdia", "minf", "stbl", "stsd");
        if (!stsd || stsd->length <= 0)
            continue;
        file.seek(stsd->offset);
        const TagLib::ByteVector data = file.readBlock(ulong(std::min<long>(stsd->length, 4096)));
        if (data.find("enca") >= 0 || data.find("drms") >= 0)
            return true;
    }
    return false;
}

SniffedFormat Mp4Format(const QByteArray &name)
{
    SniffedFormat found;
    TagLib::MP4::File file(name.constData(), true, TagLib::AudioProperties::Fast);
    const TagLib::MP4::Properties *properties = file.isValid() ? file.audioProperties() : nullptr;
    const TagLib::MP4::Properties::Codec codec = properties ? properties->codec() : TagLib::MP4::Properties::Unknown;
    if (codec == TagLib::MP4::Properties::AAC)
        found.format = AudioFormat::Aac;
    else if (codec == TagLib::MP4::Properties::ALAC)
        found.format = AudioFormat::Alac;
    else if (file.isValid() && Mp4Protected(file))
        found = {AudioFormat::Aac, true};
    return found;
}

// Whether the file's audio starts with an MPEG audio frame header, at its first byte or right
// after an ID3v2 tag. No other container read here starts so (ADTS AAC has the reserved layer 0),
// so such a file is MP3 without asking the other formats' checks, whose many small seeks would
// otherwise double the cost of adding a folder of MP3 files.
bool StartsWithMpegFrame(TagLib::FileStream &stream)
{
    stream.seek(0);
    TagLib::ByteVector head = stream.readBlock(10);
    if (head.size() == 10 && head.startsWith("ID3")) {
        const long tagSize =
            long(head[6] & 0x7f) << 21 | long(head[7] & 0x7f) << 14 | long(head[8] & 0x7f) << 7 | long(head[9] & 0x7f);
        const bool footer = (uchar(head[5]) & 0x10) != 0;
        stream.seek(10 + tagSize + (footer ? 10 : 0));
        head = stream.readBlock(4);
    }
    stream.seek(0);
    if (head.size() < 4)
        return false;
    const auto byte = [&head](int i) { return uchar(head[i]); };
    const bool sync = byte(0) == 0xFF && (byte(1) & 0xE0) == 0xE0;
    const bool version = (byte(1) & 0x18) != 0x08;    // 01 is reserved
    const bool layer = (byte(1) & 0x06) != 0;         // 00 is reserved (ADTS AAC uses it)
    const bool bitRate = (byte(2) & 0xF0) != 0xF0;    // 1111 is invalid
    const bool sampleRate = (byte(2) & 0x0C) != 0x0C; // 11 is reserved
    return sync && version && layer && bitRate && sampleRate;
}

struct Known
{
    qint64 size = -1;
    QDateTime modified;
    bool plays = false;
};

} // namespace

SniffedFormat SniffAudioFormat(const QString &path)
{
    const QString host = HostPath(path);
    if (host.isEmpty())
        return {};
    const QByteArray name = QFile::encodeName(host);
    TagLib::FileStream stream(name.constData(), true);
    if (!stream.isOpen())
        return {};
    if (StartsWithMpegFrame(stream))
        return {AudioFormat::Mp3, false};
    // The containers with a clear mark come first; an MPEG frame sync can be found by chance in
    // other data, so MP3 is the last guess.
    if (TagLib::ASF::File::isSupported(&stream))
        return {AudioFormat::Wma, AsfProtected(stream)};
    if (TagLib::MP4::File::isSupported(&stream))
        return Mp4Format(name);
    if (TagLib::FLAC::File::isSupported(&stream))
        return {AudioFormat::Flac, false};
    if (TagLib::Ogg::Vorbis::File::isSupported(&stream))
        return {AudioFormat::OggVorbis, false};
    if (TagLib::Ogg::Opus::File::isSupported(&stream))
        return {AudioFormat::Opus, false};
    if (TagLib::Ogg::FLAC::File::isSupported(&stream))
        return {AudioFormat::OggFlac, false};
    if (TagLib::RIFF::WAV::File::isSupported(&stream))
        return {AudioFormat::Wav, false};
    if (TagLib::RIFF::AIFF::File::isSupported(&stream))
        return {AudioFormat::Aiff, false};
    if (TagLib::MPEG::File::isSupported(&stream))
        return {AudioFormat::Mp3, false};
    return {};
}

AudioFormat FormatOfExtension(const QString &path)
{
    static const QHash<QString, AudioFormat> kByExtension = {
        {QStringLiteral(".mp3"), AudioFormat::Mp3},       {QStringLiteral(".m4a"), AudioFormat::Aac},
        {QStringLiteral(".mp4"), AudioFormat::Aac},       {QStringLiteral(".flac"), AudioFormat::Flac},
        {QStringLiteral(".ogg"), AudioFormat::OggVorbis}, {QStringLiteral(".oga"), AudioFormat::OggVorbis},
        {QStringLiteral(".opus"), AudioFormat::Opus},     {QStringLiteral(".wav"), AudioFormat::Wav},
        {QStringLiteral(".aif"), AudioFormat::Aiff},      {QStringLiteral(".aiff"), AudioFormat::Aiff},
        {QStringLiteral(".wma"), AudioFormat::Wma},
    };
    return kByExtension.value(FilePaths::LowerExtension(path), AudioFormat::Unknown);
}

bool IsLossless(AudioFormat format)
{
    switch (format) {
    case AudioFormat::Alac:
    case AudioFormat::Flac:
    case AudioFormat::OggFlac:
    case AudioFormat::Wav:
    case AudioFormat::Aiff:
        return true;
    default:
        return false;
    }
}

QString FormatName(AudioFormat format)
{
    switch (format) {
    case AudioFormat::Mp3:
        return QStringLiteral("MPEG Audio");
    case AudioFormat::Aac:
        return QStringLiteral("AAC Audio");
    case AudioFormat::Alac:
        return Msg(u"format_alac");
    case AudioFormat::Flac:
        return Msg(u"format_flac");
    case AudioFormat::OggFlac:
        return Msg(u"format_ogg_flac");
    case AudioFormat::OggVorbis:
        return Msg(u"format_ogg_vorbis");
    case AudioFormat::Opus:
        return Msg(u"format_opus");
    case AudioFormat::Wav:
        return Msg(u"format_wav");
    case AudioFormat::Aiff:
        return Msg(u"format_aiff");
    case AudioFormat::Wma:
        return Msg(u"format_wma");
    case AudioFormat::Unknown:
        break;
    }
    return {};
}

bool PhonePlaysFile(const QString &path)
{
    static QMutex mutex;
    static QHash<QString, Known> known;

    const AudioFormat named = FormatOfExtension(path);
    const QString host = HostPath(path);
    const QFileInfo info(host);
    if (host.isEmpty() || !info.isFile())
        return named == AudioFormat::Unknown || PhonePlaysFormat(named);
    const qint64 size = info.size();
    const QDateTime modified = info.lastModified();
    {
        const QMutexLocker lock(&mutex);
        const auto it = known.constFind(host);
        if (it != known.cend() && it->size == size && it->modified == modified)
            return it->plays;
    }
    const SniffedFormat content = SniffAudioFormat(path);
    bool plays;
    if (content.format == AudioFormat::Unknown)
        plays = named == AudioFormat::Unknown || PhonePlaysFormat(named);
    else
        plays = !content.protectedStream && PhonePlaysFormat(content.format) && PhonePlaysFormat(named);
    const QMutexLocker lock(&mutex);
    known.insert(host, {size, modified, plays});
    return plays;
}
