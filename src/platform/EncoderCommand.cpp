#include "EncoderCommand.h"

#include "converter/EncoderTemplates.h"
#include "i18n/MessageTexts.h"
#include "platform/ExecutablePath.h"

namespace {

EncoderCommand Make(EncoderCommand::Runner runner, const QString &setting, const CommandLine &arguments)
{
    EncoderCommand command;
    command.runner = runner;
    command.program = ExecutablePath::Unquoted(setting);
    command.arguments = arguments.hostArguments();
    command.displayText = setting + arguments.text();
    return command;
}

} // namespace

QString EncoderCommand::executable() const
{
    return ExecutablePath::Resolve(program);
}

EncoderCommand LameCommand(const QString &lameSetting, const CommandLine &filledTemplate)
{
    return Make(EncoderCommand::Runner::Lame, lameSetting, filledTemplate);
}

EncoderCommand AacdDecodeCommand(const QString &aacdSetting, const QString &path)
{
    return Make(EncoderCommand::Runner::Aacp, aacdSetting, AacdDecodeArgs(path));
}

EncoderCommand AacdInfoCommand(const QString &aacdSetting, const QString &path)
{
    return Make(EncoderCommand::Runner::Aacd, aacdSetting, AacdInfoArgs(path));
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

ConsoleProcess::Result RunEncoder(const EncoderCommand &command, const ConsoleProcess::Options &options)
{
    const QString executable = command.executable();
    if (executable.isEmpty()) {
        ConsoleProcess::Result result;
        result.status = ConsoleProcess::Status::FailedToStart;
        result.errorText =
            command.program.isEmpty() ? Msg(u"encoder_not_set") : MsgWith(u"program_not_found", command.program);
        return result;
    }
    return ConsoleProcess::Run(executable, command.arguments, options);
}
