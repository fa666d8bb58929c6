// Hangs the area windows onto the main window's commands: 区划管理 (NewItem)
// opens the zoning-area window, the three major-area kinds of 数据维护
// (DIC2, DIC4, DIC5) open the major-area window.
#pragma once

namespace records::areas {

void registerWindows();

} // namespace records::areas
