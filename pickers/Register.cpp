/*
 * Puts the picker windows into the command registry: SelectItem opens ID_SELECT_FA, and DIC1 and
 * DIC3 open browse-only reference pickers of types 1 and 3.
 */
#include "pickers/Register.h"

#include "common/CommandRegistry.h"
#include "common/AppState.h"
#include "pickers/ID_SELECT_FA.h"
#include "pickers/ReferencePickers.h"

namespace pickers {

void registerWindows() {
    auto& reg = common::CommandRegistry::instance();
    reg.registerWindow(QStringLiteral("SelectItem"),
                       [](QWidget* parent) -> QWidget* { return new ID_SELECT_FA(parent); });
    // The dictionary areas as browse-only lists of the main menu.
    for (int type : {1, 3}) {
        // type is captured by value, so each factory keeps its own area type.
        reg.registerWindow(QStringLiteral("DIC%1").arg(type), [type](QWidget* parent) -> QWidget* {
            auto* dlg = new ReferencePicker(type, true, parent);
            // DIC_Kind goes back to 0 once the browse list is destroyed.
            QObject::connect(dlg, &QObject::destroyed, []() { common::App().DIC_Kind = 0; });
            return dlg;
        });
    }
}

} // namespace pickers
