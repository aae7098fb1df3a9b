#pragma once

#include "platform/Ui.h"

class ViewRefresh;

// The Ui port the window's commands get: questions, choosers, log lines and progress go to the
// dialogs' Ui (real dialogs, or a test's scripted one), and a command's refresh reaches the
// window's views through its one refresh signal. User-interface thread only.
class WindowUi : public Ui
{
public:
    WindowUi(Ui &dialogs, ViewRefresh &views);

    Answer ask(const QString &text, bool withCancel = false, Kind kind = Kind::Confirmation) override;
    void warn(const QString &text, Kind kind = Kind::Warning) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initialText) override;
    QStringList pickFiles(const QString &caption, const QString &filter) override;
    QString pickFolder(const QString &caption) override;
    QString pickSaveFile(const QString &caption, const QString &filter) override;
    QString pickProgram(const QString &caption, const QString &windowsFilter) override;
    void addLogLine(const QString &message) override;
    void setProgress(Bar bar, int value, int maximum) override;
    void refreshViews() override;

private:
    Ui &dialogs_;
    ViewRefresh &views_;
};
