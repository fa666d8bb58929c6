/*
 * Builds a settings dialog whose QStackedWidget shows either a tab widget (link checkboxes and the
 * background picture) or a separate link-setup page. All state lives in the SysParmSetLogic
 * member. Each handler follows the same order: syncIn copies the widgets into the logic, a logic
 * method runs, and syncOut writes the result back. The logic therefore decides everything,
 * including which page is showing, and the widgets only mirror it. The settings dialog also
 * reaches the main window through a callback so that a chosen background can be applied.
 */
#include "shell/SYS_Parm_Set.h"

#include "platform/ui/Gradient.h"
#include "platform/ui/Help.h"
#include "shell/LOADMESS.h"
#include "shell/MineSetMain.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QVBoxLayout>

namespace shell {

// A title band painted with the shared gradient.
class GradientBand : public QWidget {
public:
    // The label font is two points larger and bold, with a transparent background so the painted
    // gradient shows through; the band is at least 40 pixels high.
    GradientBand(const QString& text, int r, int g, int b, QWidget* parent) : QWidget(parent) {
        m_r = r;
        m_g = g;
        m_b = b;
        label = new QLabel(text, this);
        QFont f = label->font();
        f.setPointSize(f.pointSize() + 2);
        f.setBold(true);
        label->setFont(f);
        label->setStyleSheet(QStringLiteral("background: transparent; color: #102040;"));
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(12, 8, 12, 8);
        lay->addWidget(label);
        setMinimumHeight(40);
    }
    QLabel* label;

protected:
    // The stored integer colour is converted to float and painted across the whole rect, blending
    // toward 250,250,220.
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        float r = float(m_r), g = float(m_g), b = float(m_b);
        platform::ui::Paint_Gradient(p, rect(), r, g, b, 250, 250, 220, false);
    }

private:
    int m_r, m_g, m_b;
};

