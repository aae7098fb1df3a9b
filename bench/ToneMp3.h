#pragma once

#include "platform/ConsoleProcess.h"

#include <QByteArray>
#include <QDataStream>
#include <QFile>
#include <QString>
#include <QStringList>

#include <cmath>
#include <random>

// Writes a mono 16-bit 44.1 kHz WAV file of `seconds` of a sine tone at `frequency` Hz, the input
// the benchmarks give lame. With `noisy`, every other second is loud noise instead, which makes a
// VBR encoder change its rate often.
inline bool WriteToneWav(const QString &path, int seconds, int frequency = 440, bool noisy = false)
{
    const int rate = 44100;
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setByteOrder(QDataStream::LittleEndian);
    const quint32 data = quint32(seconds * rate * 2);
    out.writeRawData("RIFF", 4);
    out << quint32(36 + data);
    out.writeRawData("WAVEfmt ", 8);
    out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2) << quint16(16);
    out.writeRawData("data", 4);
    out << data;
    std::minstd_rand noise(7);
    for (int i = 0; i < seconds * rate; ++i) {
        const bool loud = noisy && (i / rate) % 2 == 1;
        const int sample = loud ? int(noise() % 40001) - 20000 : int(10000 * std::sin(2 * M_PI * frequency * i / rate));
        out << qint16(sample);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Encodes `seconds` of that tone (or tone and noise) with lame and `lameOptions` into `mp3`; the
// WAV file it makes beside it on the way is removed again.
inline bool WriteToneMp3(const QString &mp3, int seconds, int frequency, bool noisy, const QStringList &lameOptions)
{
    const QString wav = mp3 + QStringLiteral(".wav");
    if (!WriteToneWav(wav, seconds, frequency, noisy))
        return false;
    const ConsoleProcess::Result lame = ConsoleProcess::Run(
        QStringLiteral("lame"), QStringList{QStringLiteral("--quiet")} + lameOptions + QStringList{wav, mp3});
    QFile::remove(wav);
    return lame.ok();
}
