// The form of the planned exploration-right window "拟设探矿权项目" on the
// record-window frame (basic page with the fields, the release plan, the
// sketch and the area frame; coordinate page with the longitude/latitude
// grid), the copy dialog "已设探矿权项目选择", and their registration on the
// main window's menu key "NewTItem". All behaviour is in the logic classes.
#pragma once

#include "records/exploration/PlanCopyLogic.h"
#include "records/exploration/PlanPerambulateLogic.h"
#include "records/frame/GridSketch.h"
#include "records/frame/OpenOnce.h"
#include "records/frame/RecordWindow.h"
#include "records/rights/CopySettedDialog.h"

#include <array>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace gridgraph::area {
class AreaFlex;
} // namespace gridgraph::area

namespace records::exploration {

class Frm_PLAN_PERAMBULATE
    : public common::LogicFirst<Frm_PLAN_PERAMBULATELogic, frame::RecordWindow>,
      public frame::SingleWindow<Frm_PLAN_PERAMBULATE> {
    Q_OBJECT
public:
    explicit Frm_PLAN_PERAMBULATE(QWidget* parent = nullptr);
    ~Frm_PLAN_PERAMBULATE() override;

    Frm_PLAN_PERAMBULATELogic& logic() { return m_logic; }
    QWidget* p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    QLineEdit* ChTXT(int i) const { return m_chTxt[static_cast<size_t>(i)]; }
    QComboBox* ChCBO(int i) const { return m_cbo[static_cast<size_t>(i)]; }
    QPushButton* CommandCL(int i) const { return m_cl[static_cast<size_t>(i)]; }
    QLabel* Label1(int i) const;
    QListWidget* List1() const { return m_list1; }
    QCheckBox* CheckNote() const { return m_checkNote; }
    QGroupBox* ZFRAME2() const { return m_zframe2; }
    gridgraph::area::AreaFlex* Area_Flex() const { return m_flex; }
    frame::GridSketch* sketch() const { return m_sketch; }

protected:
    void refreshFields() override;
    bool commitPendingEdits() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closed() override;

private:
    QWidget* buildBasicPage();
    QWidget* buildCoordPage();

    std::array<QWidget*, Frm_PLAN_PERAMBULATELogic::kBoxes> m_p1{};
    std::array<QLineEdit*, 2> m_chTxt{};
    std::array<QComboBox*, Frm_PLAN_PERAMBULATELogic::kLists> m_cbo{};
    std::array<QPushButton*, 2> m_cl{};
    std::array<QLabel*, 3> m_releaseLabels{}; // Label1(3), Label1(10), Label1(11)
    QLabel* m_remarksLabel = nullptr;         // Label1(7)
    QListWidget* m_list1 = nullptr;
    QCheckBox* m_checkNote = nullptr;
    QGroupBox* m_zframe2 = nullptr;
    frame::GridSketch* m_sketch = nullptr;
    gridgraph::area::AreaFlex* m_flex = nullptr;
};

// The dialog "已设探矿权项目选择".
class ID_SELECT_TK_SETTED : public rights::CopySettedDialog {
    Q_OBJECT
public:
    ID_SELECT_TK_SETTED(platform::db::Connection& conn, const QString& faqUid,
                        QWidget* parent = nullptr);

    ID_SELECT_TK_SETTEDLogic& logic() {
        return static_cast<ID_SELECT_TK_SETTEDLogic&>(copyLogic());
    }
};

// Hangs the window onto the main window's command "NewTItem".
void registerPlanWindows();

} // namespace records::exploration
