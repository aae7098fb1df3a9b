#pragma once

#include "TrackRow.h"

#include <QString>

class TrackStore;
class TrackTable;

// Where the artist, title and album of an MP3 row came from.
enum class Mp3TagSource { Id3v2, Id3v1, FileName };

struct Mp3Info
{
    TrackRow row;
    Mp3TagSource source = Mp3TagSource::FileName;
    // Empty when TagLib found an MPEG audio frame in the file; otherwise a text for the user that
    // names the file and says why (no frame found, a free-format stream, the file or its drive
    // cannot be read).
    QString noAudio;
};

// Reads the ID3v2 tag (the whole text of TPE1, TIT2 and TALB, several values joined with "/"),
// else the ID3v1 tag, else the file name, and the MPEG stream's play time, bit rate (the average
// of a VBR stream: from its Xing, Info or VBRI header, else from its frames) and size. `path` is a program path (drive
// form or host path). A file that cannot be read gives its file-name values with zero time and bit rate; this never
// fails. Any thread may call it.
Mp3Info ReadMp3Info(const QString &path);

// Appends one row for the MP3 file `path` to `table` (the tracklist or the media library of
// `store`). Does not look for duplicates.
void AddMp3Track(TrackStore &store, TrackTable &table, const QString &path);
// The same for the add commands, which take only files that hold MPEG audio: a file in which no
// audio frame is found (an empty file, a text file named ".mp3") appends nothing and gives false
// with `error` set to a text that names the file.
bool AddMp3TrackWithAudio(TrackStore &store, TrackTable &table, const QString &path, QString *error);
