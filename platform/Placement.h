// Where a window opens: centred on its screen, judged by its frame (title bar
// and borders included), and never with its title bar out of reach.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

namespace platform {

// The top-left corner for a frame of `frame` size centred in `available`. On
// an axis where the frame is larger than the area it starts at the area's
// edge instead, so the title bar and the left border can still be reached.
QPoint CentredFramePosition(const QSize& frame, const QRect& available);

// The top-left corner that brings a frame at `frame` inside `available`:
// unchanged where it fits; moved in by as much as it sticks out; at the area's
// left or top edge where it is larger than the area.
QPoint KeptInside(const QRect& frame, const QRect& available);

// Moves the top-level `window`, placed where its layout puts it, just far
// enough to bring its frame onto the available area of its screen.
void KeepOnScreen(QWidget* window);

// Moves the top-level `window` so that its frame is centred in the available
// area of its screen (the primary screen when it has none yet). Call it from
// the window's showEvent. The frame's size is only known once the window
// manager has framed the window, so until then the client area stands for it
// and the window is placed once more, once, when the frame becomes known,
// unless the user has moved it in between.
void CentreOnScreen(QWidget* window);

}  // namespace platform
