/*
 * Gives each record a standalone builder that runs one RecordWriter call on an empty array and
 * returns those bytes. These are the same bytes that method writes into any array. The file also
 * maps a track's file name to the location it gets on the phone.
 */
#include "iTunesDB.h"

#include "RecordWriter.h"
#include "platform/FilePaths.h"

#include <QRandomGenerator>

namespace iTunesDB {

namespace {

// Runs one writer call on a fresh array and returns the bytes.
template <typename Write> QByteArray Record(Write write)
{
    QByteArray out;
    {
        RecordWriter writer(out);
        write(writer);
    }
    return out;
}

} // namespace

QByteArray MakeDatabaseHeader(quint32 fileLength)
{
    return Record([&](RecordWriter &w) { w.databaseHeader(fileLength); });
}

QByteArray MakeSection(quint32 totalLength, quint32 sectionType)
{
    return Record([&](RecordWriter &w) { w.section(totalLength, sectionType); });
}

QByteArray MakeTrackList(quint32 trackCount)
{
    return Record([&](RecordWriter &w) { w.trackList(trackCount); });
}

QByteArray MakeTrack(quint32 totalLength, quint32 stringCount, quint32 trackId, quint32 kindCode, quint32 databaseIdLow,
                     quint32 sampleRate, quint32 bitRate, quint32 year, quint32 playTimeMs, quint32 fileSize)
{
    return Record([&](RecordWriter &w) {
        w.track(totalLength, stringCount, trackId, kindCode, databaseIdLow, sampleRate, bitRate, year, playTimeMs,
                fileSize);
    });
}

QByteArray MakeString(quint32 stringType, const QString &text)
{
    return Record([&](RecordWriter &w) { w.string(stringType, text); });
}

QByteArray MakePlaylistFixedBlock()
{
    // Built once on the first call and returned by value afterwards; the block takes no inputs, so
    // every call gives the same 1048 bytes.
    static const QByteArray block = Record([](RecordWriter &w) { w.playlistFixedBlock(); });
    return block;
}

QByteArray MakePlaylistList(quint32 playlistCount)
{
    return Record([&](RecordWriter &w) { w.playlistList(playlistCount); });
}

QByteArray MakePlaylist(quint32 totalLength, quint32 itemCount, bool hidden)
{
    return Record([&](RecordWriter &w) { w.playlist(totalLength, itemCount, hidden); });
}

QByteArray MakePlaylistItem(quint32 trackId)
{
    // Both bytes are drawn before the writer runs, each in the range 0 to 254.
    const quint8 first = quint8(QRandomGenerator::global()->bounded(255));
    const quint8 second = quint8(QRandomGenerator::global()->bounded(255));
    return Record([&](RecordWriter &w) { w.playlistItem(trackId, first, second); });
}

QByteArray MakePosition(quint32 position)
{
    return Record([&](RecordWriter &w) { w.position(position); });
}

QString PhoneLocation(const QString &fileName, QChar phoneDrive, const QString &uploadPath)
{
    // A path already on the phone's drive is returned unchanged. Any other path is rebuilt as the
    // drive letter, a colon, the upload path with a trailing backslash, and the file's name.
    if (FilePaths::IsOnDrive(fileName, phoneDrive))
        return fileName;
    return QString(phoneDrive) + u':' + FilePaths::WithTrailingBackslash(uploadPath) +
           FilePaths::FileNamePart(fileName);
}

} // namespace iTunesDB
