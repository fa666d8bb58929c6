// Hangs the submission export and import onto the main window's commands
// EXPORT and IMPORT.
#pragma once

namespace reports {

void registerSubmitWindows();

} // namespace reports
