#include "shell/HintPlacement.h"

QPoint HintPosition(const QRect &list, const QPoint &pointer, const QSize &hint, const QSize &window)
{
    const int l = list.left();
    const int t = list.top();
    int left = l + pointer.x() + 10;
    if (left + hint.width() > window.width())
        left = l + pointer.x() - hint.width() - 3;
    int top = t + pointer.y() + 10;
    // 19 pixels are kept free for the bottom edge, once below the hint and once above the edge.
    if (top + 19 + hint.height() > window.height() - 19)
        top = t + pointer.y() - hint.height() - 12;
    return {left, top};
}
