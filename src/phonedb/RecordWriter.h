#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <initializer_list>

namespace iTunesDB {

// Writes iTunesDB records one after another at the end of a byte array, every integer
// big-endian, every tag reversed. It keeps its own write position and resizes the array only
// when a record does not fit, so a caller that reserved the room pays no copies; finish() cuts
// the array to what was written. Each method writes one record without its children.
class RecordWriter
{
public:
    explicit RecordWriter(QByteArray &out);
    ~RecordWriter() { finish(); }

    // Bytes written so far (the array's size once finished).
    qsizetype position() const { return used_; }
    // The first byte of a record written earlier, to set a length known only later.
    char *at(qsizetype position) { return out_.data() + position; }
    void finish();

    void databaseHeader(quint32 fileLength);
    void section(quint32 totalLength, quint32 sectionType);
    void trackList(quint32 trackCount);
    void track(quint32 totalLength, quint32 stringCount, quint32 trackId, quint32 kindCode, quint32 databaseIdLow,
               quint32 sampleRate, quint32 bitRate, quint32 year, quint32 playTimeMs, quint32 fileSize);
    // A string mhod. For a location the drive letter and colon are dropped and backslashes
    // become colons.
    void string(quint32 stringType, QStringView text);
    // The location mhod of a file: as string() with PhoneLocation(fileName, ...), without
    // building that text first.
    void location(const QString &fileName, QChar phoneDrive, const QString &uploadPath);
    void playlistList(quint32 playlistCount);
    void playlist(quint32 totalLength, quint32 itemCount, bool hidden);
    void playlistFixedBlock();
    void playlistItem(quint32 trackId, quint8 random1, quint8 random2);
    void position(quint32 position);
    // Appends bytes written earlier in the same array (the second copy of the playlists).
    void copyFrom(qsizetype start, qsizetype length);

    static void Put32(char *at, quint32 value);
    static void Put16(char *at, quint16 value);

private:
    // Room for `size` more bytes; returns where they start, zeroed when `zero`.
    char *take(qsizetype size, bool zero = true);
    char *record(const char (&tag)[5], int headerSize, quint32 totalLength, int size = 0);
    void stringPieces(quint32 stringType, std::initializer_list<QStringView> pieces, bool colons);

    QByteArray &out_;
    qsizetype used_;
};

} // namespace iTunesDB
