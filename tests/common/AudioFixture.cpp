#include "AudioFixture.h"

#include "platform/ConsoleProcess.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <cmath>

namespace AudioFixture {

QString BinDir()
{
    const QString fromEnvironment = qEnvironmentVariable("BRINDLE_BIN_DIR");
    // An empty BRINDLE_BIN_DIR counts as unset.
    return fromEnvironment.isEmpty() ? QCoreApplication::applicationDirPath() : fromEnvironment;
}

QString Tool(const QString &name)
{
    // The path is joined without checking that the program exists.
    return QDir(BinDir()).filePath(name);
}

bool WriteWav(const QString &path, double seconds, Sound sound, int channels, int sampleRate)
{
    // Example: 1.0 s at 44100 Hz in 2 channels gives 44100 frames and 44100 × 2 × 2 = 176400 data
    // bytes.
    const qint64 frames = qint64(seconds * sampleRate);
    const quint32 dataBytes = quint32(frames * channels * 2);
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    out.writeRawData("RIFF", 4);
    // RIFF size is everything after this field: the 36 bytes of "WAVE", the fmt chunk and the data
    // header, plus the samples.
    out << quint32(36 + dataBytes);
    out.writeRawData("WAVEfmt ", 8);
    // The fmt chunk is 16 bytes long and has format 1 (PCM), then the byte rate, the block align
    // (bytes per frame) and 16 bits per sample.
    out << quint32(16) << quint16(1) << quint16(channels) << quint32(sampleRate) << quint32(sampleRate * channels * 2)
        << quint16(channels * 2) << quint16(16);
    out.writeRawData("data", 4);
    out << dataBytes;
    // A fixed seed makes the noise, and so every file, identical from run to run.
    QRandomGenerator noise(7);
    for (qint64 i = 0; i < frames; ++i) {
        qint16 sample = 0;
        if (sound == Sound::Tone)
            sample = qint16(12000 * std::sin(2 * M_PI * 440 * double(i) / sampleRate));
        else if (i >= frames / 2)
            sample = qint16(int(noise.bounded(60000)) - 30000);
        // Every channel gets the same sample.
        for (int c = 0; c < channels; ++c)
            out << sample;
    }
    QFile file(path);
    // False when the file cannot be opened or fewer bytes are written than were built.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

bool Run(const QString &program, const QStringList &arguments, QString *error)
{
    ConsoleProcess::Options options;
    options.timeLimit = std::chrono::seconds(60);
    const ConsoleProcess::Result result = ConsoleProcess::Run(program, arguments, options);
    if (!result.ok() && error)
        *error = result.errorText + u' ' + QString::fromUtf8(result.standardError);
    return result.ok();
}

bool MakeMp3(const QString &wav, const QString &mp3, const QStringList &lameOptions, QString *error)
{
    return Run(QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")} + lameOptions + QStringList{wav, mp3},
               error);
}

bool MakeM4a(const QString &wav, const QString &m4a, const QStringList &aacpOptions, QString *error)
{
    // brindle-aacp is taken from BinDir. The options go before the input and output paths.
    return Run(Tool(QStringLiteral("brindle-aacp")), aacpOptions + QStringList{wav, m4a}, error);
}

bool MakeWithFfmpeg(const QString &out, double seconds, const QStringList &options, int channels, int sampleRate,
                    QString *error)
{
    // Example: 2 s at 44100 Hz gives "sine=frequency=440:sample_rate=44100:duration=2" as ffmpeg's
    // lavfi input.
    const QString source = QStringLiteral("sine=frequency=440:sample_rate=%1:duration=%2").arg(sampleRate).arg(seconds);
    // "-v error" keeps ffmpeg quiet unless something fails, and "-y" overwrites an existing
    // output.
    QStringList arguments = {QStringLiteral("-v"),
                             QStringLiteral("error"),
                             QStringLiteral("-y"),
                             QStringLiteral("-f"),
                             QStringLiteral("lavfi"),
                             QStringLiteral("-i"),
                             source,
                             QStringLiteral("-ac"),
                             QString::number(channels)};
    return Run(QStringLiteral("ffmpeg"), arguments + options + QStringList{out}, error);
}

QString WriteScript(const QString &path, const QByteArray &body)
{
    QFile file(path);
    // An empty path means the script could not be created.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write("#!/bin/sh\n" + body);
    file.close();
    // Only the owner may read, write and run the script.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    return path;
}

QByteArray CutShortLame(int keepPercent, const QStringList &lameOptions)
{
    // The options are pasted into the script text unquoted, so an option containing a space splits
    // into two. The loop leaves the last argument, lame's output file, in $last. Example: 10000
    // bytes at keepPercent 50 are truncated to 5000. A failing lame ends the script with lame's
    // own exit code, before any cut.
    const QString body = QStringLiteral("lame %1 \"$@\" || exit $?\n"
                                        "for last; do :; done\n"
                                        "size=$(stat -c %s \"$last\")\n"
                                        "truncate -s $((size * %2 / 100)) \"$last\"\n")
                             .arg(lameOptions.join(u' '))
                             .arg(keepPercent);
    return body.toUtf8();
}

} // namespace AudioFixture
