// 图层筛选条件设置: the attribute filter of one right layer. Per filter
// field the user ticks the values that may pass; "确 定" stores the fields
// in the layer and ends the dialog accepted (the caller redraws the map),
// "放 弃" and the close box leave the layer as it was.
#pragma once

#include "map/LayerFilterLogic.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

namespace map {

class FrmMapLimitSet : public QDialog {
    Q_OBJECT
public:
    // `layer`: the index of the layer whose filter is edited.
    FrmMapLimitSet(Map_Layer_Table& table, int layer, QWidget* parent = nullptr);

    const LayerFilterLogic& logic() const { return m_logic; }

    std::array<QCheckBox*, kFilterRows> Check1{};
    std::array<QLineEdit*, kFilterRows> ComTxt{};
    std::array<QToolButton*, kFilterRows> ComCom{};
    std::array<QListWidget*, kFilterRows> ComLst{};
    std::array<QLabel*, 2> Label2{};
    std::array<QPushButton*, 2> Command1{}; // 确 定, 放 弃

protected:
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Fill_Filter_Rows();
    void centreOnScreen();
    void Hide_Value_Lists();
    void showLists();
    void ComLst_Click(int row, QListWidgetItem* item);

    Map_Layer_Table& m_table;
    int m_layer;
    LayerFilterLogic m_logic;
    bool m_ready = false;
};

} // namespace map
