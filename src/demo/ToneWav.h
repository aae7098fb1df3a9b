#pragma once

#include <QByteArray>
#include <QList>

// Short tunes as 16-bit stereo PCM WAV files in memory: the sound of the demo card's music, made
// here so that the program ships no audio files.
namespace ToneWav {

// A tune of `notes` (MIDI note numbers, 69 is the A at 440 Hz; 0 is a rest), each `noteMs`
// long, with a soft attack and a decay so that the notes are heard one by one.
QByteArray Render(const QList<int> &notes, int noteMs, int sampleRate = 44100);

// A tune of `count` notes from a pentatonic scale, the same for the same `seed`.
QList<int> Melody(quint32 seed, int count);

} // namespace ToneWav
