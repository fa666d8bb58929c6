// Start-up of every program of the suite: Chinese whatever the system's
// locale, message boxes for the widget-free libraries, one F1 handler.
#pragma once

namespace platform::ui {

// Call before the QApplication is made: Qt reads the system locale (file
// dialogs' dates, sizes) from the environment once.
void useChineseSystemLocale();

// Call once the QApplication exists: Chinese default locale and Qt's Chinese
// texts, the box presenter of platform/core/Notify.h and the F1 handler with
// the program's default help topic. Safe to call more than once.
void setupApplication(int defaultHelpTopic);

} // namespace platform::ui
