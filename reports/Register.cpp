/*
 * Registers the two report windows: TOTAL builds a new statistics dialog on the main connection
 * each time, and BasicInfo goes through openBasicInfo.
 */
#include "reports/Register.h"

#include "common/AppState.h"
#include "common/CommandRegistry.h"
#include "reports/FrmTotal.h"
#include "reports/XM_Info.h"

namespace reports {

void registerWindows() {
    auto& reg = common::CommandRegistry::instance();
    reg.registerWindow(QStringLiteral("TOTAL"), [](QWidget* parent) -> QWidget* {
        return new FrmTotal(common::App().Main_Conn, parent);
    });
    reg.registerWindow(QStringLiteral("BasicInfo"), &openBasicInfo);
}

} // namespace reports
