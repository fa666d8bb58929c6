// First use of a plan database: choosing the managing authority.
#pragma once

#include "shell/FirstUseLogic.h"

#include <QComboBox>
#include <QDialog>

class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace shell {

// The name box: its own list stays empty; dropping it down opens the tree.
class TreeCombo : public QComboBox {
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override { emit popupRequested(); }
signals:
    void popupRequested();
};

class FirstUse : public QDialog {
    Q_OBJECT
public:
    explicit FirstUse(QWidget* parent = nullptr);

    void Command1_Click(int index);
    void showTree();
    void hideTree();

    FirstUseLogic logic;
    TreeCombo* Combo1 = nullptr;
    QLabel* codeLabel = nullptr; // Label1(1)
    QTreeWidget* TreeView1 = nullptr;
    QPushButton* Command1[2] = {};

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fillChildren(QTreeWidgetItem* item, const QString& key);
    void itemClicked(QTreeWidgetItem* item);
    void itemExpanded(QTreeWidgetItem* item);
    bool m_done = false;
};

} // namespace shell
