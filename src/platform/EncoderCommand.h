#pragma once

#include "converter/EncoderSettings.h"
#include "platform/CommandLine.h"
#include "platform/ConsoleProcess.h"

#include <QString>
#include <QStringList>

// One start of an encoder program: which runner it belongs to, which executable, and the
// argument text. LAME and AACD are named by their settings and get the argument text; AACP gets
// one command line, its setting in double quotes followed by the argument text.
struct EncoderCommand
{
    // The runner a start belongs to. Starts of one runner never overlap: AACD decoding shares
    // the AACP runner, so a decode and an encode of the same file run one after the other.
    enum class Runner { Lame, Aacd, Aacp };

    Runner runner = Runner::Lame;
    QString program;       // the executable as the setting names it, without enclosing quotes
    QStringList arguments; // what the program gets: drive paths mapped, each tag one argument
    QString displayText;   // the whole command line as it would be typed, for the log

    // The host path of the executable, or empty when the setting names none.
    QString executable() const;
};

// The LAME start for a filled LAME template; the executable is the setting as entered.
EncoderCommand LameCommand(const QString &lameSetting, const CommandLine &filledTemplate);

// The AACD decode start for the source `path` (runs in the AACP runner).
EncoderCommand AacdDecodeCommand(const QString &aacdSetting, const QString &path);

// The AACD information start for `path`.
EncoderCommand AacdInfoCommand(const QString &aacdSetting, const QString &path);

// The AACP command line: the setting enclosed in double quotes (a quote added at the start unless
// it begins with one, and at the end unless it ends with one; an empty setting stays empty), one
// blank, then the filled template.
QString AacpCommandLine(const QString &aacpSetting, const QString &filledTemplate);
EncoderCommand AacpCommand(const QString &aacpSetting, const CommandLine &filledTemplate);

// Runs the command to its end. A program that cannot be found fails to start with a clear text.
ConsoleProcess::Result RunEncoder(const EncoderCommand &command, const ConsoleProcess::Options &options);
