#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where the info hint opens, in window coordinates: right of and below the pointer, or left of
// it near the window's right edge and above it near the bottom edge.
// `list` is the track list's rectangle in the window, `pointer` the pointer in the list.
QPoint HintPosition(const QRect &list, const QPoint &pointer, const QSize &hint, const QSize &window);
