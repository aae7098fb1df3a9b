#pragma once

#include "platform/CommandLine.h"
#include "platform/EncoderCommand.h"

#include <QString>

// The starts of the converter's programs: LAME, AACD decoding and AACP.

// The LAME start for a filled LAME template; the executable is the setting as entered.
EncoderCommand LameCommand(const QString &lameSetting, const CommandLine &filledTemplate);

// The AACD decode start for the source `path` (runs in the AACP runner).
EncoderCommand AacdDecodeCommand(const QString &aacdSetting, const QString &path);

// The ffmpeg start that decodes the source `path` (any format ffmpeg reads) straight into the
// WAV work file: 16-bit, down-mixed to stereo, resampled to `sampleRate` Hz; video and tags are
// left out. Runs in the AACP runner, as the AACD decode does.
EncoderCommand FfmpegDecodeCommand(const QString &ffmpeg, const QString &path, int sampleRate);

// The AACP command line: the setting enclosed in double quotes (a quote added at the start unless
// it begins with one, and at the end unless it ends with one; an empty setting stays empty), one
// blank, then the filled template.
QString AacpCommandLine(const QString &aacpSetting, const QString &filledTemplate);
EncoderCommand AacpCommand(const QString &aacpSetting, const CommandLine &filledTemplate);
