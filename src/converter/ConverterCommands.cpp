/*
 * Builds the EncoderCommand for each converter step. The LAME and AACD starts come from
 * EncoderCommand::Of with a filled CommandLine, while the ffmpeg and AACP starts are put together
 * field by field. The ffmpeg, AACD and AACP starts all use the Aacp runner. In each command,
 * displayText is the text shown for the start, and program plus arguments are what is actually
 * run.
 */
#include "ConverterCommands.h"

#include "EncoderTemplates.h"
#include "platform/DriveTable.h"

EncoderCommand LameCommand(const QString &lameSetting, const CommandLine &filledTemplate)
{
    return EncoderCommand::Of(EncoderCommand::Runner::Lame, lameSetting, filledTemplate);
}

EncoderCommand AacdDecodeCommand(const QString &aacdSetting, const QString &path)
{
    return EncoderCommand::Of(EncoderCommand::Runner::Aacp, aacdSetting, AacdDecodeArgs(path));
}

EncoderCommand FfmpegDecodeCommand(const QString &ffmpeg, const QString &path, int sampleRate)
{
    // The ffmpeg setting is the program as entered. Its arguments are plain strings, and each path
    // in them is already in host form.
    EncoderCommand command;
    command.runner = EncoderCommand::Runner::Aacp;
    command.program = ffmpeg;
    // "file:" keeps a name with a colon from being read as another protocol; "-nostdin" keeps
    // ffmpeg from waiting for keys.
    const QStringList arguments = {QStringLiteral("-nostdin"),  QStringLiteral("-v"),
                                   QStringLiteral("error"),     QStringLiteral("-y"),
                                   QStringLiteral("-i"),        QStringLiteral("file:") + HostPath(path),
                                   QStringLiteral("-vn"),       QStringLiteral("-map_metadata"),
                                   QStringLiteral("-1"),        QStringLiteral("-ac"),
                                   QStringLiteral("2"),         QStringLiteral("-ar"),
                                   QString::number(sampleRate), QStringLiteral("-c:a"),
                                   QStringLiteral("pcm_s16le"), QStringLiteral("-f"),
                                   QStringLiteral("wav"),       HostPath(kWorkWav)};
    command.arguments = arguments;
    // The shown text joins the arguments with single blanks and adds no quotes, so a path with
    // blanks reads ambiguously here while it still stays one argument in `arguments`.
    command.displayText = ffmpeg + u' ' + arguments.join(u' ');
    return command;
}

QString AacpCommandLine(const QString &aacpSetting, const QString &filledTemplate)
{
    // Example: C:\Tools\aacp.exe becomes "C:\Tools\aacp.exe", then a blank and the template. An
    // empty setting gives just a blank followed by the template.
    QString program = aacpSetting;
    if (!program.isEmpty()) {
        if (!program.startsWith(u'"'))
            program.prepend(u'"');
        if (!program.endsWith(u'"'))
            program.append(u'"');
    }
    return program + u' ' + filledTemplate;
}

EncoderCommand AacpCommand(const QString &aacpSetting, const CommandLine &filledTemplate)
{
    // The whole text is one command line: its first argument names the program.
    CommandLine line(AacpCommandLine(aacpSetting, QString()));
    line.append(filledTemplate);

    EncoderCommand command;
    command.runner = EncoderCommand::Runner::Aacp;
    command.displayText = line.text();
    const QList<CommandLine::Argument> all = line.arguments();
    QStringList host = line.hostArguments();
    // An empty setting puts no program argument on the line, so no argument is taken as the
    // program, every host argument is kept, and command.program stays empty.
    if (!aacpSetting.isEmpty() && !all.isEmpty()) {
        // The program is the value of the first argument as CommandLine parsed it from the quoted
        // setting. Its host form is then dropped from the argument list so that it is not passed a
        // second time.
        command.program = all.first().value;
        host.removeFirst();
    }
    command.arguments = host;
    return command;
}
