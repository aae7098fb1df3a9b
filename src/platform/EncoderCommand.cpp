/*
 * Builds an encoder start from a setting and its argument text, then runs it through
 * ConsoleProcess once the setting resolves to an executable.
 */
#include "EncoderCommand.h"

#include "i18n/MessageTexts.h"
#include "platform/ExecutablePath.h"

EncoderCommand EncoderCommand::Of(Runner runner, const QString &setting, const CommandLine &arguments)
{
    EncoderCommand command;
    command.runner = runner;
    command.program = ExecutablePath::Unquoted(setting);
    command.arguments = arguments.hostArguments();
    // The log shows the setting as written, quotes included, followed by the argument text.
    command.displayText = setting + arguments.text();
    return command;
}

QString EncoderCommand::executable() const
{
    return ExecutablePath::Resolve(program);
}

ConsoleProcess::Result RunEncoder(const EncoderCommand &command, const ConsoleProcess::Options &options)
{
    const QString executable = command.executable();
    // Nothing is started without an executable; the text tells an empty setting apart from a name
    // that was not found.
    if (executable.isEmpty()) {
        ConsoleProcess::Result result;
        result.status = ConsoleProcess::Status::FailedToStart;
        result.errorText =
            command.program.isEmpty() ? Msg(u"encoder_not_set") : MsgWith(u"program_not_found", command.program);
        return result;
    }
    return ConsoleProcess::Run(executable, command.arguments, options);
}
