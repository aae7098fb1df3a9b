/*
 * Opens a sound file with the TagLib reader for its sniffed format and reads either a tracklist
 * row or the bare stream facts from it. OpenAs picks the reader class. TagsOf lists the tag blocks
 * to search, and FirstOf takes the first non-blank value across them. ReadOtherFormatRow fills a
 * missing artist or title from the file name. ReadAudioStreamFacts also accepts MP3 but refuses
 * protected streams.
 */
#include "OtherFormatTrack.h"

#include "TagsFromFileName.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"

#include <QFile>
#include <QFileInfo>

#include <taglib/aifffile.h>
#include <taglib/asffile.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/infotag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/oggflacfile.h>
#include <taglib/opusfile.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>

#include <memory>
#include <vector>

namespace {

QString ToQString(const TagLib::String &text)
{
    // toCString(true) gives the text as UTF-8, so fromUtf8 keeps letters beyond Latin-1.
    return QString::fromUtf8(text.toCString(true));
}

std::unique_ptr<TagLib::File> OpenAs(AudioFormat format, const char *name)
{
    using Style = TagLib::AudioProperties::ReadStyle;
    constexpr Style kAverage = TagLib::AudioProperties::Average;
    // Every reader opens with tags read and audio properties at average accuracy. MP3, Unknown and
    // any other format fall to default and give nullptr, which both callers report as a file with
    // no sound.
    switch (format) {
    case AudioFormat::Flac:
        return std::make_unique<TagLib::FLAC::File>(name, true, kAverage);
    case AudioFormat::OggFlac:
        return std::make_unique<TagLib::Ogg::FLAC::File>(name, true, kAverage);
    case AudioFormat::OggVorbis:
        return std::make_unique<TagLib::Ogg::Vorbis::File>(name, true, kAverage);
    case AudioFormat::Opus:
        return std::make_unique<TagLib::Ogg::Opus::File>(name, true, kAverage);
    case AudioFormat::Wav:
        return std::make_unique<TagLib::RIFF::WAV::File>(name, true, kAverage);
    case AudioFormat::Aiff:
        return std::make_unique<TagLib::RIFF::AIFF::File>(name, true, kAverage);
    case AudioFormat::Alac:
    case AudioFormat::Aac:
        // Apple Lossless and AAC both sit in an MP4 container, so one reader serves both.
        return std::make_unique<TagLib::MP4::File>(name, true, kAverage);
    case AudioFormat::Wma:
        return std::make_unique<TagLib::ASF::File>(name, true, kAverage);
    default:
        return nullptr;
    }
}

// The tags of the file in the order they are asked: a WAV file keeps its tags in an ID3v2 chunk
// or in a RIFF INFO list (as most recorders and converters write them), or both.
std::vector<const TagLib::Tag *> TagsOf(TagLib::File &file, AudioFormat format)
{
    std::vector<const TagLib::Tag *> tags;
    if (format == AudioFormat::Wav) {
        // The cast holds because OpenAs made a RIFF::WAV::File for AudioFormat::Wav.
        auto &wav = static_cast<TagLib::RIFF::WAV::File &>(file);
        if (wav.hasID3v2Tag())
            tags.push_back(wav.ID3v2Tag());
        if (wav.hasInfoTag())
            tags.push_back(wav.InfoTag());
    } else if (const TagLib::Tag *tag = file.tag()) {
        // Other formats give their one tag, which may be absent; an empty vector makes every
        // FirstOf blank.
        tags.push_back(tag);
    }
    return tags;
}

// The first value that is not blank among the tags.
template <typename Field> QString FirstOf(const std::vector<const TagLib::Tag *> &tags, Field field)
{
    for (const TagLib::Tag *tag : tags) {
        // Tags are tried in vector order, so for WAV the ID3v2 value wins. An empty ID3v2 artist
        // beside an INFO artist "X" gives "X".
        const QString value = TrimTag(ToQString((tag->*field)()));
        if (!value.isEmpty())
            return value;
    }
    return {};
}

} // namespace

