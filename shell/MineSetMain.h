// The main window: banner with the current zoning, toolbar with its button
// menus, the child-window area, the status bar and the Edit menu that the
// coordinate grids use as their context menu.
#pragma once

#include "shell/MineSetMainLogic.h"

#include <QMainWindow>
#include <QPixmap>

class QLabel;
class QMdiArea;
class QMenu;
class QStatusBar;
class QToolBar;
class QToolButton;

namespace shell {

class MineSetMain : public QMainWindow {
    Q_OBJECT
public:
    explicit MineSetMain(QWidget* parent = nullptr);
    ~MineSetMain() override;

    // The one main window of the run (nullptr before it is loaded).
    static MineSetMain* instance();

    void Toolbar1_ButtonClick(const QString& key);
    void Toolbar1_ButtonMenuClick(const QString& key);
    void E_MENU_Click(int index);

    // Status bar: panels 1 to 4.
    void setPanel(int panel, const QString& text);
    QString panelText(int panel) const;
    void fillStatusBar();
    // Panel 2 and Label2 from the current zoning.
    void showCurrentZoning();
    // Toolbar1 and MAINBAR, hidden while a record window is open.
    void showBars(bool visible);
    // A picture file, or the built-in picture for the screen (empty path).
    void applyBackground(const QString& path);
    bool Check_ChildForms(int expected) const;

    QMdiArea* mdiArea() const { return m_mdi; }
    QMenu* EDIT_MENU() const { return m_editMenu; }
    QToolBar* Toolbar1() const { return m_toolbar; }
    QStatusBar* MAINBAR() const;
    QLabel* Label2() const { return m_label2; }
    QToolButton* toolButton(const QString& key) const;

    // Shows a child window made elsewhere as a record window (toolbar and
    // status bar hidden until it closes) or as a plain child window.
    void showChildWindow(QWidget* w, bool recordWindow);

protected:
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildToolbar();
    void buildEditMenu();
    void openWindow(const CommandInfo& c);
    void notBuilt(const CommandInfo& c);
    void updateBackground();

    QMdiArea* m_mdi = nullptr;
    QToolBar* m_toolbar = nullptr;
    QMenu* m_editMenu = nullptr;
    QLabel* m_label1 = nullptr;
    QLabel* m_label2 = nullptr;
    QLabel* m_panels[4] = {};
    QPixmap m_background;
    bool m_customBackground = false;
    bool m_unloaded = false;
};

} // namespace shell
