// The zoning-area window "区划区域基本情况": page 基本情况 with the record's
// fields and the area sketch, page 区域坐标 with the coordinate grid.
#pragma once

#include "records/areas/AreaWindow.h"
#include "records/areas/FORMULA_AreaLogic.h"
#include "records/frame/OpenOnce.h"

#include <array>

class QComboBox;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace records::areas {

// Holds its FORMULA_AreaLogic through LogicFirst, with the logic set up before the AreaWindow
// base.
class FORMULA_Area : public common::LogicFirst<FORMULA_AreaLogic, AreaWindow>,
                     public frame::SingleWindow<FORMULA_Area> {
    Q_OBJECT
public:
    explicit FORMULA_Area(QWidget* parent = nullptr);

    FORMULA_AreaLogic& logic() { return m_logic; }
    // Returns a plain QWidget because box i may be a line edit or a plain-text edit; boxText reads
    // either kind.
    QWidget* p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    QLineEdit* ChTXT(int i) const { return m_chTxt[static_cast<size_t>(i)]; }
    QComboBox* ChCBO() const { return m_chCbo; }
    QPushButton* CommandCL(int i) const { return m_cl[static_cast<size_t>(i)]; }
    QPushButton* CommandXZQ(int i) const { return m_xzq[static_cast<size_t>(i)]; }
    QPushButton* Command3() const { return m_cmd3; }
    QListWidget* List1() const { return m_list1; }
    QTreeWidget* TreeView1() const { return m_tree1; }
    QTreeWidget* TreeView3() const { return m_tree3; }
    // Pic2(0) is the basic page and Pic2(1) is the coordinate page.
    QWidget* Pic2(int i) const { return m_pages[static_cast<size_t>(i)]; }

    // The text of box i as the window shows it.
    QString boxText(int i) const;

protected:
    void refreshFields() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* buildBasicPage();
    QWidget* buildCoordPage();
    void showTree(int index);
    void fillTree(QTreeWidget* w, const XzqTree& t);

    // Indexed like the logic's p1DATA strings; makeBoxes creates these widgets.
    std::array<QWidget*, FORMULA_AreaLogic::kBoxes> m_p1{};
    std::array<QLineEdit*, 2> m_chTxt{};
    std::array<QPushButton*, 3> m_cl{};
    std::array<QPushButton*, 2> m_xzq{};
    // The basic page is the coordinate frame used to place the list and the trees.
    std::array<QWidget*, 2> m_pages{};
    QComboBox* m_chCbo = nullptr;
    QPushButton* m_cmd3 = nullptr;
    // The pop-ups are shown and hidden by refreshFields, showTree and eventFilter rather than by a
    // layout.
    QListWidget* m_list1 = nullptr;
    QTreeWidget* m_tree1 = nullptr;
    QTreeWidget* m_tree3 = nullptr;
};

} // namespace records::areas
