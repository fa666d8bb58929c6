// The mineral dialog of a right: ten rows of up to seven boxes, the popup
// buttons and lists that follow the active row, the mineral tree. One form
// for the family; FrmKszlCK1, FrmKszlCK2, FrmKszl and FrmKszl2 choose the
// logic and the layout. After exec(), logic().handBack() says what was saved.
#pragma once

#include "records/minerals/MineralDialogLogic.h"

#include <QDialog>

#include <array>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace records::minerals {

class MineralDialog : public QDialog {
    Q_OBJECT
public:
    // Positions in twips. A column whose table lacks it is not built.
    struct Layout {
        struct Box {
            int left = 0, width = 0;
        };
        struct At {
            int left = 0, top = 0;
        };
        std::array<Box, MineralDialogLogic::kCols> cols{}; // in Col order
        At seqHead{600, 1320}, codeHead{1770, 1320}, typeHead{3720, 1320};
        At metalHead, oreHead, reserveHead;
        int frameTop = 1020, frameWidth = 9495, frameHeight = 3315; // left 360
        int width = 10230, height = 5325;
        std::array<int, 3> buttonLefts{6030, 7260, 8490};
    };
    MineralDialog(std::unique_ptr<MineralDialogLogic> logic, const Layout& layout,
                  QWidget* parent = nullptr);
    ~MineralDialog() override;

    MineralDialogLogic& logic() { return *m_logic; }
    QLineEdit* box(int row, MineralDialogLogic::Col c) const;
    QPushButton* Command1(int i) const { return m_cmd[static_cast<size_t>(i)]; }
    // Popups by role: 0 mineral, 1 metal unit, 2 type, 3 ore unit; lists: 0 names,
    // 1 metal units, 2 types, 3 ore units. Null where the dialog has none.
    QPushButton* popup(int i) const { return m_pop[static_cast<size_t>(i)]; }
    QListWidget* List1(int i) const { return m_lists[static_cast<size_t>(i)]; }
    QTreeWidget* TreeView2() const { return m_tree; }

    void refresh();
    // Shows the dialog modally (after any prefill); what it handed back.
    MineralHandBack runModal();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    void mousePressEvent(QMouseEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void placePopups();

    std::unique_ptr<MineralDialogLogic> m_logic;
    Layout m_layout;
    std::array<std::array<QLineEdit*, MineralDialogLogic::kCols>, MineralDialogLogic::kRows>
        m_boxes{};
    std::array<QPushButton*, 3> m_cmd{};
    std::array<QPushButton*, 4> m_pop{};
    std::array<QListWidget*, 4> m_lists{};
    QTreeWidget* m_tree = nullptr;
    bool m_refreshing = false;
    bool m_closing = false;
};

// Minerals of an existing mining right.
class FrmKszlCK1 : public MineralDialog {
    Q_OBJECT
public:
    FrmKszlCK1(platform::db::Connection& conn, const MineralDialogInput& in,
               QWidget* parent = nullptr);
};

// Minerals of a planned mining right; settingType is the window's ChCBO(0) text.
class FrmKszlCK2 : public MineralDialog {
    Q_OBJECT
public:
    FrmKszlCK2(platform::db::Connection& conn, const MineralDialogInput& in,
               const QString& settingType, QWidget* parent = nullptr);
};

// Minerals of an existing exploration right (no type column).
class FrmKszl : public MineralDialog {
    Q_OBJECT
public:
    FrmKszl(platform::db::Connection& conn, const MineralDialogInput& in,
            QWidget* parent = nullptr);
};

// Minerals of a planned exploration right (codes and names only).
class FrmKszl2 : public MineralDialog {
    Q_OBJECT
public:
    FrmKszl2(platform::db::Connection& conn, const MineralDialogInput& in,
             QWidget* parent = nullptr);
};

} // namespace records::minerals
