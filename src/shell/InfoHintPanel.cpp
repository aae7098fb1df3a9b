/*
 * Shows a line's text in a framed yellow label once the pointer rests on the list, and hides it
 * again later. pointerMoved remembers the point and starts the show timer. showNow asks textAt_
 * for that point's text, sizes the panel, places it through HintPosition, then swaps to the hide
 * timer. Entering the panel keeps it shown, and leaving the panel or the list starts the hide
 * timer.
 */
#include "shell/InfoHintPanel.h"

#include "shell/HintPlacement.h"

#include <QLabel>
#include <QVBoxLayout>

InfoHintPanel::InfoHintPanel(QWidget *list, QWidget *window)
    : QFrame(window)
    , list_(list)
    , window_(window)
    , label_(new QLabel(this))
    , textAt_([](const QPoint &) { return QString(); })
    , hasLines_([] { return false; })
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(255, 255, 183));
    palette.setColor(QPalette::WindowText, Qt::black);
    setPalette(palette);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->addWidget(label_);
    label_->setTextFormat(Qt::PlainText);
    hide();

    // The defaults are one second to show and four seconds to hide, until setDelays replaces them.
    showTimer_.setInterval(1000);
    hideTimer_.setInterval(4000);
    connect(&showTimer_, &QTimer::timeout, this, &InfoHintPanel::showNow);
    connect(&hideTimer_, &QTimer::timeout, this, &InfoHintPanel::hideNow);
}

void InfoHintPanel::setTextAt(std::function<QString(const QPoint &)> textAt)
{
    textAt_ = std::move(textAt);
}

void InfoHintPanel::setHasLines(std::function<bool()> hasLines)
{
    hasLines_ = std::move(hasLines);
}

void InfoHintPanel::setDelays(int showAfterMs, int hideAfterMs)
{
    showTimer_.setInterval(showAfterMs);
    hideTimer_.setInterval(hideAfterMs);
}

void InfoHintPanel::StartIfIdle(QTimer &timer)
{
    if (!timer.isActive())
        timer.start();
}

void InfoHintPanel::pointerEntered()
{
    StartIfIdle(showTimer_);
}

void InfoHintPanel::pointerMoved(const QPoint &point)
{
    if (!enabled_ || !hasLines_())
        return;
    // A move within the same row of pixels while the show timer runs keeps the old remembered
    // point and leaves the hide timer running.
    if (point.y() == pointer_.y() && showTimer_.isActive())
        return;
    StartIfIdle(showTimer_);
    hideTimer_.stop();
    pointer_ = point;
}

void InfoHintPanel::pointerLeft()
{
    StartIfIdle(hideTimer_);
}

void InfoHintPanel::showNow()
{
    if (!enabled_ || !hasLines_())
        return;
    const QString text = textAt_(pointer_);
    if (text.isEmpty())
        return; // no line there: the timer keeps running
    label_->setText(text);
    adjustSize();
    // The fitted size grows by 3 pixels in width and in height.
    resize(width() + 3, height() + 3);
    // The list's rectangle in window coordinates, to which HintPosition adds the pointer's
    // position in the list.
    const QRect list(list_->mapTo(window_, QPoint(0, 0)), list_->size());
    move(HintPosition(list, pointer_, size(), window_->size()));
    raise();
    show();
    showTimer_.stop();
    hideTimer_.start();
}

void InfoHintPanel::hideNow()
{
    showTimer_.stop();
    hide();
    hideTimer_.stop();
}

void InfoHintPanel::enterEvent(QEnterEvent *event)
{
    QFrame::enterEvent(event);
    show();
    hideTimer_.stop();
}

void InfoHintPanel::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    StartIfIdle(hideTimer_);
}

void InfoHintPanel::mousePressEvent(QMouseEvent *event)
{
    QFrame::mousePressEvent(event);
    // The click reports the remembered pointer in list coordinates, not where the hint itself was
    // clicked.
    emit activated(pointer_);
    hideNow();
}
