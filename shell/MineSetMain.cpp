/*
 * Builds and runs the main window. A banner shows the current zoning, the toolbar is built from
 * the command tables in MineSetMainLogic, a work area holds the child windows, a status bar has
 * four panels, and an Edit menu is shared by the record grids. A toolbar command looks up a window
 * factory in CommandRegistry and runs the result as a record window, a plain child window, an
 * import dialog or a modal window, depending on its CommandKind. Lower code reaches this window
 * only through signals from common::Host. Closing asks every child window and CommandRegistry
 * first, and only then runs the unload steps and quits.
 */
#include "shell/MineSetMain.h"

#include "common/AppState.h"
#include "common/Host.h"
#include "common/ProgramWindows.h"
#include "platform/db/Database.h"
#include "platform/ui/Help.h"
#include "platform/ui/LOADPROM.h"
#include "platform/ui/MessageBox.h"
#include "shell/Artwork.h"
#include "shell/CommandRegistry.h"
#include "shell/ModuleMain.h"
#include "shell/SYS_Parm_Set.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QEventLoop>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace shell {

namespace {

// Set by the constructor and cleared only when that same window is destroyed; a later main window
// would replace it.
MineSetMain* g_main = nullptr;

// The families are tried in the order given, so each list puts the Windows font name first and
// fallbacks for other systems after it.
QFont chineseFont(const QStringList& families, int pointSize, bool bold) {
    QFont f;
    f.setFamilies(families);
    f.setPointSize(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace

MineSetMain* MineSetMain::instance() {
    return g_main;
}

MineSetMain::MineSetMain(QWidget* parent) : QMainWindow(parent) {
    g_main = this;
    setWindowTitle(MineSetMainLogic::caption(QCoreApplication::applicationVersion()));
    // Dlg_Return is shared with the import path in openWindow, which also resets it to 0 before
    // each factory call.
    common::App().Dlg_Return = 0;
    resize(1100, 760);
    setMinimumSize(10000 / 15, 8000 / 15);

    // Banner with the current zoning over the child-window area.
    auto* central = new QWidget(this);
    auto* vlay = new QVBoxLayout(central);
    vlay->setContentsMargins(0, 0, 0, 0);
    vlay->setSpacing(0);
    auto* Picture2 = new QWidget(central);
    Picture2->setObjectName(QStringLiteral("Picture2"));
    Picture2->setAutoFillBackground(true);
    Picture2->setStyleSheet(QStringLiteral("#Picture2 { background: qlineargradient(x1:0, y1:0, "
                                           "x2:1, y2:0, stop:0 #dce9f7, stop:1 #f7f9fc);"
                                           " border-bottom: 1px solid #b8c7da; }"));
    auto* banner = new QHBoxLayout(Picture2);
    banner->setContentsMargins(14, 6, 14, 6);
    m_label1 = new QLabel(QStringLiteral("当前区划："), Picture2);
    m_label1->setFont(chineseFont(
        {QStringLiteral("黑体"), QStringLiteral("SimHei"), QStringLiteral("Noto Sans CJK SC")}, 14,
        true));
    m_label2 = new QLabel(QStringLiteral("未选定"), Picture2);
    m_label2->setObjectName(QStringLiteral("Label2"));
    m_label2->setFont(
        chineseFont({QStringLiteral("楷体_GB2312"), QStringLiteral("KaiTi"),
                     QStringLiteral("AR PL UKai CN"), QStringLiteral("Noto Serif CJK SC")},
                    16, true));
    m_label2->setStyleSheet(QStringLiteral("color: #0b3d91;"));
    banner->addWidget(m_label1);
    banner->addWidget(m_label2, 1);
    vlay->addWidget(Picture2);
    m_mdi = new QMdiArea(central);
    // Watching the viewport's resizes lets eventFilter rescale the background picture each time
    // the work area changes size.
    m_mdi->viewport()->installEventFilter(this);
    vlay->addWidget(m_mdi, 1);
    setCentralWidget(central);

    buildToolbar();
    buildEditMenu();

    const char* designTexts[4] = {"管理机关编码及名称", "当前设置区划名称", "数据库名称",
                                  "当前日期"};
    // The panels are named MAINBAR_1 to MAINBAR_4 to match setPanel's numbering from 1. Only the
    // third panel, which shows the database path, stretches into the spare width.
    for (int i = 0; i < 4; ++i) {
        m_panels[i] = new QLabel(this);
        m_panels[i]->setObjectName(QStringLiteral("MAINBAR_%1").arg(i + 1));
        m_panels[i]->setToolTip(QString::fromUtf8(designTexts[i]));
        m_panels[i]->setContentsMargins(6, 0, 6, 0);
        statusBar()->addWidget(m_panels[i], i == 2 ? 1 : 0);
    }
    statusBar()->setSizeGripEnabled(true);
    statusBar()->hide(); // shown once the login has filled it

    // F1 is the application's one handler; it finds this topic.
    setProperty(platform::ui::kHelpTopicProperty, kMainHelpTopic);
    // This has to run after m_mdi exists, because updateBackground sizes the picture from the work
    // area's viewport; the empty path selects the built-in picture.
    applyBackground(QString());

    // The windows below the shell reach the main window only through the host.
    auto& host = common::Host::instance();
    // These connections are how windows below the shell refresh the banner, hide or show the bars,
    // write a status panel or open the Edit menu at a point.
    connect(&host, &common::Host::currentZoningChanged, this, &MineSetMain::showCurrentZoning);
    connect(&host, &common::Host::barsRequested, this, &MineSetMain::showBars);
    connect(&host, &common::Host::statusPanelRequested, this, &MineSetMain::setPanel);
    connect(&host, &common::Host::editMenuRequested, this,
            [this](const QPoint& pos) { m_editMenu->popup(pos); });
}

MineSetMain::~MineSetMain() {
    // The check keeps a newer main window's registration in place when an older window is
    // destroyed.
    if (g_main == this)
        g_main = nullptr;
    // Record windows still open go with the window; their closing must not
    // redraw bars of a main window that is half destroyed.
    for (QMdiSubWindow* sub : m_mdi->subWindowList())
        disconnect(sub, nullptr, this, nullptr);
}

QStatusBar* MineSetMain::MAINBAR() const {
    // QMainWindow::statusBar() is not const because it creates the bar when none exists yet.
    return const_cast<MineSetMain*>(this)->statusBar();
}

void MineSetMain::buildToolbar() {
    m_toolbar = addToolBar(QStringLiteral("Toolbar1"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(28, 28));
    m_toolbar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // A menu row with commands becomes a button with a drop-down list, where each action carries
    // its command key. A row without commands becomes a plain button that reports its own key to
    // Toolbar1_ButtonClick. Because buttons are named by key, toolButton(key) can find them later.
    int menuCount = 0, commandCount = 0;
    const MenuInfo* menus = MineSetMainLogic::menuTable(&menuCount);
    const CommandInfo* commands = MineSetMainLogic::commandTable(&commandCount);
    for (int m = 0; m < menuCount; ++m) {
        const MenuInfo& mi = menus[m];
        auto* button = new QToolButton(m_toolbar);
        button->setObjectName(QString::fromLatin1(mi.key));
        button->setText(QString::fromUtf8(mi.caption));
        button->setToolTip(QString::fromUtf8(mi.toolTip));
        button->setIcon(artwork::toolbarIcon(QString::fromLatin1(mi.key)));
        button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        button->setMinimumWidth(72);
        const QString key = QString::fromLatin1(mi.key);
        if (mi.commandCount > 0) {
            auto* menu = new QMenu(button);
            // Each menu uses the run of kCommands that starts at firstCommand and is commandCount
            // entries long.
            for (int c = mi.firstCommand; c < mi.firstCommand + mi.commandCount; ++c) {
                const CommandInfo& ci = commands[c];
                QAction* a = menu->addAction(QString::fromUtf8(ci.caption));
                a->setObjectName(QString::fromLatin1(ci.key));
                const QString ckey = QString::fromLatin1(ci.key);
                connect(a, &QAction::triggered, this,
                        [this, ckey]() { Toolbar1_ButtonMenuClick(ckey); });
                if (ci.separatorAfter)
                    menu->addSeparator();
            }
            button->setMenu(menu);
            // With InstantPopup a press opens the list right away, so a menu button never reaches
            // Toolbar1_ButtonClick.
            button->setPopupMode(QToolButton::InstantPopup);
        } else {
            connect(button, &QToolButton::clicked, this,
                    [this, key]() { Toolbar1_ButtonClick(key); });
        }
        m_toolbar->addWidget(button);
    }
}

void MineSetMain::buildEditMenu() {
    m_editMenu = new QMenu(QStringLiteral("编辑"), this);
    const char* items[7] = {"追加(&A)", "插入(&I)", "删除(&Y)", "-",
                            "剪切(&T)", "复制(&C)", "粘贴(&P)"};
    // Index 3 is the separator, so the actions are numbered E_MENU_0 to E_MENU_6 without 3, and
    // each click passes its own index to E_MENU_Click.
    for (int i = 0; i < 7; ++i) {
        if (i == 3) {
            m_editMenu->addSeparator();
            continue;
        }
        QAction* a = m_editMenu->addAction(QString::fromUtf8(items[i]));
        a->setObjectName(QStringLiteral("E_MENU_%1").arg(i));
        connect(a, &QAction::triggered, this, [this, i]() { E_MENU_Click(i); });
    }
}

QToolButton* MineSetMain::toolButton(const QString& key) const {
    return m_toolbar->findChild<QToolButton*>(key);
}

namespace {

// An error while a window opens is shown; the program goes on.
template <typename Fn> void showingErrors(QWidget* parent, Fn&& fn) {
    // A DbError is caught first so its box text is shown. Any other std::exception is shown
    // through what(), and exceptions of other types are not caught here.
    try {
        fn();
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(e.error().boxText(), platform::ui::Icon::None, QStringLiteral("Error"),
                             platform::ui::Buttons::Ok, parent);
    } catch (const std::exception& e) {
        platform::ui::critical(QString::fromLocal8Bit(e.what()), QStringLiteral("错误"), parent);
    }
}

} // namespace

void MineSetMain::Toolbar1_ButtonClick(const QString& key) {
    // Only these three plain-button keys do anything; any other key is ignored.
    if (key == QLatin1String("SYSSET")) {
        showingErrors(this, [this]() {
            SYS_Parm_Set dlg(this);
            dlg.exec();
        });
    } else if (key == QLatin1String("EXIT")) {
        close();
    } else if (key == QLatin1String("help")) {
        platform::ui::showHelp(kMainHelpTopic, this);
    }
}

void MineSetMain::Toolbar1_ButtonMenuClick(const QString& key) {
    // An unknown key does nothing. Exit and CheckTool skip the zoning check here; startCheckTool
    // runs that check itself for TEST.
    const CommandInfo* c = MineSetMainLogic::command(key);
    if (!c)
        return;
    if (c->kind == CommandKind::Exit) {
        close();
        return;
    }
    if (c->kind == CommandKind::CheckTool) {
        MineSetMainLogic::startCheckTool(QCoreApplication::applicationVersion());
        return;
    }
    if (!MineSetMainLogic::checkZoning(key))
        return;
    showingErrors(this, [this, c]() { openWindow(*c); });
}

void MineSetMain::notBuilt(const CommandInfo& c) {
    QString caption = QString::fromUtf8(c.caption);
    // Removes a trailing accelerator from the caption, so "退出(&E)" becomes "退出" in the message.
    caption.remove(QRegularExpression(QStringLiteral("\\(&.\\)$")));
    common::windowMissing(caption);
}

void MineSetMain::openWindow(const CommandInfo& c) {
    const QString key = QString::fromLatin1(c.key);
    const WindowFactory* factory = CommandRegistry::instance().find(key);
    if (!factory) {
        notBuilt(c);
        return;
    }
    auto& app = common::App();
    // This is set before the factory runs so the new window reads the right kind: DIC3, for
    // example, sets DIC_Kind to 3. Commands with 0 leave the previous value in place.
    if (c.dicKind != 0)
        app.DIC_Kind = c.dicKind;
    switch (c.kind) {
    case CommandKind::RecordWindow: {
        QWidget* w = nullptr;
        {
            // The progress guard's scope ends before setFocus, so focus is given only once the
            // progress display is gone.
            platform::ui::ProgressGuard progress(this);
            w = (*factory)(m_mdi);
            if (w)
                showChildWindow(w, true);
        }
        if (w)
            w->setFocus();
        break;
    }
    case CommandKind::Modeless: {
        if (QWidget* w = (*factory)(m_mdi))
            showChildWindow(w, false);
        break;
    }
    case CommandKind::Import: {
        // The factory may set Dlg_Return to 1 while building its dialog. The dialog runs only in
        // that case, and the widget is deleted either way.
        app.Dlg_Return = 0;
        QWidget* w = (*factory)(this);
        if (!w)
            break;
        auto* dlg = qobject_cast<QDialog*>(w);
        if (app.Dlg_Return == 1 && dlg)
            dlg->exec();
        delete w;
        break;
    }
    case CommandKind::Modal: {
        QWidget* w = (*factory)(this);
        if (!w)
            break;
        // A dialog is run and deleted here. A plain widget deletes itself on close, and its
        // destroyed signal ends the local event loop.
        if (auto* dlg = qobject_cast<QDialog*>(w)) {
            dlg->exec();
            delete dlg;
        } else {
            // A plain widget is run modally until it closes.
            QPointer<QWidget> guard(w);
            w->setAttribute(Qt::WA_DeleteOnClose);
            w->setWindowModality(Qt::ApplicationModal);
            QEventLoop loop;
            connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
            w->show();
            loop.exec();
        }
        // Runs after every modal window, because such a window may have changed the current
        // zoning, for example by choosing a different one.
        showCurrentZoning();
        break;
    }
    default:
        break;
    }
}

void MineSetMain::showChildWindow(QWidget* w, bool recordWindow) {
    // Both the widget and its frame delete themselves on close. For a record window, the frame's
    // destroyed signal brings the bars back, and the destructor disconnects that signal before
    // teardown.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QMdiSubWindow* sub = m_mdi->addSubWindow(w);
    sub->setAttribute(Qt::WA_DeleteOnClose);
    if (recordWindow) {
        // The record window hides the toolbar and the status bar until it closes.
        connect(sub, &QObject::destroyed, this, [this]() {
            showBars(true);
            showCurrentZoning();
        });
        showBars(false);
    }
    w->show();
    sub->show();
}

void MineSetMain::E_MENU_Click(int index) {
    const auto& app = common::App();
    // Edit-menu indexes 0 to 2 map to commands 1 to 3, and indexes 4 to 6 map to 4 to 6. The
    // command goes only to forms of kind 1, 2, 3 or 5 that have a registered edit target.
    const int cmd = MineSetMainLogic::editCommandFor(index);
    if (cmd == 0)
        return;
    switch (app.Edit_Form_Kind) {
    case 1:
    case 2:
    case 3:
    case 5:
        if (const auto* target = CommandRegistry::instance().editTarget(app.Edit_Form_Kind))
            (*target)(cmd);
        break;
    default:
        break;
    }
}

void MineSetMain::setPanel(int panel, const QString& text) {
    // Panels are numbered from 1; numbers outside 1 to 4 are ignored.
    if (panel >= 1 && panel <= 4)
        m_panels[panel - 1]->setText(text);
}

QString MineSetMain::panelText(int panel) const {
    return panel >= 1 && panel <= 4 ? m_panels[panel - 1]->text() : QString();
}

void MineSetMain::fillStatusBar() {
    // Shows the status bar that the constructor hid, then fills the panels in the order
    // statusTexts returns them.
    statusBar()->show();
    const QStringList t = MineSetMainLogic::statusTexts();
    for (int i = 0; i < 4; ++i)
        setPanel(i + 1, t.at(i));
    showCurrentZoning();
}

void MineSetMain::showCurrentZoning() {
    const auto& app = common::App();
    setPanel(2, MineSetMainLogic::zoningPanelText());
    // The banner depends on the zoning uid, not the name, so an empty uid shows 未选定 even if a
    // stale name is still stored.
    m_label2->setText(app.Cur_FAQ_UID.isEmpty() ? QStringLiteral("未选定") : app.Cur_Area_Name);
}

void MineSetMain::showBars(bool visible) {
    m_toolbar->setVisible(visible);
    statusBar()->setVisible(visible);
}

void MineSetMain::applyBackground(const QString& path) {
    // The flag is cleared first, so an empty path, a missing file or a picture that fails to load
    // all fall back to the built-in picture.
    m_customBackground = false;
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        QPixmap pm(path);
        if (!pm.isNull()) {
            m_background = pm;
            m_customBackground = true;
        }
    }
    updateBackground();
}

void MineSetMain::updateBackground() {
    // A floor of 64 by 64 keeps scaling from aiming at an empty size before the viewport is laid
    // out.
    const QSize area = m_mdi->viewport()->size().expandedTo(QSize(64, 64));
    QPixmap pm;
    if (m_customBackground) {
        // Scaling this way covers the whole area while keeping proportions; whatever extends past
        // the viewport is not drawn.
        pm = m_background.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    } else {
        // The built-in picture is chosen by screen resolution, using 1280×1024 when no screen is
        // available; that size selects index 2.
        QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
        const QSize px = s ? s->size() : QSize(1280, 1024);
        pm = artwork::backgroundPicture(MineSetMainLogic::backgroundIndex(px.width(), px.height()),
                                        area);
    }
    m_mdi->setBackground(QBrush(pm));
}

bool MineSetMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_mdi->viewport() && event->type() == QEvent::Resize)
        updateBackground();
    return QMainWindow::eventFilter(watched, event);
}

// The result is true only when child windows are open and either expected is 0 or the count
// differs from expected. With two windows open, expected 2 gives false and expected 0 gives true;
// with none open, the result is always false.
bool MineSetMain::Check_ChildForms(int expected) const {
    const int count = int(m_mdi->subWindowList().size());
    return count > 0 && (expected == 0 || count != expected);
}

void MineSetMain::closeEvent(QCloseEvent* e) {
    // Once the unload steps have run, a later close is accepted without asking the child windows
    // again.
    if (m_unloaded) {
        e->accept();
        return;
    }
    // The child windows close first, each by its own rules; one that keeps
    // its unsaved changes keeps the program running.
    m_mdi->closeAllSubWindows();
    // If any sub-window refused to close, or CommandRegistry vetoes, the close is ignored and
    // nothing is unloaded.
    if (!m_mdi->subWindowList().isEmpty() || !CommandRegistry::instance().queryCloseAll()) {
        e->ignore();
        return;
    }
    // The flag is set before unloading so a close event that arrives during the unload or quit is
    // accepted at once.
    m_unloaded = true;
    MineSetMainLogic::unloadSteps();
    e->accept();
    QCoreApplication::quit();
}

} // namespace shell
