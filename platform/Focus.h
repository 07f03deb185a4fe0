// How a control shows that it has the keyboard focus. One rule for the whole
// program, the one Qt's styles follow for the frames they draw: a focused
// control shows its focus once the keyboard is in use in its window (the
// focus moved by Tab, a key a control acted on), so that a window opens
// looking as it was designed until the user reaches for the keyboard; a
// window opened from one the keyboard is in use in shows its focus at once.
#pragma once

class QApplication;
class QColor;
class QPainter;
class QRect;
class QWidget;

namespace platform {

// True when `widget` has the focus and should show it.
bool ShowsFocus(const QWidget* widget);

// `widget` acted on a key: from now on its window shows where the focus is.
void NoteKeyboardUse(QWidget* widget);

// The ring a focused control draws: two pixels wide, inside `rect`, in
// `colour`, which must stand out from what the control is drawn on.
void DrawFocusRing(QPainter& painter, const QRect& rect, const QColor& colour);

// Lets windows opened from a window the keyboard is in use in show their
// focus at once. Call once the application object exists.
void FollowKeyboardUse(QApplication& app);

}  // namespace platform
