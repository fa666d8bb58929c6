// Hangs the pickers onto the main window's commands.
#pragma once

namespace pickers {

void registerWindows();

} // namespace pickers
