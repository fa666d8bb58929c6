// The reference-area pickers of the zoning window's 选择 (ID_SELECT_DQ for
// the major areas of one type, ID_SELECT_KC, ID_SELECT_GH for the dictionary
// areas), and the main menu's browse-only lists of the dictionary areas.
#pragma once

#include "pickers/PickerDialog.h"
#include "pickers/ReferencePickerLogic.h"

#include <optional>

namespace pickers {

class ReferencePicker : public PickerDialog {
    Q_OBJECT
public:
    // Lists the areas of `areaType` from the program's connections; `browse`
    // hides 确 认 and ignores double clicks.
    ReferencePicker(int areaType, bool browse, QWidget* parent = nullptr);

    // The area taken over by 确 认, if any.
    const std::optional<common::ReferenceArea>& chosen() const { return m_chosen; }

protected:
    bool take(const common::Pick_Row_Rec& row) override;
    bool picksOnDoubleClick() const override { return !m_browse; }

private:
    int m_type;
    bool m_browse;
    std::optional<common::ReferenceArea> m_chosen;
};

// The names the program knows them by.
class ID_SELECT_DQ : public ReferencePicker {
    Q_OBJECT
public:
    ID_SELECT_DQ(int areaType, QWidget* parent = nullptr)
        : ReferencePicker(areaType, false, parent) {}
};
class ID_SELECT_KC : public ReferencePicker {
    Q_OBJECT
public:
    explicit ID_SELECT_KC(bool browse, QWidget* parent = nullptr)
        : ReferencePicker(3, browse, parent) {}
};
class ID_SELECT_GH : public ReferencePicker {
    Q_OBJECT
public:
    explicit ID_SELECT_GH(bool browse, QWidget* parent = nullptr)
        : ReferencePicker(1, browse, parent) {}
};

// Shows the picker of an area type modally; the chosen area, or none. A type
// without a list opens nothing.
std::optional<common::ReferenceArea> pickReferenceArea(int areaType, QWidget* parent);

} // namespace pickers
