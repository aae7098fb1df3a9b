#pragma once

#include "AudioFormat.h"
#include "TrackRow.h"

#include <QString>

#include <optional>

// Reads a row for a file in a format the phone does not play (FLAC, Ogg Vorbis, Opus, WAV, AIFF,
// Apple Lossless, WMA) with TagLib, in the process: artist, title and album from the file's tags,
// the play time and the average bit rate of the whole file (a FLAC of 900 kbit/s gives 900).
// Where the tags lack the artist or the title, the file-name rule of MP3 files fills it in; a file
// without either tag also gets "Unknown Album", as an MP3 file does. `format` is what the file's
// content holds (SniffAudioFormat). Nothing, with `error` set to a text that names the file, when
// TagLib cannot read the file as that format or finds no sound in it. Any thread.
std::optional<TrackRow> ReadOtherFormatRow(const QString &path, AudioFormat format, QString *error);

// The sound of a file in any format TagLib reads, told by its content (SniffAudioFormat).
struct AudioStreamFacts
{
    AudioFormat format = AudioFormat::Unknown;
    qint64 milliseconds = 0;
    int sampleRate = 0; // Hz
    int channels = 0;
};

// Nothing when the content is no format TagLib reads or holds no sound. Any thread.
std::optional<AudioStreamFacts> ReadAudioStreamFacts(const QString &path);
