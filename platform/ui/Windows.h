// Window placement and keys shared by the dialogs of every program.
#pragma once

class QWidget;

namespace platform::ui {

// Centres a top-level window on its screen; verticalDivisor 3 puts it
// higher, as the splash window sits.
void centreOnScreen(QWidget* w, int verticalDivisor = 2);

// Enter and Esc in a window whose fields are walked with Tab: Enter on a
// button presses it, Enter in any other field moves on as Tab does (a list
// or table keeps it for its rows, a box of several lines for its text), and
// Esc closes the window (its work-area frame when it sits in one).
void useWindowKeys(QWidget* window);

} // namespace platform::ui
