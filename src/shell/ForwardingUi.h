#pragma once

#include "platform/Ui.h"

// A Ui that hands every call to another Ui, as a base for one that changes only a few of them
// (the window's, which keeps the dialogs of another and adds the window around a run). The other
// Ui outlives this one.
class ForwardingUi : public Ui
{
public:
    explicit ForwardingUi(Ui &inner)
        : inner_(inner)
    {
    }

    Answer ask(const QString &text, bool withCancel = false, Kind kind = Kind::Confirmation) override
    {
        return inner_.ask(text, withCancel, kind);
    }
    void warn(const QString &text, Kind kind = Kind::Warning) override { inner_.warn(text, kind); }
    bool confirmList(const QString &text, const QStringList &items) override { return inner_.confirmList(text, items); }
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initialText) override
    {
        return inner_.askText(caption, prompt, initialText);
    }
    QStringList pickFiles(const QString &caption, const QString &filter) override
    {
        return inner_.pickFiles(caption, filter);
    }
    QString pickFolder(const QString &caption) override { return inner_.pickFolder(caption); }
    QString pickSaveFile(const QString &caption, const QString &filter) override
    {
        return inner_.pickSaveFile(caption, filter);
    }
    QString pickProgram(const QString &caption, const QString &windowsFilter) override
    {
        return inner_.pickProgram(caption, windowsFilter);
    }
    void addLogLine(const QString &message) override { inner_.addLogLine(message); }
    void setProgress(Bar bar, int value, int maximum) override { inner_.setProgress(bar, value, maximum); }
    void setRunProgressText(const QString &text) override { inner_.setRunProgressText(text); }
    void refreshViews() override { inner_.refreshViews(); }
    void lockTrackList(bool locked) override { inner_.lockTrackList(locked); }
    void setPanelOpen(Panel panel, bool open) override { inner_.setPanelOpen(panel, open); }
    void closePreview() override { inner_.closePreview(); }
    void setAbortAvailable(bool available) override { inner_.setAbortAvailable(available); }
    void setDetectionTimerEnabled(bool enabled) override { inner_.setDetectionTimerEnabled(enabled); }
    void beep() override { inner_.beep(); }

private:
    Ui &inner_;
};