std::optional<TrackRow> ReadOtherFormatRow(const QString &path, AudioFormat format, QString *error)
{
    const QString host = HostPath(path);
    // An empty host path means the file has no place on this computer to open. The error names the
    // program path as given.
    if (host.isEmpty()) {
        *error = MsgWith(u"drive_unavailable", path);
        return std::nullopt;
    }
    // TagLib's constructors take a char path, so the path is turned into the local file-system
    // encoding.
    const QByteArray name = QFile::encodeName(host);
    const std::unique_ptr<TagLib::File> file = OpenAs(format, name.constData());
    // A missing reader, an invalid file and absent properties all end as zero length, so one
    // message covers them.
    const TagLib::AudioProperties *properties = file && file->isValid() ? file->audioProperties() : nullptr;
    const qint64 milliseconds = properties ? properties->lengthInMilliseconds() : 0;
    if (milliseconds <= 0) {
        *error = MsgWith(u"format_no_sound", {path, FormatName(format)});
        return std::nullopt;
    }

    TrackRow row;
    // The host file's size in bytes also feeds the average below. For example, 30 000 000 bytes
    // over 200 000 ms give 30 000 000 × 8 / 200 000 = 1200 kbit/s.
    row.size = QFileInfo(host).size();
    // Whole seconds, truncated: 215 900 ms gives 215.
    row.seconds = milliseconds / 1000;
    row.bitRate = properties->bitrate();
    // An Apple Lossless file's header gives the rate of the uncompressed sound (1411 for CD
    // audio), and some readers give none: the file's own average stands for them.
    if (format == AudioFormat::Alac || row.bitRate <= 0)
        row.bitRate = row.size * 8 / milliseconds;

    const std::vector<const TagLib::Tag *> tags = TagsOf(*file, format);
    row.artist = FirstOf(tags, &TagLib::Tag::artist);
    row.title = FirstOf(tags, &TagLib::Tag::title);
    row.album = FirstOf(tags, &TagLib::Tag::album);
    // fromTags is settled before the file-name fill-ins, so values taken from the name never count
    // as tags.
    row.fromTags = HasAllTags(row);
    if (row.artist.isEmpty() || row.title.isEmpty()) {
        const NameTags names = TagsFromFileName(path, NameVariant::First, NameCut::Extension);
        // This is checked before the fill-ins below, so "Unknown Album" goes only to a file whose
        // tags gave none of the three.
        if (row.artist.isEmpty() && row.title.isEmpty() && row.album.isEmpty())
            row.album = QStringLiteral("Unknown Album");
        if (row.artist.isEmpty())
            row.artist = names.artist;
        if (row.title.isEmpty())
            row.title = names.title;
    }
    return row;
}

std::optional<AudioStreamFacts> ReadAudioStreamFacts(const QString &path)
{
    const SniffedFormat sniffed = SniffAudioFormat(path);
    // A protected stream is refused even in a format TagLib could read, as is content the sniffer
    // cannot name.
    if (sniffed.format == AudioFormat::Unknown || sniffed.protectedStream)
        return std::nullopt;
    const QByteArray name = QFile::encodeName(HostPath(path));
    std::unique_ptr<TagLib::File> file;
    // MP3 is opened here and not in OpenAs, so ReadOtherFormatRow never reads one.
    if (sniffed.format == AudioFormat::Mp3)
        file = std::make_unique<TagLib::MPEG::File>(name.constData(), true, TagLib::AudioProperties::Average);
    else
        file = OpenAs(sniffed.format, name.constData());
    const TagLib::AudioProperties *properties = file && file->isValid() ? file->audioProperties() : nullptr;
    if (!properties || properties->lengthInMilliseconds() <= 0)
        return std::nullopt;
    // The length is read again from the same properties object, so it is the value checked above.
    return AudioStreamFacts{sniffed.format, properties->lengthInMilliseconds(), properties->sampleRate(),
                            properties->channels()};
}
