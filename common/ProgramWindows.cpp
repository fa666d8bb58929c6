/*
 * Holds the one installed program-windows implementation in a plain global pointer and shows the
 * shared not-built message.
 */
#include "common/ProgramWindows.h"

#include "platform/core/Notify.h"

namespace common {

namespace {
ProgramWindows* g_windows = nullptr;
}

ProgramWindows* programWindows() {
    return g_windows;
}

ProgramWindows* setProgramWindows(ProgramWindows* windows) {
    // Returning the previous pointer lets a caller restore it afterwards.
    ProgramWindows* previous = g_windows;
    g_windows = windows;
    return previous;
}

void windowMissing(const QString& caption) {
    platform::core::notify(QStringLiteral("“%1”的窗口尚未建立。").arg(caption), platform::core::Icon::Information,
                           QStringLiteral("提示"));
}

} // namespace common
