#include "shell/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

QRect FitWindow(const QSize &wanted, const QSize &minimum, const QRect &available, const QMargins &frame)
{
    const QSize frameSize(frame.left() + frame.right(), frame.top() + frame.bottom());
    const QSize room = available.size() - frameSize;
    const QSize size = wanted.boundedTo(room).expandedTo(minimum);
    // Centred, then moved so that the frame's top left corner is on the screen, which wins over
    // the bottom right one when the window cannot fit.
    int left = available.left() + (available.width() - size.width() - frameSize.width()) / 2;
    int top = available.top() + (available.height() - size.height() - frameSize.height()) / 2;
    left = std::max(left, available.left());
    top = std::max(top, available.top());
    return {QPoint(left + frame.left(), top + frame.top()), size};
}

void PlaceWindow(QWidget &window, const QSize &wanted)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen) {
        window.resize(wanted);
        return;
    }
    QMargins frame;
    if (window.isVisible()) {
        const QRect outer = window.frameGeometry();
        const QRect inner = window.geometry();
        frame = QMargins(inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
                         outer.bottom() - inner.bottom());
    } else {
        const int titleBar = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
        frame = QMargins(1, titleBar + 4, 1, 1);
    }
    const QRect client = FitWindow(wanted, window.minimumSizeHint(), screen->availableGeometry(), frame);
    // The position goes to the frame, so a title bar higher than assumed grows downwards.
    window.resize(client.size());
    window.move(client.topLeft() - QPoint(frame.left(), frame.top()));
}
