#include "shell/WindowUi.h"

#include "shell/ViewRefresh.h"

WindowUi::WindowUi(Ui &dialogs, ViewRefresh &views)
    : dialogs_(dialogs)
    , views_(views)
{
}

Ui::Answer WindowUi::ask(const QString &text, bool withCancel, Kind kind)
{
    return dialogs_.ask(text, withCancel, kind);
}

void WindowUi::warn(const QString &text, Kind kind)
{
    dialogs_.warn(text, kind);
}

std::optional<QString> WindowUi::askText(const QString &caption, const QString &prompt, const QString &initialText)
{
    return dialogs_.askText(caption, prompt, initialText);
}

QStringList WindowUi::pickFiles(const QString &caption, const QString &filter)
{
    return dialogs_.pickFiles(caption, filter);
}

QString WindowUi::pickFolder(const QString &caption)
{
    return dialogs_.pickFolder(caption);
}

QString WindowUi::pickSaveFile(const QString &caption, const QString &filter)
{
    return dialogs_.pickSaveFile(caption, filter);
}

QString WindowUi::pickProgram(const QString &caption, const QString &windowsFilter)
{
    return dialogs_.pickProgram(caption, windowsFilter);
}

void WindowUi::addLogLine(const QString &message)
{
    dialogs_.addLogLine(message);
}

void WindowUi::setProgress(Bar bar, int value, int maximum)
{
    dialogs_.setProgress(bar, value, maximum);
}

void WindowUi::refreshViews()
{
    dialogs_.refreshViews();
    views_.RefreshViews();
}
