#pragma once

#include <QString>

#include <optional>

namespace TagLib {
class File;
}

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

// What the frames of an MPEG audio stream hold, from their 4-byte headers read one after the other.
struct Mp3FrameWalk
{
    qint64 frames = 0;
    qint64 samples = 0;
    qint64 bytes = 0; // the frames' bytes, headers included
    int sampleRate = 0;
    // The bit rate of every frame, when the walk took the stream for a constant-rate one (below).
    int constantKbps = 0;
    // The play time in milliseconds.
    qint64 milliseconds() const;
    // The average bit rate in kbit/s, rounded; 0 without frames.
    int averageKbps() const;
};

// Walks the frames of `file` from the frame at `first` up to `end` (the offset where the sound
// ends: the file's length without tags at its end), for as long as each frame is whole and of the
// same stream (MPEG version, layer and sample rate). With `assumeConstant`, a stream whose first
// frames and a few frames sampled further on all have one bit rate is taken to be of that rate to
// its end, without reading the rest: its bytes are the stream's bytes and its play time follows
// from them. Any thread may call it; `file` must stay open.
Mp3FrameWalk WalkMp3Frames(TagLib::File &file, qint64 first, qint64 end, bool assumeConstant);

// True when `file` holds free-format MPEG audio (frames that give no bit rate, whose length only
// the distance to the next frame tells) where its first frame would be, from `from` (the end of
// its ID3v2 tag) on.
bool IsFreeFormatMp3(TagLib::File &file, qint64 from);
