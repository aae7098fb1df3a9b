/*
 * Builds a complete 16-bit stereo PCM WAV file in memory from a list of MIDI note numbers, and
 * makes seeded note lists to feed it. Render writes the 44-byte header first, then the same number
 * of frames for each note, silent for a rest.
 */
#include "demo/ToneWav.h"

#include <QDataStream>
#include <QIODevice>
#include <QRandomGenerator>

#include <cmath>
#include <numbers>

namespace ToneWav {

namespace {

constexpr int kChannels = 2;
// Peak amplitude is 28% of full 16-bit scale, about 9175; the sample formula divides by 1.25 so
// the two summed sines stay within it.
constexpr double kLevel = 0.28 * 32767;

double Frequency(int note)
{
    // Equal temperament around A: note 69 gives 440 Hz, 81 gives 880 Hz and 60 about 261.6 Hz.
    return 440.0 * std::pow(2.0, (note - 69) / 12.0);
}

} // namespace

QByteArray Render(const QList<int> &notes, int noteMs, int sampleRate)
{
    // Computed in 64 bits so that rate times length cannot overflow an int; 44100 Hz and 250 ms
    // give 11025 frames per note.
    const qint64 noteFrames = qint64(sampleRate) * noteMs / 1000;
    const qint64 frames = noteFrames * notes.size();
    const quint32 dataBytes = quint32(frames * kChannels * 2);

    // RIFF header, "fmt " chunk for 16-bit PCM, "data" chunk; little-endian throughout.
    QByteArray bytes;
    bytes.reserve(44 + qsizetype(dataBytes));
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // The RIFF size counts everything after its own first 8 bytes: the 36 remaining header bytes
    // plus the data.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(kChannels) << quint32(sampleRate) << quint32(sampleRate * kChannels * 2)
        << quint16(kChannels * 2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;

    const double attackFrames = sampleRate * 0.012;
    for (const int note : notes) {
        const double step = 2 * std::numbers::pi * Frequency(note) / sampleRate;
        for (qint64 i = 0; i < noteFrames; ++i) {
            qint16 sample = 0;
            if (note > 0) {
                const double t = double(i);
                // Rises linearly from 0 over 12 ms, then decays to e^-3, about 5%, by the note's
                // end, so every note starts from silence.
                const double envelope = std::min(1.0, t / attackFrames) * std::exp(-3.0 * t / double(noteFrames));
                // A little of the octave above makes it sound less like a test tone.
                const double wave = std::sin(step * t) + 0.25 * std::sin(2 * step * t);
                sample = qint16(kLevel * envelope * wave / 1.25);
            }
            out << sample << sample;
        }
    }
    return bytes;
}

QList<int> Melody(quint32 seed, int count)
{
    static const int kScale[] = {60, 62, 64, 67, 69, 72, 74, 76};
    constexpr int kScaleSize = int(std::size(kScale));
    QRandomGenerator random(seed);
    QList<int> notes;
    int degree = int(random.bounded(kScaleSize));
    for (int i = 0; i < count; ++i) {
        // Mostly steps to a neighbour, now and then a leap: it sounds like a tune.
        const int move = int(random.bounded(5)) - 2;
        // At either end of the scale, the clamp turns an outward move into a repeated note.
        degree = std::clamp(degree + move, 0, kScaleSize - 1);
        notes << kScale[degree];
    }
    return notes;
}

} // namespace ToneWav
