#include "Mp3Track.h"

#include "Mp3Stream.h"
#include "TagsFromFileName.h"
#include "i18n/MessageTexts.h"
#include "platform/DriveTable.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QStringDecoder>

#include <taglib/apefooter.h>
#include <taglib/apetag.h>
#include <taglib/id3v1tag.h>
#include <taglib/id3v2header.h>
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

// The ID3v2.3 and 2.4 text frames that TagLib reads as empty because their text is marked UTF-16
// but has no byte-order mark (several taggers write UTF-16LE so): their text decoded as UTF-16LE.
// The tag at the start of the file is read on the first question only.
class BomlessUtf16Frames
{
public:
    explicit BomlessUtf16Frames(TagLib::File &file)
        : file_(file)
    {
    }

    QString text(const char *id)
    {
        if (!read_) {
            read_ = true;
            read();
        }
        return texts_.value(QByteArray(id));
    }

private:
    static quint32 Syncsafe(const char *b)
    {
        return quint32(uchar(b[0]) & 0x7f) << 21 | quint32(uchar(b[1]) & 0x7f) << 14 |
               quint32(uchar(b[2]) & 0x7f) << 7 | quint32(uchar(b[3]) & 0x7f);
    }

    static quint32 BigEndian(const char *b)
    {
        return quint32(uchar(b[0])) << 24 | quint32(uchar(b[1])) << 16 | quint32(uchar(b[2])) << 8 |
               quint32(uchar(b[3]));
    }

    // The values of a UTF-16LE text (NUL-separated, as ID3v2.4 keeps several) joined with "/".
    static QString DecodeUtf16Le(QByteArrayView data)
    {
        QString text;
        text.reserve(data.size() / 2);
        for (qsizetype i = 0; i + 1 < data.size(); i += 2)
            text += QChar(char16_t(uchar(data[i]) | uchar(data[i + 1]) << 8));
        QStringList values = text.split(QChar(0));
        while (!values.isEmpty() && values.last().isEmpty())
            values.removeLast();
        return values.join(u'/');
    }

    void read()
    {
        file_.seek(0);
        const TagLib::ByteVector head = file_.readBlock(10);
        if (head.size() < 10 || !head.startsWith("ID3"))
            return;
        const int version = uchar(head[3]);
        const int flags = uchar(head[5]);
        if (version != 3 && version != 4)
            return;
        const TagLib::ByteVector block = file_.readBlock(Syncsafe(head.data() + 6));
        QByteArray body(block.data(), qsizetype(block.size()));
        if (version == 3 && (flags & 0x80)) // unsynchronised: a 0x00 follows every 0xFF
            body.replace(QByteArray("\xff\x00", 2), QByteArray("\xff", 1));
        qsizetype at = 0;
        if (flags & 0x40) { // an extended header
            if (body.size() < 4)
                return;
            at = version == 3 ? 4 + qsizetype(BigEndian(body.constData())) : qsizetype(Syncsafe(body.constData()));
        }
        while (at + 10 <= body.size() && body.at(at) != 0) {
            const QByteArray id = body.mid(at, 4);
            const qsizetype size =
                qsizetype(version == 3 ? BigEndian(body.constData() + at + 4) : Syncsafe(body.constData() + at + 4));
            const int frameFlags = uchar(body.at(at + 9));
            at += 10;
            if (size < 0 || at + size > body.size())
                return;
            // Compressed, encrypted (2.3: 0x80, 0x40) or unsynchronised (2.4: 0x0C, 0x02) frames are left alone.
            const bool plain = version == 3 ? !(frameFlags & 0xc0) : !(frameFlags & 0x0e);
            const QByteArrayView data(body.constData() + at, size);
            const bool bom = data.size() >= 3 && ((uchar(data[1]) == 0xff && uchar(data[2]) == 0xfe) ||
                                                  (uchar(data[1]) == 0xfe && uchar(data[2]) == 0xff));
            if (plain && id.startsWith('T') && data.size() >= 3 && data[0] == 1 && !bom && !texts_.contains(id))
                texts_.insert(id, DecodeUtf16Le(data.sliced(1)));
            at += size;
        }
    }

    TagLib::File &file_;
    bool read_ = false;
    QHash<QByteArray, QString> texts_;
};

// The whole text of the first frame with this id, its values joined with "/" as ID3v2.3 keeps
// several performers ("AC/DC" stays "AC/DC"); empty when there is none.
QString FrameText(const TagLib::ID3v2::Tag &tag, const char *id, BomlessUtf16Frames &bomless)
{
    const TagLib::ID3v2::FrameList &frames = tag.frameList(id);
    if (frames.isEmpty())
        return {};
    const TagLib::ID3v2::Frame *frame = frames.front();
    QString text;
    if (const auto *textFrame = dynamic_cast<const TagLib::ID3v2::TextIdentificationFrame *>(frame)) {
        QStringList values;
        for (const TagLib::String &value : textFrame->fieldList())
            values << ToQString(value);
        text = values.join(u'/');
    } else {
        text = ToQString(frame->toString());
    }
    // An encoding byte and at least one character's bytes, but no text: a text TagLib could not decode.
    if (text.isEmpty() && frame->size() > 2)
        text = bomless.text(id);
    return text;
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

// Where the sound ends: the file's length without the ID3v1 and APE tags at its end.
qint64 SoundEnd(TagLib::MPEG::File &file)
{
    qint64 end = qint64(file.length());
    if (file.hasID3v1Tag())
        end -= 128;
    if (file.hasAPETag())
        end -= file.APETag()->footer()->completeTagSize();
    return end;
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

    const long first = file.firstFrameOffset();
    if (const TagLib::MPEG::Properties *stream = file.audioProperties(); stream && first >= 0) {
        if (stream->xingHeader()) {
            info.row.seconds = stream->lengthInSeconds();
            info.row.bitRate = StreamBitrate(file, *stream);
        } else {
            // Without a header that counts the frames, the first frame's rate says nothing about a
            // VBR stream: its frames give the play time and the average rate.
            const Mp3FrameWalk walk = WalkMp3Frames(file, first, SoundEnd(file), true);
            info.row.seconds = walk.milliseconds() / 1000;
            info.row.bitRate = walk.averageKbps();
        }
    }
    if (first >= 0)
        info.noAudio.clear();
    else if (IsFreeFormatMp3(file, file.hasID3v2Tag() ? file.ID3v2Tag()->header()->completeTagSize() : 0))
        info.noAudio = MsgWith(u"mp3_free_format", path);

    if (file.hasID3v2Tag()) {
        const TagLib::ID3v2::Tag &tag = *file.ID3v2Tag();
        BomlessUtf16Frames bomless(file);
        const QString artist = TrimTag(FrameText(tag, "TPE1", bomless));
        const QString title = TrimTag(FrameText(tag, "TIT2", bomless));
        if (!artist.isEmpty() || !title.isEmpty()) {
            info.row.artist = artist;
            info.row.title = title;
            info.row.album = TrimTag(FrameText(tag, "TALB", bomless));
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
