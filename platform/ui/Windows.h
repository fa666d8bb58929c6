// Window placement shared by the dialogs of every program.
#pragma once

class QWidget;

namespace platform::ui {

// Centres a top-level window on its screen; verticalDivisor 3 puts it
// higher, as the splash window sits.
void centreOnScreen(QWidget* w, int verticalDivisor = 2);

} // namespace platform::ui
