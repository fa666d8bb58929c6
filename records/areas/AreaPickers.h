// The reference-area pickers the zoning window needs for its 选择 button:
// major areas of one kind (ID_SELECT_DQ), integrated exploration areas
// (ID_SELECT_KC) and national planning areas (ID_SELECT_GH). On OK the
// chosen area's name, key, size and boundary go into the zoning window.
#pragma once

#include <QDialog>
#include <QString>

#include <vector>

class QLineEdit;
class QTableWidget;

namespace records::areas {

class FORMULA_AreaLogic;

// One listed area.
struct PickedArea {
    QString name, type, date, coord, key, area;
};

// The rows of a picker kind: 1 national planning areas, 3 integrated
// exploration areas (dict.sys), 2/4/5 major areas of that type (plan database).
std::vector<PickedArea> pickerRows(int kind);
QString pickerCaption(int kind, bool fromMainMenu = false);

class AreaPicker : public QDialog {
    Q_OBJECT
public:
    AreaPicker(int kind, FORMULA_AreaLogic* zoning, QWidget* parent = nullptr);

    QTableWidget* MEDFLEX() const { return m_grid; }
    QLineEdit* filterBox() const { return m_filter; }
    // OK: checks the selection, fills the zoning window, closes.
    void okClicked();
    void applyFilter(const QString& text);

private:
    int m_kind;
    FORMULA_AreaLogic* m_zoning;
    std::vector<PickedArea> m_rows;
    QTableWidget* m_grid = nullptr;
    QLineEdit* m_filter = nullptr;
};

// The pickers by the names the program uses.
class ID_SELECT_DQ : public AreaPicker {
public:
    ID_SELECT_DQ(int kind, FORMULA_AreaLogic* zoning, QWidget* parent = nullptr)
        : AreaPicker(kind, zoning, parent) {}
};
class ID_SELECT_KC : public AreaPicker {
public:
    ID_SELECT_KC(FORMULA_AreaLogic* zoning, QWidget* parent = nullptr)
        : AreaPicker(3, zoning, parent) {}
};
class ID_SELECT_GH : public AreaPicker {
public:
    ID_SELECT_GH(FORMULA_AreaLogic* zoning, QWidget* parent = nullptr)
        : AreaPicker(1, zoning, parent) {}
};

// Opens the picker of an area kind modally on the zoning window.
void pickArea(int kind, FORMULA_AreaLogic& zoning, QWidget* parent);

// The find dialog over a record list: the chosen position, -1 for none.

} // namespace records::areas
