#pragma once

#include <QFrame>
#include <QPoint>
#include <QTimer>

#include <functional>

class QLabel;
class QWidget;

// The info hint: a small light-yellow panel over the window that shows a track's details
// when the pointer rests on its line in the track list. Two timers drive it: one shows the
// hint after the pointer has rested, the other hides it again.
class InfoHintPanel : public QFrame
{
    Q_OBJECT

public:
    // `list` is the track list the hint belongs to; the hint is a child of `window`.
    InfoHintPanel(QWidget *list, QWidget *window);

    // The text of the line at a point of the list; empty when no line is there.
    void setTextAt(std::function<QString(const QPoint &)> textAt);
    void setEnabledHints(bool on) { enabled_ = on; }
    void setDelays(int showAfterMs, int hideAfterMs);
    // Whether the list has lines at all.
    void setHasLines(std::function<bool()> hasLines);

    QPoint rememberedPointer() const { return pointer_; }
    QTimer &showTimer() { return showTimer_; }
    QTimer &hideTimer() { return hideTimer_; }

    // Pointer events of the list.
    void pointerEntered();
    void pointerMoved(const QPoint &point);
    void pointerLeft();
    // What the show timer does: place and show the hint for the remembered point.
    void showNow();

signals:
    // The hint was clicked: the line at the remembered point should become the focused line.
    void activated(const QPoint &point);

protected:
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void hideNow();
    // A started timer that is already running keeps running undisturbed.
    static void StartIfIdle(QTimer &timer);

    QWidget *list_;
    QWidget *window_;
    QLabel *label_;
    QTimer showTimer_;
    QTimer hideTimer_;
    QPoint pointer_;
    bool enabled_ = true;
    std::function<QString(const QPoint &)> textAt_;
    std::function<bool()> hasLines_;
};
