#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>
#include <QStringList>

#include <array>

class TrackStore;
class TrackTable;

// The phone's iTunesDB: one writer per record, and BuildDatabase, which assembles the file.
//
// Layout (every integer big-endian, every tag stored with its letters reversed):
//   mhbd "dbhm" 104        database header; its total length is the whole file
//   mhsd "dshm" 96 type 1  -> mhlt "tlhm" 92, then per track: mhit "tihm" 244 + string mhods
//   mhsd "dshm" 96 type 3  -> mhlp "plhm" 92, then per playlist: mhyp "pyhm" 108, name mhod,
//                             fixed block (mhod 100 + five mhod 52), per item: mhip "pihm" 76 +
//                             position mhod 44
//   mhsd "dshm" 96 type 2  -> the same mhlp tree again, byte for byte
// A string mhod "dohm" is 40 bytes of header and then the UTF-8 text without terminator.
namespace iTunesDB {

// String mhod types; stored in files, never renumber.
enum StringType : quint32 {
    StringTitle = 1,
    StringLocation = 2,
    StringAlbum = 3,
    StringArtist = 4,
    StringGenre = 5,
};

// Section types; stored in files, never renumber.
enum SectionType : quint32 {
    SectionTracks = 1,
    SectionPlaylists = 2,
    SectionPodcasts = 3,
};

// File kind codes at offset 144 of a track record; stored in files, never renumber.
constexpr quint32 kKindMp3 = 0x000C0000;
constexpr quint32 kKindOther = 0x00330001;

constexpr int kDatabaseHeaderSize = 104;
constexpr int kSectionSize = 96;
constexpr int kListSize = 92;
constexpr int kTrackSize = 244;
constexpr int kStringHeaderSize = 40;
constexpr int kPlaylistSize = 108;
constexpr int kFixedBlockSize = 1048;
constexpr int kItemSize = 76;
constexpr int kPositionSize = 44;

// Each writer returns the record's own bytes, without its children (RecordWriter writes the
// same records into one growing array).
QByteArray MakeDatabaseHeader(quint32 fileLength);
QByteArray MakeSection(quint32 totalLength, quint32 sectionType);
QByteArray MakeTrackList(quint32 trackCount);
QByteArray MakeTrack(quint32 totalLength, quint32 stringCount, quint32 trackId, quint32 kindCode, quint32 databaseIdLow,
                     quint32 sampleRate, quint32 bitRate, quint32 year, quint32 playTimeMs, quint32 fileSize);
// For a location (type 2) the drive letter and colon are dropped and every backslash becomes
// a colon: E:\mobile\a.mp3 is stored as :mobile:a.mp3.
QByteArray MakeString(quint32 stringType, const QString &text);
QByteArray MakePlaylistFixedBlock();
QByteArray MakePlaylistList(quint32 playlistCount);
QByteArray MakePlaylist(quint32 totalLength, quint32 itemCount, bool hidden);
// Draws its two random bytes (offsets 22 and 23, 0 to 254) from the program's generator.
QByteArray MakePlaylistItem(quint32 trackId);
QByteArray MakePosition(quint32 position);

// What BuildDatabase reads: the tracklist rows, the playlist names in list order with slot i
// holding the row numbers of playlist i, the phone's drive letter and the upload folder.
struct BuildInput
{
    const TrackTable *tracks = nullptr;
    QStringList playlistNames;
    const std::array<QStringList, 101> *playlistRows = nullptr;
    QChar phoneDrive;
    QString uploadPath;
};

struct BuildResult
{
    QByteArray bytes;
    QString error; // empty on success; names the row and column, or the playlist and item
    bool ok() const { return error.isEmpty(); }
};

// The values of one track as its record holds them.
struct TrackFields
{
    quint32 playTimeMs = 0;
    quint32 size = 0;
    quint32 bitRate = 0;
};

// Which of a row's values a check reads: all three, or the play time only, for a row whose file
// is still to be converted (the conversion gives it a new Size and BitRate).
enum class FieldScope { All, TimeOnly };

// The field check of the build, one row at a time: whether row `row`'s Time, Size and BitRate
// fit the track record. Fills `fields` (when given) and returns nothing when they do; otherwise
// one text per failing value, naming the row, the column and the value.
QStringList CheckTrackFields(int row, const QString &time, const QString &size, const QString &bitRate,
                             FieldScope scope = FieldScope::All, TrackFields *fields = nullptr);
// Whether item `index` (from 0) of playlist `name` names one of `rowCount` rows; fills `row`.
// Empty when it does, otherwise the text that says it does not.
QString CheckPlaylistItem(const QString &name, qsizetype index, const QString &item, int rowCount, int *row = nullptr);
// Whether the playlist names fit their slots; empty when they do.
QString CheckPlaylistCount(qsizetype names, size_t slotCount);
// The complete bytes of the iTunesDB for `input`. A value that is not a number, or a playlist
// item that names no tracklist row, stops the build with an error and no bytes.
BuildResult BuildDatabase(const BuildInput &input);
// The same for the tracklist and the playlists of `store`.
BuildResult BuildDatabase(const TrackStore &store, QChar phoneDrive, const QString &uploadPath);

// The location written for a track: a path already on the phone's drive as it is, any other
// path re-pointed into the upload folder under its file name.
QString PhoneLocation(const QString &fileName, QChar phoneDrive, const QString &uploadPath);

} // namespace iTunesDB
