// Start-up of the main program: side databases, splash, main window, login.
#pragma once

namespace shell {

// Runs the start-up in its order; returns with the main window shown and
// the login done (or ends the process). The caller then runs the event loop.
void Main();

// The main window's help topic, also F1's default.
inline constexpr int kMainHelpTopic = 1001;

// The minimum time the splash stays up, in milliseconds.
inline constexpr int kSplashMinimumMs = 1500;

} // namespace shell
