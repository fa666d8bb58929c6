// 区划选择: the zoning picker of the main window's 选择区划. The chosen
// zoning becomes the current zoning at once.
#pragma once

#include "pickers/PickerDialog.h"

namespace pickers {

class ID_SELECT_FA : public PickerDialog {
    Q_OBJECT
public:
    // Lists the zonings of App().Main_Conn.
    explicit ID_SELECT_FA(QWidget* parent = nullptr);

protected:
    bool take(const common::Pick_Row_Rec& row) override;
};

} // namespace pickers
