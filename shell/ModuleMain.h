// Start-up of the main program: side databases, splash, main window, login.
#pragma once

class QObject;
class QString;
class QTranslator;

namespace shell {

// Runs the start-up in its order; returns with the main window shown and
// the login done (or ends the process). The caller then runs the event loop.
void Main();

// Chinese texts for the buttons and dialogs that Qt itself provides (message
// box buttons, file dialogs): Qt's own translation when installed, else a
// small built-in table for the message box buttons. Called by Main; safe to
// call more than once.
void installChineseTranslations();
// The translator installChineseTranslations uses: Qt's file from the folder,
// or the built-in table when the folder has none.
QTranslator* makeChineseTranslator(const QString& translationsDir, QObject* parent);

// The minimum time the splash stays up, in milliseconds.
inline constexpr int kSplashMinimumMs = 1500;

} // namespace shell
