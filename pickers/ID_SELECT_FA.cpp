/*
 * Builds the zoning picker from a fixed look and the zoning columns, and fills it from the main
 * connection. On OK, the chosen row's zoning becomes current at once, and take() always accepts.
 */
#include "pickers/ID_SELECT_FA.h"

#include "common/AppState.h"
#include "pickers/ZoningPickerLogic.h"

namespace pickers {

namespace {

PickerLook zoningLook() {
    PickerLook look;
    look.caption = QStringLiteral("区划选择");
    look.chooser = {QStringLiteral("区域名称")};
    look.helpTopic = 5341;
    return look;
}

} // namespace

ID_SELECT_FA::ID_SELECT_FA(QWidget* parent) : PickerDialog(zoningLook(), zoningColumns(), parent) {
    auto& app = common::App();
    // Without a main connection the picker still opens, with an empty list and a count of 0.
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
