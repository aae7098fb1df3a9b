#pragma once

#include "intake/IntakeSettings.h"

#include <QString>

#include <optional>

// The one check of a file an encoder has just written, made before it replaces its source
// ("Convert selected..." with "Replace source files") or takes its name on the card (the update
// run's conversion), so that a file cut short never takes a whole file's place. Any thread may
// call these; the AAC reads block until the decoder's information run ends.

// The play time of `path` (a program path) in milliseconds by the readers the check uses: an
// ".mp3" file's stream (its Xing/Info header's frame count, else its frames), any other file's
// AACD information run. Nothing when the file cannot be read.
std::optional<qint64> ReadPlayMilliseconds(const QString &path, const IntakeSettings &aacInfo);

// The play time of a source in milliseconds: read from its file as above, else from its row's
// Time; nothing when neither gives one.
std::optional<qint64> SourcePlayMilliseconds(const QString &path, const QString &rowTime,
                                             const IntakeSettings &aacInfo);

// Why the new file at `path` (an MP3, or an AAC file when `aac`) is no whole replacement for a
// source of `sourceMilliseconds`, or empty when it is one. It must hold bytes and sound, an MP3
// at least the bytes its Xing/Info header claims, and its play time (the header's or its frames'
// for an MP3, the decoder's for AAC) must lie within max(2 s, 2 %) of the source's when that is
// known. `aacSeconds` (may be null) gets an AAC file's play time in whole seconds.
QString CheckConvertedFile(const QString &path, bool aac, std::optional<qint64> sourceMilliseconds,
                           const IntakeSettings &aacInfo, qint64 *aacSeconds = nullptr);
