// The form of the existing exploration-right window "已设探矿权项目" on the
// record-window frame: the basic page with the right's fields, the area
// frame and the sketch, the coordinate page with the shared longitude/
// latitude grid, the authority tree and the dialogs the logic asks for. All
// behaviour is in Frm_SETTED_PERAMBULATELogic; the form binds widgets to it.
#pragma once

#include "records/exploration/SettedLogic.h"
#include "records/frame/GridSketch.h"
#include "records/frame/OpenOnce.h"
#include "records/frame/RecordWindow.h"

#include <array>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

namespace gridgraph::area {
class AreaFlex;
}

namespace records::exploration {

class Frm_SETTED_PERAMBULATE
    : public common::LogicFirst<Frm_SETTED_PERAMBULATELogic, frame::RecordWindow>,
      public frame::SingleWindow<Frm_SETTED_PERAMBULATE> {
    Q_OBJECT
public:
    explicit Frm_SETTED_PERAMBULATE(QWidget* parent = nullptr);
    ~Frm_SETTED_PERAMBULATE() override;

    Frm_SETTED_PERAMBULATELogic& logic() { return m_logic; }
    QWidget* p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    QLineEdit* ChTXT(int i) const { return m_chTxt[static_cast<size_t>(i)]; }
    QComboBox* ChCBO() const { return m_chCbo; }
    QPushButton* CommandCL() const { return m_cl; }
    QPushButton* CommandXZQ() const { return m_xzq; }
    QPushButton* Command3() const { return m_cmd3; }
    QCheckBox* CheckNote() const { return m_checkNote; }
    QTreeWidget* TreeView1() const { return m_tree; }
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
    void focusFailedBox();

    std::array<QWidget*, Frm_SETTED_PERAMBULATELogic::kBoxes> m_p1{};
    std::array<QLineEdit*, 2> m_chTxt{};
    QComboBox* m_chCbo = nullptr;
    QPushButton* m_cl = nullptr;
    QPushButton* m_xzq = nullptr;
    QPushButton* m_cmd3 = nullptr;
    QCheckBox* m_checkNote = nullptr;
    QTreeWidget* m_tree = nullptr;
    frame::GridSketch* m_sketch = nullptr;
    gridgraph::area::AreaFlex* m_flex = nullptr;
};

// Hangs the window onto the main window's command "TKItem".
void registerSettedWindows();

} // namespace records::exploration
