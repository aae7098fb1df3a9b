#pragma once

#include "platform/Ui.h"

#include <QList>
#include <QStringList>

#include <deque>
#include <utility>

// A scripted stand-in for the person at the screen: answers come from queues filled by the
// test (an empty queue answers No, cancels the text dialog and the list question, and picks
// nothing), and everything shown is recorded.
class FakeUi : public Ui
{
public:
    std::deque<Answer> answers;
    std::deque<std::optional<QString>> texts;
    std::deque<QStringList> files;
    std::deque<QString> folders;
    std::deque<QString> saveFiles;
    // Answers of the questions with a list: true for OK.
    std::deque<bool> listAnswers;

    QStringList questions;
    QStringList warnings;
    // The kind of each box, in the order of `questions` and of `warnings`.
    QList<Kind> questionKinds;
    QList<Kind> warningKinds;
    QStringList textPrompts; // "caption|prompt|initial text"
    // The questions with a list, and their lists, in order.
    QStringList listQuestions;
    QList<QStringList> lists;
    QStringList log;
    int refreshCount = 0;
    struct Progress
    {
        Bar bar;
        int value;
        int maximum;
    };
    QList<Progress> progress;
    QStringList runProgressTexts;
    // The filters the file dialog was opened with, in order.
    QStringList pickFilters;
    // The window around a run, in the order asked for.
    QList<bool> trackListLocks;
    QList<bool> detectionTimer;
    QList<bool> abortAvailable;
    QList<std::pair<Panel, bool>> panels;
    int previewCloses = 0;
    int beeps = 0;

    Answer ask(const QString &text, bool withCancel = false, Kind kind = Kind::Confirmation) override;
    void warn(const QString &text, Kind kind = Kind::Warning) override;
    bool confirmList(const QString &text, const QStringList &items) override;
    std::optional<QString> askText(const QString &caption, const QString &prompt, const QString &initialText) override;
    QStringList pickFiles(const QString &caption, const QString &filter) override;
    QString pickFolder(const QString &caption) override;
    QString pickSaveFile(const QString &caption, const QString &filter) override;
    void addLogLine(const QString &message) override;
    void setProgress(Bar bar, int value, int maximum) override;
    void setRunProgressText(const QString &text) override { runProgressTexts << text; }
    void refreshViews() override;
    void lockTrackList(bool locked) override;
    void setPanelOpen(Panel panel, bool open) override;
    void closePreview() override;
    void setAbortAvailable(bool available) override;
    void setDetectionTimerEnabled(bool enabled) override;
    void beep() override;
};
