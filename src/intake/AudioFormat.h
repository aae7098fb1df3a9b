#pragma once

#include <QString>

// What a music file holds, told by its content, not by its name: the phone plays MP3 and AAC;
// every other format here is converted on its way to the phone.
enum class AudioFormat {
    Unknown, // nothing Brindle reads (or the file cannot be read)
    Mp3,
    Aac,  // AAC in an MP4 container
    Alac, // Apple Lossless in an MP4 container
    Flac,
    OggFlac,
    OggVorbis,
    Opus,
    Wav,
    Aiff,
    Wma,
};

struct SniffedFormat
{
    AudioFormat format = AudioFormat::Unknown;
    // The stream is encrypted (a protected MP4 or WMA file): nothing can decode it.
    bool protectedStream = false;
};

// Reads the start of the file at `path` (a program path) with TagLib's content checks and, for
// an MP4 file, its codec. A file whose content matches none gives Unknown. Any thread.
SniffedFormat SniffAudioFormat(const QString &path);

// The format a file of this extension (letter case ignored) should hold; Unknown for an
// extension Brindle does not take. ".m4a" and ".mp4" give Aac, ".ogg" and ".oga" OggVorbis.
AudioFormat FormatOfExtension(const QString &path);

// Whether the phone plays this format.
inline bool PhonePlaysFormat(AudioFormat format)
{
    return format == AudioFormat::Mp3 || format == AudioFormat::Aac;
}

// Whether a conversion of this format to MP3 or AAC loses quality that cannot be had back.
bool IsLossless(AudioFormat format);

// The name of the format for the user ("FLAC Audio"), a message text.
QString FormatName(AudioFormat format);

// Whether the phone plays the file at `path` as it is: its content is MP3 or AAC and its name is
// one the phone takes (".mp3", ".m4a", ".mp4"); an MP3 file named ".ogg" or a WAV file named
// ".m4a" is converted. A file whose content cannot be told (missing, unreadable) is judged by its name alone,
// so that the copy reports what is wrong with it. The answer for a file whose size and time of
// change are unchanged is kept, so that planning a run again reads nothing again. Any thread.
bool PhonePlaysFile(const QString &path);
