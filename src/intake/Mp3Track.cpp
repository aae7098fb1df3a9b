#include "Mp3Track.h"

#include "TagsFromFileName.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <taglib/id3v1tag.h>
#include <taglib/id3v2tag.h>
#include <taglib/mpegfile.h>
#include <taglib/mpegheader.h>
#include <taglib/mpegproperties.h>
#include <taglib/textidentificationframe.h>

#include <mutex>

namespace {

QString ToQString(const TagLib::String &text)
{
    return QString::fromStdWString(text.toWString());
}

// Text that a tag declares as Latin-1 but that is valid UTF-8 (as many taggers write it) is read
// as UTF-8; anything else stays Latin-1. Cuts at the first NUL, as ID3v1 fields are padded with it.
TagLib::String Utf8OrLatin1(const TagLib::ByteVector &data)
{
    const int nul = data.find('\0');
    const TagLib::ByteVector text = nul < 0 ? data : data.mid(0, uint(nul));
    bool ascii = true;
    for (const char ch : text) {
        if (static_cast<unsigned char>(ch) >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (!ascii) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString decoded = decoder.decode(QByteArrayView(text.data(), qsizetype(text.size())));
        if (!decoder.hasError())
            return TagLib::String(decoded.toStdWString());
    }
    return TagLib::String(text, TagLib::String::Latin1);
}

class Id3v2Latin1 : public TagLib::ID3v2::Latin1StringHandler
{
public:
    TagLib::String parse(const TagLib::ByteVector &data) const override { return Utf8OrLatin1(data); }
};

class Id3v1Text : public TagLib::ID3v1::StringHandler
{
public:
    TagLib::String parse(const TagLib::ByteVector &data) const override { return Utf8OrLatin1(data); }
};

void InstallStringHandlers()
{
    static std::once_flag once;
    std::call_once(once, [] {
        static const Id3v2Latin1 id3v2;
        static const Id3v1Text id3v1;
        TagLib::ID3v2::Tag::setLatin1StringHandler(&id3v2);
        TagLib::ID3v1::Tag::setStringHandler(&id3v1);
    });
}

// The text of the first frame with this id; empty when there is none.
QString FrameText(const TagLib::ID3v2::Tag &tag, const char *id)
{
    const TagLib::ID3v2::FrameList &frames = tag.frameList(id);
    return frames.isEmpty() ? QString() : ToQString(frames.front()->toString());
}

// The first lead performer: the first value of TPE1, cut at the first "/" (ID3v2.3 separates
// several performers with it; ID3v2.4 keeps them as separate values).
QString FirstPerformer(const TagLib::ID3v2::Tag &tag)
{
    const TagLib::ID3v2::FrameList &frames = tag.frameList("TPE1");
    if (frames.isEmpty())
        return {};
    QString text;
    const auto *textFrame = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(frames.front());
    if (textFrame) {
        const TagLib::StringList values = textFrame->fieldList();
        text = values.isEmpty() ? QString() : ToQString(values.front());
    } else {
        text = ToQString(frames.front()->toString());
    }
    return text.section(u'/', 0, 0);
}

// The stream's bit rate. TagLib averages over the whole stream when it finds a Xing, Info or VBRI
// header. An "Info" header marks a constant-rate stream, whose rate is exact in every frame
// header; its average would come out a little high for short files (130 for a 1.5 s file at 128)
// and make them look too fast for the phone.
int StreamBitrate(TagLib::MPEG::File &file, const TagLib::MPEG::Properties &stream)
{
    if (!stream.xingHeader())
        return stream.bitrate();
    const long first = file.firstFrameOffset();
    if (first < 0)
        return stream.bitrate();
    // The header follows the frame header and the side information: at most 4 + 32 bytes in.
    file.seek(first);
    const TagLib::ByteVector start = file.readBlock(4 + 32 + 4);
    const int info = start.find("Info");
    if (info < 4)
        return stream.bitrate();
    const TagLib::MPEG::Header header(&file, first, false);
    return header.isValid() ? header.bitrate() : stream.bitrate();
}

void UseFileName(Mp3Info &info, const QString &path)
{
    const NameTags names = TagsFromFileName(path, NameVariant::First);
    info.row.artist = names.artist;
    info.row.title = names.title;
    info.row.album = QStringLiteral("Unknown Album");
    info.source = Mp3TagSource::FileName;
    info.row.fromTags = false;
}

} // namespace

Mp3Info ReadMp3Info(const QString &path)
{
    InstallStringHandlers();
    Mp3Info info;
    UseFileName(info, path);

    const QString host = HostPath(path);
    if (host.isEmpty()) {
        info.noAudio = MsgWith(u"drive_unavailable", path);
        return info;
    }
    info.row.size = QFileInfo(host).size();

    QFile readable(host);
    if (!readable.open(QIODevice::ReadOnly)) {
        info.noAudio = MsgWith(u"cannot_open", {path, readable.errorString()});
        return info;
    }
    readable.close();
    info.noAudio = MsgWith(u"mp3_no_audio", path);

    const QByteArray name = QFile::encodeName(host);
    TagLib::MPEG::File file(name.constData(), true, TagLib::AudioProperties::Average);
    if (!file.isValid())
        return info;

    if (const TagLib::MPEG::Properties *stream = file.audioProperties()) {
        info.row.seconds = stream->lengthInSeconds();
        info.row.bitRate = StreamBitrate(file, *stream);
    }
    if (file.firstFrameOffset() >= 0)
        info.noAudio.clear();

    if (file.hasID3v2Tag()) {
        const TagLib::ID3v2::Tag &tag = *file.ID3v2Tag();
        const QString artist = TrimTag(FirstPerformer(tag));
        const QString title = TrimTag(FrameText(tag, "TIT2"));
        if (!artist.isEmpty() || !title.isEmpty()) {
            info.row.artist = artist;
            info.row.title = title;
            info.row.album = TrimTag(FrameText(tag, "TALB"));
            info.source = Mp3TagSource::Id3v2;
            info.row.fromTags = HasAllTags(info.row);
            return info;
        }
    }
    if (file.hasID3v1Tag()) {
        const TagLib::ID3v1::Tag &tag = *file.ID3v1Tag();
        const QString artist = TrimTag(ToQString(tag.artist()));
        const QString title = TrimTag(ToQString(tag.title()));
        if (!artist.isEmpty() || !title.isEmpty()) {
            info.row.artist = artist;
            info.row.title = title;
            info.row.album = TrimTag(ToQString(tag.album()));
            info.source = Mp3TagSource::Id3v1;
            info.row.fromTags = HasAllTags(info.row);
        }
    }
    return info;
}

void AddMp3Track(TrackStore &store, TrackTable &table, const QString &path)
{
    AppendTrackRow(store, table, path, ReadMp3Info(path).row);
}

bool AddMp3TrackWithAudio(TrackStore &store, TrackTable &table, const QString &path, QString *error)
{
    const Mp3Info info = ReadMp3Info(path);
    if (!info.noAudio.isEmpty()) {
        if (error)
            *error = info.noAudio;
        return false;
    }
    AppendTrackRow(store, table, path, info.row);
    return true;
}
