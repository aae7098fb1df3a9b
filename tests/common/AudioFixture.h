#pragma once

#include <QString>
#include <QStringList>

// Sound files made at test time, so the repository holds no audio: WAV files written sample by
// sample, MP3 files from the real lame, M4A files from our brindle-aacp.
namespace AudioFixture {

enum class Sound {
    Tone,             // a 440 Hz sine
    SilenceThenNoise, // half silence, half loud noise: a VBR encoder spends very different rates
};

// Folder of the programs built with Brindle (BRINDLE_BIN_DIR, else the test program's folder).
QString BinDir();
QString Tool(const QString &name);

// Writes a 16-bit PCM WAV file. False when it cannot be written.
bool WriteWav(const QString &path, double seconds, Sound sound = Sound::Tone, int channels = 2, int sampleRate = 44100);

// Runs a program to its end (UTF-8 locale, 60 s limit); false with `error` set when it fails.
bool Run(const QString &program, const QStringList &arguments, QString *error = nullptr);

// Encodes `wav` to `mp3` with lame and the given options (for example {"-b", "128"}).
bool MakeMp3(const QString &wav, const QString &mp3, const QStringList &lameOptions, QString *error = nullptr);

// Encodes `wav` to `m4a` with brindle-aacp and the given options (for example {"-cbr", "96"}).
bool MakeM4a(const QString &wav, const QString &m4a, const QStringList &aacpOptions, QString *error = nullptr);

// Makes `out` with ffmpeg from `seconds` of a 440 Hz tone in `channels` channels at `sampleRate`;
// `options` go before the output (codec, tags: {"-c:a", "flac", "-metadata", "artist=A"}).
bool MakeWithFfmpeg(const QString &out, double seconds, const QStringList &options, int channels = 2,
                    int sampleRate = 44100, QString *error = nullptr);

// Writes an executable shell script and returns its path.
QString WriteScript(const QString &path, const QByteArray &body);

// The script (for WriteScript) of a stand-in for lame that runs the real lame (with `lameOptions`
// before the arguments it gets, "-t" for a file without Info header) and then cuts the file it
// wrote to `keepPercent` percent of its bytes: an encoder whose output was cut short.
QByteArray CutShortLame(int keepPercent, const QStringList &lameOptions = {});

} // namespace AudioFixture
