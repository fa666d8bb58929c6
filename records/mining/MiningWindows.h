// The forms of the two mining-right windows, "已设采矿权项目" and
// "拟设采矿权项目", on the record-window frame: the basic page with the
// right's fields, the area frame and the sketch, the coordinate page with
// the grid control, and the dialogs the logic asks for. All behaviour is in
// the logic classes; the forms bind widgets to them.
#pragma once

#include "records/frame/OpenOnce.h"
#include "records/frame/RecordWindow.h"
#include "records/mining/MiningWindowLogic.h"

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace records::mining {

class MiningCoordPage;

// The area sketch of the basic page, drawn from the boundary text.
class MineSketch : public QWidget {
    Q_OBJECT
public:
    MineSketch(MiningCoords& coords, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    MiningCoords& m_coords;
};

class MiningWindow : public frame::RecordWindow {
    Q_OBJECT
public:
    ~MiningWindow() override;

    QWidget* p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    QLineEdit* ChTXT(int i) const { return m_chTxt[static_cast<size_t>(i)]; }
    QComboBox* ChCBO() const { return m_chCbo; }
    QPushButton* CommandCL(int i) const { return m_cl[static_cast<size_t>(i)]; }
    QCheckBox* CheckNote() const { return m_checkNote; }
    QGroupBox* ZFRAME2() const { return m_zframe2; }
    MiningCoordPage* coordPage() const { return m_coordPage; }
    MineSketch* sketch() const { return m_sketch; }

protected:
    // logic: the window's own logic, held before this base.
    MiningWindow(MiningWindowLogic& logic, QWidget* parent);
    // Builds the boxes p1DATA, ChTXT, ChCBO and CommandCL on the page.
    void makeFormBoxes(QWidget* page);
    // The area frame, sketch and check box under the fields; the pages.
    void finishPages(QWidget* basic, QLayout* fields);
    void refreshFields() override;
    void closed() override;

    MiningWindowLogic& m_logic;
    std::vector<QWidget*> m_p1;
    std::array<QLineEdit*, 3> m_chTxt{};
    std::array<QPushButton*, 2> m_cl{};
    QComboBox* m_chCbo = nullptr;
    QCheckBox* m_checkNote = nullptr;
    QGroupBox* m_zframe2 = nullptr;
    MineSketch* m_sketch = nullptr;
    MiningCoordPage* m_coordPage = nullptr;
};

class Frm_SETTED_MINING : public common::LogicFirst<Frm_SETTED_MININGLogic, MiningWindow>,
                          public frame::SingleWindow<Frm_SETTED_MINING> {
    Q_OBJECT
public:
    explicit Frm_SETTED_MINING(QWidget* parent = nullptr);

    Frm_SETTED_MININGLogic& logic() { return m_logic; }
    QTreeWidget* TreeView1() const { return m_tree; }
    QLabel* Label1_12() const { return m_unitCaption; }

protected:
    void refreshFields() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QTreeWidget* m_tree = nullptr;
    QLabel* m_unitCaption = nullptr;
};

class Frm_PLAN_MINING : public common::LogicFirst<Frm_PLAN_MININGLogic, MiningWindow>,
                        public frame::SingleWindow<Frm_PLAN_MINING> {
    Q_OBJECT
public:
    explicit Frm_PLAN_MINING(QWidget* parent = nullptr);

    Frm_PLAN_MININGLogic& logic() { return m_logic; }
    QListWidget* List1() const { return m_list1; }

protected:
    void refreshFields() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QListWidget* m_list1 = nullptr;
};

// Hangs the two windows onto the main window's commands "CKItem" and "NewCItem".
void registerWindows();

} // namespace records::mining
