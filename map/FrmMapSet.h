// 图层显示配置: the layer style dialog. Edits a working copy of the layers;
// "确 定" writes it into the table and ends the dialog accepted, after
// which the map redraws; "取 消" and the close box discard it.
#pragma once

#include "map/LayerStyleLogic.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QComboBox;
class QListWidget;
class QPushButton;

namespace map {

class ColorSwatch;

class FrmMapSet : public QDialog {
    Q_OBJECT
public:
    FrmMapSet(Map_Layer_Table& table, QWidget* parent = nullptr);

    const LayerStyleLogic& logic() const { return m_logic; }

    QListWidget* List1;
    std::array<QPushButton*, 2> Command1{}; // 上, 下
    std::array<QCheckBox*, 3> Check1{};     // 可见, 是否显示标注, 填充色
    std::array<QComboBox*, 2> Combo1{};     // width, label field
    std::array<ColorSwatch*, 2> Picture1{}; // outline, fill
    std::array<QPushButton*, 2> Command2{}; // 确 定, 取 消

private:
    void showLayer(); // the list click
    void moveLayer(bool up);
    void pickColor(int swatch);

    Map_Layer_Table& m_table;
    LayerStyleLogic m_logic;
    bool m_ready = false;
};

} // namespace map
