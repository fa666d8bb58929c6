#include "pickers/Register.h"

#include "common/CommandRegistry.h"
#include "pickers/ID_SELECT_FA.h"

namespace pickers {

void registerWindows() {
    auto& reg = common::CommandRegistry::instance();
    reg.registerWindow(QStringLiteral("SelectItem"),
                       [](QWidget* parent) -> QWidget* { return new ID_SELECT_FA(parent); });
}

} // namespace pickers
