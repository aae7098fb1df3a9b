/*
 * Serves scripted answers and records every call for tests. Each asking method takes the next
 * answer from its queue through Take, with a fixed default when the queue is empty. The other
 * methods only append to the public lists or counters a test inspects.
 */
#include "FakeUi.h"

namespace {

template <typename T> T Take(std::deque<T> &queue, T whenEmpty)
{
    // An empty queue returns whenEmpty and leaves the queue as it is.
    if (queue.empty())
        return whenEmpty;
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

} // namespace

Ui::Answer FakeUi::ask(const QString &text, bool withCancel, Kind kind)
{
    // Whether Cancel was offered is not recorded, so a test gets Cancel only by queuing it.
    Q_UNUSED(withCancel);
    questions << text;
    questionKinds << kind;
    // No answer queued means No.
    return Take(answers, Answer::No);
}

void FakeUi::warn(const QString &text, Kind kind)
{
    warnings << text;
    warningKinds << kind;
}

bool FakeUi::confirmList(const QString &text, const QStringList &items)
{
    listQuestions << text;
    lists << items;
    return Take(listAnswers, false);
}

std::optional<QString> FakeUi::askText(const QString &caption, const QString &prompt, const QString &initialText)
{
    textPrompts << caption + u'|' + prompt + u'|' + initialText;
    // No text queued means the dialog was cancelled.
    return Take(texts, std::optional<QString>());
}

QStringList FakeUi::pickFiles(const QString &, const QString &filter)
{
    pickFilters << filter;
    return Take(files, QStringList());
}

// The caption is not recorded, and neither is the filter of the save dialog below.
QString FakeUi::pickFolder(const QString &)
{
    return Take(folders, QString());
}

QString FakeUi::pickSaveFile(const QString &, const QString &)
{
    return Take(saveFiles, QString());
}

void FakeUi::addLogLine(const QString &message)
{
    log << message;
}

void FakeUi::setProgress(Bar bar, int value, int maximum)
{
    progress.append({bar, value, maximum});
}

void FakeUi::refreshViews()
{
    ++refreshCount;
}

void FakeUi::lockTrackList(bool locked)
{
    trackListLocks << locked;
}

void FakeUi::setPanelOpen(Panel panel, bool open)
{
    panels.append({panel, open});
}

void FakeUi::closePreview()
{
    ++previewCloses;
}

void FakeUi::setAbortAvailable(bool available)
{
    abortAvailable << available;
}

void FakeUi::setDetectionTimerEnabled(bool enabled)
{
    detectionTimer << enabled;
}

void FakeUi::beep()
{
    ++beeps;
}