SYS_Parm_Set::SYS_Parm_Set(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setWindowTitle(QStringLiteral("系统参数设置"));
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 10);
    auto* Picture1 =
        new GradientBand(QStringLiteral("矿业权数据库、主界面背景图片设置"), 100, 150, 255, this);
    lay->addWidget(Picture1);

    // The stack holds SSTab1 first and Pic1 second; syncOut picks between them from
    // logic.pageVisible.
    m_stack = new QStackedWidget(this);
    lay->addWidget(m_stack, 1);

    // Tab 0: the two links; tab 1: the background picture.
    SSTab1 = new QTabWidget(this);
    auto* linksPage = new QWidget;
    auto* linksLay = new QVBoxLayout(linksPage);
    const char* checks[2] = {"连接采矿权数据库", "连接探矿权数据库"};
    // Row k of the checkboxes, frames and boxes matches logic.link[k]. The lambdas capture k by
    // value, so each row's buttons report their own index.
    for (int k = 0; k < 2; ++k) {
        Check2[k] = new QCheckBox(QString::fromUtf8(checks[k]), linksPage);
        Check2[k]->setObjectName(QStringLiteral("Check2_%1").arg(k));
        linksLay->addWidget(Check2[k]);
        Frame4[k] = new QGroupBox(linksPage);
        auto* g = new QGridLayout(Frame4[k]);
        setupButton[k] = new QPushButton(QStringLiteral("【设置】"), Frame4[k]);
        testButton[k] = new QPushButton(QStringLiteral("【测试】"), Frame4[k]);
        userBox[k] = new QLineEdit(Frame4[k]);
        passwordBox[k] = new QLineEdit(Frame4[k]);
        passwordBox[k]->setEchoMode(QLineEdit::Password);
        // Input methods are off for the password box, so keystrokes reach it directly rather than
        // through composition.
        passwordBox[k]->setAttribute(Qt::WA_InputMethodEnabled, false);
        Rlab[k] = new QLabel(Frame4[k]);
        Rlab[k]->setObjectName(QStringLiteral("Rlab_%1").arg(k));
        g->addWidget(new QLabel(QStringLiteral("姓名"), Frame4[k]), 0, 0);
        g->addWidget(userBox[k], 0, 1);
        g->addWidget(setupButton[k], 0, 2);
        g->addWidget(new QLabel(QStringLiteral("密码"), Frame4[k]), 1, 0);
        g->addWidget(passwordBox[k], 1, 1);
        g->addWidget(testButton[k], 1, 2);
        g->addWidget(Rlab[k], 2, 1, 1, 2);
        g->setColumnStretch(1, 1);
        linksLay->addWidget(Frame4[k]);
        connect(Check2[k], &QCheckBox::clicked, this, [this, k]() { Check2_Click(k); });
        connect(setupButton[k], &QPushButton::clicked, this, [this, k]() { linkSetup(k); });
        connect(testButton[k], &QPushButton::clicked, this, [this, k]() { linkTest(k); });
    }
    linksLay->addStretch();
    SSTab1->addTab(linksPage, QStringLiteral("矿业权数据库连接"));

    auto* picPage = new QWidget;
    auto* picLay = new QVBoxLayout(picPage);
    auto* Frame1 = new QGroupBox(QStringLiteral(" 设置图片文件路径 "), picPage);
    auto* fr = new QHBoxLayout(Frame1);
    TextMap = new QLineEdit(Frame1);
    Command2 = new QPushButton(QStringLiteral("选 择"), Frame1);
    fr->addWidget(TextMap, 1);
    fr->addWidget(Command2);
    picLay->addWidget(Frame1);
    picLay->addStretch();
    SSTab1->addTab(picPage, QStringLiteral("系统主界面背景图片"));
    connect(Command2, &QPushButton::clicked, this, &SYS_Parm_Set::Command2_Click);
    m_stack->addWidget(SSTab1);

    // The link page.
    Pic1 = new QWidget;
    auto* pageLay = new QVBoxLayout(Pic1);
    auto* Pic2 = new GradientBand(QStringLiteral("设置数据库连接"), 100, 150, 255, Pic1);
    // The band's label is kept so that syncOut can change the page title.
    Label3 = Pic2->label;
    pageLay->addWidget(Pic2);
    auto* Frame5 = new QGroupBox(QStringLiteral("连接方式选择"), Pic1);
    auto* f5 = new QHBoxLayout(Frame5);
    Option1[0] = new QRadioButton(QStringLiteral("使用ODBC数据源连接 "), Frame5);
    Option1[1] = new QRadioButton(QStringLiteral("直接数据库文件连接"), Frame5);
    f5->addWidget(Option1[0]);
    f5->addWidget(Option1[1]);
    pageLay->addWidget(Frame5);
    fraConnection = new QGroupBox(QStringLiteral("ODBC数据库连接"), Pic1);
    auto* fc = new QFormLayout(fraConnection);
    cboDSNList = new QComboBox(fraConnection);
    cboDSNList->setObjectName(QStringLiteral("cboDSNList"));
    // Editable, so a name that is not in the list can be typed; syncIn reads currentText rather
    // than the index.
    cboDSNList->setEditable(true);
    cboDrivers = new QComboBox(fraConnection);
    cboDrivers->setObjectName(QStringLiteral("cboDrivers"));
    fc->addRow(QStringLiteral("数据源名(DSN)"), cboDSNList);
    fc->addRow(QStringLiteral("数据驱动程序(Driver)"), cboDrivers);
    pageLay->addWidget(fraConnection);
    Frame3 = new QGroupBox(QStringLiteral("选择数据库文件"), Pic1);
    auto* f3 = new QHBoxLayout(Frame3);
    f3->addWidget(new QLabel(QStringLiteral("数据库文件"), Frame3));
    Text4 = new QLineEdit(Frame3);
    Command3 = new QPushButton(QStringLiteral("选择"), Frame3);
    f3->addWidget(Text4, 1);
    f3->addWidget(Command3);
    pageLay->addWidget(Frame3);
    pageLay->addStretch();
    auto* pageButtons = new QHBoxLayout;
    pageButtons->addStretch();
    cmdOK = new QPushButton(QStringLiteral("确定"), Pic1);
    cmdCancel = new QPushButton(QStringLiteral("取消"), Pic1);
    pageButtons->addWidget(cmdOK);
    pageButtons->addWidget(cmdCancel);
    pageLay->addLayout(pageButtons);
    m_stack->addWidget(Pic1);
    // Both radios share the Frame5 parent, so Qt's auto-exclusivity keeps at most one checked.
    for (int i = 0; i < 2; ++i)
        connect(Option1[i], &QRadioButton::clicked, this, [this, i]() { Option1_Click(i); });
    connect(Command3, &QPushButton::clicked, this, &SYS_Parm_Set::Command3_Click);
    connect(cmdOK, &QPushButton::clicked, this, &SYS_Parm_Set::cmdOK_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &SYS_Parm_Set::cmdCancel_Click);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 0);
    buttons->addStretch();
    Command1[0] = new QPushButton(QStringLiteral("确 定"), this);
    Command1[1] = new QPushButton(QStringLiteral("取 消"), this);
    buttons->addWidget(Command1[0]);
    buttons->addWidget(Command1[1]);
    lay->addLayout(buttons);
    for (int i = 0; i < 2; ++i)
        connect(Command1[i], &QPushButton::clicked, this, [this, i]() { Command1_Click(i); });

    platform::ui::installHelpKey(this, 5610);
    // Does nothing when no main window instance exists.
    logic.applyBackground = [](const QString& path) {
        if (auto* w = MineSetMain::instance())
            w->applyBackground(path);
    };
    // Form_Load fills the logic first, and only then does syncOut push it into the widgets; the
    // reverse order would show empty fields.
    logic.Form_Load();
    syncOut();
    SSTab1->setCurrentIndex(0);
    resize(520, 440);
    centreOnScreen(this, 3);
}

