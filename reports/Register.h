// Hangs the report windows onto the main window's commands: 区划数据统计
// (TOTAL) opens the statistics window, 附表1 区划基本情况表 (BasicInfo) the
// zoning's basic-information view.
#pragma once

namespace reports {

void registerWindows();

} // namespace reports
