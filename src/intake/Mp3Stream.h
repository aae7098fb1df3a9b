#pragma once

#include <QString>

#include <optional>

// What an MP3 file's audio stream says about its own length, for telling a whole file from one
// cut short. TagLib takes the play time from a Xing, Info or VBRI header when there is one, so a
// file cut to a few kilobytes still reads as long as the header claims; these facts let a caller
// compare the claim with what the file really holds.
struct Mp3StreamFacts
{
    // The bytes of the stream (from its first frame to the end of the sound, tags at either end
    // left out) that the header claims; -1 without a header or when the header does not say.
    qint64 headerBytes = -1;
    // The bytes the file holds from its first frame to the end of the sound (an ID3v1 tag left out).
    qint64 streamBytes = 0;
    // The play time the header's frame count gives, in milliseconds; -1 when it gives none.
    qint64 headerMilliseconds = -1;
    // The play time of the whole frames found one after the other from the first frame, in
    // milliseconds; a frame cut short at the end does not count.
    qint64 framesMilliseconds = 0;

    // The stream's play time as a reader takes it: the header's when it gives one, else the frames'.
    qint64 playMilliseconds() const { return headerMilliseconds >= 0 ? headerMilliseconds : framesMilliseconds; }
};

// Reads the stream facts of the MP3 file `path` (a program path). Nothing when it cannot be read
// or holds no MPEG audio frame. Any thread may call it.
std::optional<Mp3StreamFacts> ReadMp3Stream(const QString &path);
