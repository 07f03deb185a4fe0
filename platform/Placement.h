// Where a window opens: on its parent's screen, centred there by its frame
// (title bar and borders included), wholly on that one screen, and never with
// its title bar out of reach.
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

// The functions below place a top-level window on the screen it opens on:
// its parent's; for a window without a parent, that of the program's active
// window (the window it was opened from); for the first window, the screen
// under the pointer; else the primary screen. A window's own screen is the
// one that holds the centre of its frame.

// Moves the top-level `window` to `designed`, a position given from the
// top-left corner of its screen, and then just far enough to bring its frame
// onto that screen's available area.
void PlaceOnScreen(QWidget* window, const QPoint& designed);

// Leaves the top-level `window` where it was put, in the desktop's
// coordinates, moved only as far as it must be to bring its frame onto the
// available area of its screen: a window placed beside its parent goes no
// further than that screen's edge.
void KeepOnScreen(QWidget* window);

// Moves the top-level `window` so that its frame is centred in the available
// area of its screen; a resizable window larger than that area
// is first made as small as it must be to fit, so that it never reaches onto
// another screen. Call it from the window's showEvent. The frame's size is
// only known once the window manager has framed the window, so until then
// the client area stands for it and the window is placed once more, once,
// when the frame becomes known, unless the user has moved it in between.
void CentreOnScreen(QWidget* window);

}  // namespace platform
