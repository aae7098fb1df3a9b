#pragma once

#include <QMargins>
#include <QRect>
#include <QSize>

class QWidget;

// Where a main window opens: its wanted size, made smaller where the screen's available area
// (without task bars and docks) is smaller, and centred in that area, so that neither its title
// bar nor its bottom edge lies off the screen. `frame` is the window frame around the client
// area (the title bar on top). Returns the client area's rectangle. The window never gets
// smaller than `minimum`; when even that does not fit, its top left corner stays on the screen.
QRect FitWindow(const QSize &wanted, const QSize &minimum, const QRect &available, const QMargins &frame);

// Sizes and places `window` on the screen it is on (the primary screen before it is shown) by
// FitWindow. Before the window is shown the system has not told its frame; a title bar as high
// as the style's is assumed then, and the frame's corner is placed, so a higher title bar
// only moves the bottom edge.
void PlaceWindow(QWidget &window, const QSize &wanted);
