// The mineral-species dialog "矿种输入" over one mineral list of a record
// window: ten rows of code and name, a suggestion list, the mineral tree.
#pragma once

#include "records/frame/FrmKZLogic.h"

#include <QDialog>
#include <QRect>

#include <array>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTreeWidget;

namespace records::frame {

class FrmKZ : public QDialog {
    Q_OBJECT
public:
    explicit FrmKZ(MineralInput input, QWidget* parent = nullptr);

    // Shows the dialog modally over parent and returns what OK handed back.
    static MineralResult edit(MineralInput input, QWidget* parent);

    FrmKZLogic& logic() { return m_logic; }
    QLineEdit* Kn4Data(int i) const { return m_boxes[static_cast<size_t>(i)]; }
    QPushButton* Command1(int i) const { return m_cmd[static_cast<size_t>(i)]; }
    QPushButton* Command2() const { return m_drop; }
    QListWidget* List1() const { return m_list; }
    QTreeWidget* TreeView2() const { return m_tree; }

    void refresh();
    // Where the mineral tree drops for a drop button: below it as far as
    // the button row allows, above it when too little room is left.
    static QRect treeGeometry(const QRect& drop, int buttonsTop);

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    FrmKZLogic m_logic;
    std::array<QLineEdit*, 2 * FrmKZLogic::kRows> m_boxes{};
    std::array<QPushButton*, 3> m_cmd{};
    QLabel* m_banner = nullptr;
    QPushButton* m_drop = nullptr;
    QListWidget* m_list = nullptr;
    QTreeWidget* m_tree = nullptr;
    bool m_refreshing = false;
    bool m_closing = false;
};

} // namespace records::frame
