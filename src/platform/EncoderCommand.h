#pragma once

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

    // The start of the program a setting names, with the filled argument text.
    static EncoderCommand Of(Runner runner, const QString &setting, const CommandLine &arguments);

    // The host path of the executable, or empty when the setting names none.
    QString executable() const;
};

// Runs the command to its end. A program that cannot be found fails to start with a clear text.
ConsoleProcess::Result RunEncoder(const EncoderCommand &command, const ConsoleProcess::Options &options);
