#include "ConverterCommands.h"

#include "EncoderTemplates.h"

EncoderCommand LameCommand(const QString &lameSetting, const CommandLine &filledTemplate)
{
    return EncoderCommand::Of(EncoderCommand::Runner::Lame, lameSetting, filledTemplate);
}

EncoderCommand AacdDecodeCommand(const QString &aacdSetting, const QString &path)
{
    return EncoderCommand::Of(EncoderCommand::Runner::Aacp, aacdSetting, AacdDecodeArgs(path));
}

QString AacpCommandLine(const QString &aacpSetting, const QString &filledTemplate)
{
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
    if (!aacpSetting.isEmpty() && !all.isEmpty()) {
        command.program = all.first().value;
        host.removeFirst();
    }
    command.arguments = host;
    return command;
}
