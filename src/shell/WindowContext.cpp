/*
 * Gate entry and the single refresh for controllers; a refused entry leaves a log line naming the
 * running command.
 */
#include "shell/WindowContext.h"

#include "i18n/MessageTexts.h"
#include "platform/Ui.h"
#include "shell/ViewRefresh.h"

RunGate::Ticket WindowContext::enter(RunGate::Kind kind, const QString &command) const
{
    RunGate::Ticket ticket = gate.enter(kind, command);
    if (!ticket)
        ui.addLogLine(MsgWith(u"run_busy", gate.refusal()));
    return ticket;
}

void WindowContext::RefreshViews() const
{
    views.RefreshViews();
}
