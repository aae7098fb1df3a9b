#pragma once

#include "platform/Ui.h"

class LogPanel;
class QWidget;

// The Ui port with real dialogs and the window's log panel.
class QtUi : public Ui
{
public:
    QtUi(QWidget *window, LogPanel *log);

    Answer ask(const QString &text, bool withCancel = false, Kind kind = Kind::Confirmation) override;
    void warn(const QString &text, Kind kind = Kind::Warning) override;
    // The text above a scrolling list of the items, with OK and Cancel.
    bool confirmList(const QString &text, const QStringList &items) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initialText) override;
    QStringList pickFiles(const QString &caption, const QString &filter) override;
    QString pickFolder(const QString &caption) override;
    QString pickSaveFile(const QString &caption, const QString &filter) override;
    QString pickProgram(const QString &caption, const QString &windowsFilter) override;
    void addLogLine(const QString &message) override;
    void setProgress(Bar bar, int value, int maximum) override;
    void setRunProgressText(const QString &text) override;
    void refreshViews() override;

private:
    QWidget *window_;
    LogPanel *log_;
};