// Only editable values flow inward; rlab, the lists and pageVisible are owned by the logic and
// travel outward only.
void SYS_Parm_Set::syncIn() {
    for (int k = 0; k < 2; ++k) {
        logic.link[k].checked = Check2[k]->isChecked();
        logic.link[k].user = userBox[k]->text();
        logic.link[k].password = passwordBox[k]->text();
    }
    logic.TextMap = TextMap->text();
    // Gives 0 whenever the file option is unchecked, including when neither radio is checked.
    logic.option = Option1[1]->isChecked() ? 1 : 0;
    logic.dsnText = cboDSNList->currentText();
    logic.driverIndex = cboDrivers->currentIndex();
    logic.Text4 = Text4->text();
}

void SYS_Parm_Set::syncOut() {
    for (int k = 0; k < 2; ++k) {
        Check2[k]->setChecked(logic.link[k].checked);
        Frame4[k]->setEnabled(logic.link[k].checked);
        userBox[k]->setText(logic.link[k].user);
        passwordBox[k]->setText(logic.link[k].password);
        Rlab[k]->setText(logic.link[k].rlab);
        // Green only for an exact match with kPassed; any other text, including an empty one,
        // shows red.
        const bool passed = logic.link[k].rlab == QString::fromUtf8(SysParmSetLogic::kPassed);
        Rlab[k]->setStyleSheet(passed ? QStringLiteral("color: #1a7f37;")
                                      : QStringLiteral("color: #b42318;"));
    }
    TextMap->setText(logic.TextMap);
    // The combos are rebuilt only when a count differs, so the user's typed DSN and selection are
    // not reset on every sync. Lists of the same length but different content are not refilled.
    if (cboDSNList->count() != logic.dsnList.size() ||
        cboDrivers->count() != logic.driverList.size()) {
        cboDSNList->clear();
        cboDSNList->addItems(logic.dsnList);
        cboDrivers->clear();
        cboDrivers->addItems(logic.driverList);
    }
    cboDSNList->setEditText(logic.dsnText);
    cboDrivers->setCurrentIndex(logic.driverIndex);
    // Indexes the two-element array, so logic.option must be 0 or 1.
    Option1[logic.option]->setChecked(true);
    fraConnection->setVisible(logic.option == 0);
    Frame3->setVisible(logic.option == 1);
    Text4->setText(logic.Text4);
    Label3->setText(logic.pageTitle.isEmpty() ? QStringLiteral("设置数据库连接") : logic.pageTitle);
    // While the link page is showing, the tabs and the bottom OK and Cancel buttons are disabled,
    // and cmdOK becomes the default so that Enter commits the page.
    m_stack->setCurrentWidget(logic.pageVisible ? Pic1 : static_cast<QWidget*>(SSTab1));
    SSTab1->setEnabled(!logic.pageVisible);
    Command1[0]->setEnabled(!logic.pageVisible);
    Command1[1]->setEnabled(!logic.pageVisible);
    cmdOK->setDefault(logic.pageVisible);
}

void SYS_Parm_Set::Check2_Click(int k) {
    syncIn();
    logic.Check2_Click(k, Check2[k]->isChecked());
    syncOut();
}

void SYS_Parm_Set::linkSetup(int k) {
    syncIn();
    logic.openLinkPage(k);
    syncOut();
}

void SYS_Parm_Set::linkTest(int k) {
    syncIn();
    // The wait cursor covers the blocking test and is cleared before the widgets are refreshed.
    setCursor(Qt::WaitCursor);
    logic.testLink(k);
    unsetCursor();
    syncOut();
}

void SYS_Parm_Set::Option1_Click(int index) {
    syncIn();
    logic.Option1_Click(index);
    syncOut();
}

void SYS_Parm_Set::Command3_Click() {
    syncIn();
    // A cancelled dialog gives an empty string, which is still passed to the logic.
    const QString chosen = QFileDialog::getOpenFileName(
        this, QStringLiteral("选择数据库"), QString(), QStringLiteral("MS Access Files(*.mdb)"));
    logic.Command3_Click(chosen);
    syncOut();
}

void SYS_Parm_Set::cmdOK_Click() {
    syncIn();
    setCursor(Qt::WaitCursor);
    logic.cmdOK_Click();
    unsetCursor();
    syncOut();
}

void SYS_Parm_Set::cmdCancel_Click() {
    syncIn();
    logic.cmdCancel_Click();
    syncOut();
}

void SYS_Parm_Set::Command2_Click() {
    syncIn();
    const QString chosen =
        QFileDialog::getOpenFileName(this, QStringLiteral("选择图片文件"), QString(),
                                     QStringLiteral("图片文件(*.jpg *.bmp *.png)"));
    logic.Command2_Click(chosen);
    syncOut();
}

void SYS_Parm_Set::Command1_Click(int index) {
    syncIn();
    if (index == 0) {
        const bool done = logic.accept();
        syncOut();
        if (done)
            accept();
    } else {
        reject();
    }
}

// Escape, the close button and Command1 Cancel all arrive here; the dialog itself closes only from
// the tab view, after logic.cancel.
void SYS_Parm_Set::reject() {
    // Escape on the link page leaves the page only.
    if (logic.pageVisible) {
        cmdCancel_Click();
        return;
    }
    logic.cancel();
    QDialog::reject();
}

} // namespace shell
