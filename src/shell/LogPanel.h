#pragma once

#include "platform/Ui.h"

#include <QWidget>

class QPlainTextEdit;
class QLabel;
class QProgressBar;
class QPushButton;

// The "Log" panel: the program's one log (MemoLog), the "Copying:" and "Encoding:" bars, the
// overall bar and the "Abort" button. User-interface thread only; workers reach it through
// queued signals.
class LogPanel : public QWidget
{
    Q_OBJECT

public:
    explicit LogPanel(QWidget *parent = nullptr);

    // Appends "(h:nn) message" and scrolls to it.
    void addLogLine(const QString &message);
    void setProgress(Ui::Bar bar, int value, int maximum);
    // The line under the overall bar; hidden while empty.
    void setRunProgressText(const QString &text);
    QString text() const;
    QPushButton *abortButton() const { return abort_; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QProgressBar *bar(Ui::Bar bar) const;
    void showTips();

    QPlainTextEdit *memoLog_;
    QProgressBar *copying_;
    QProgressBar *encoding_;
    QProgressBar *overall_;
    QLabel *runProgress_;
    QPushButton *abort_;
};
