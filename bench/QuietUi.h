/*
 * Stands in for the user so that code under benchmark that would prompt or report progress runs
 * unattended, with each override returning at once.
 */
#pragma once

#include "platform/Ui.h"

// A Ui for benchmarks: answers No, cancels every dialog and shows nothing.
class QuietUi : public Ui
{
public:
    Answer ask(const QString &, bool, Kind) override { return Answer::No; }
    void warn(const QString &, Kind) override {}
    // Returns an empty optional rather than an empty string, which is how this Ui cancels the text
    // prompt.
    std::optional<QString> askText(const QString &, const QString &, const QString &) override { return {}; }
    QStringList pickFiles(const QString &, const QString &) override { return {}; }
    QString pickFolder(const QString &) override { return {}; }
    QString pickSaveFile(const QString &, const QString &) override { return {}; }
    void addLogLine(const QString &) override {}
    void setProgress(Bar, int, int) override {}
    void refreshViews() override {}
};
