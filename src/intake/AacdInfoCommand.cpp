/*
 * Builds the AACD information start for one file: " -i " and the whole path between double quotes,
 * handed to EncoderCommand::Of with the Aacd runner.
 */
#include "AacdInfoCommand.h"

CommandLine AacdInfoArgs(const QString &path)
{
    // The path goes in whole, between double quotes.
    CommandLine quoted;
    quoted.append(QStringLiteral("\"")).append(path, CommandLine::Kind::Path).append(QStringLiteral("\""));
    CommandLine line(QStringLiteral(" -i "));
    line.append(quoted);
    return line;
}

EncoderCommand AacdInfoCommand(const QString &aacdSetting, const QString &path)
{
    return EncoderCommand::Of(EncoderCommand::Runner::Aacd, aacdSetting, AacdInfoArgs(path));
}
