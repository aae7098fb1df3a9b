#pragma once

#include <QString>

#include <atomic>
#include <optional>

// The real programs behind brindle-aacd: faad, and ffprobe/ffmpeg where faad is missing or cannot
// read a file. Each function runs one of them as a child process and stops it when `stop` turns
// true; on failure it returns nothing (or false) and sets `error` to one line for the user.
namespace AacdBackends {

struct AacFacts
{
    double seconds = 0;
    // Empty when the file has no such tag.
    QString artist;
    QString title;
    QString album;
};

std::optional<AacFacts> InfoWithFaad(const QString &faad, const QString &file, const std::atomic<bool> &stop,
                                     QString *error);
// ffprobe reads every kind of audio: a first stream that is not AAC fails, with its codec named.
std::optional<AacFacts> InfoWithFfprobe(const QString &ffprobe, const QString &file, const std::atomic<bool> &stop,
                                        QString *error);

// Decode `file` into the WAV file `wav` (a temporary name the caller owns).
bool DecodeWithFaad(const QString &faad, const QString &file, const QString &wav, const std::atomic<bool> &stop,
                    QString *error);
bool DecodeWithFfmpeg(const QString &ffmpeg, const QString &file, const QString &wav, const std::atomic<bool> &stop,
                      QString *error);

} // namespace AacdBackends
