#include "pickers/ID_SELECT_FA.h"

#include "common/AppState.h"
#include "pickers/ZoningPickerLogic.h"

namespace pickers {

ID_SELECT_FA::ID_SELECT_FA(QWidget* parent)
    : PickerDialog({QStringLiteral("区划选择"), 14000, 8000, 9000, {QStringLiteral("区域名称")}},
                   zoningColumns(), parent) {
    auto& app = common::App();
    if (app.Main_Conn)
        setRows(loadZoningRows(*app.Main_Conn));
    else
        setRows({});
}

bool ID_SELECT_FA::take(const common::Pick_Row_Rec& row) {
    makeCurrent(zoningChoice(row));
    return true;
}

} // namespace pickers
