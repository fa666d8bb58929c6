/*
 * Lets the user pick the latest and the earlier database paths and hands them to
 * CompareSetup::Open_Comp_DB. The dialog closes accepted only when that open succeeds, and it sets
 * Comp_Accepted to 1 so the caller of exec can tell. Browsing goes through a replaceable chooser
 * held in a function-local static, with a file dialog as the fallback.
 */
#include "compare/FileCompSet.h"

#include "platform/ui/Gradient.h"
#include "platform/ui/Windows.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

namespace compare {

namespace {
OpenFileChooser& chooserSlot() {
    static OpenFileChooser chooser;
    return chooser;
}
} // namespace

void setOpenFileChooser(OpenFileChooser chooser) {
    // An empty chooser brings back the file dialog, since Command1_Click tests the slot before
    // calling it.
    chooserSlot() = std::move(chooser);
}

File_Comp_Set::File_Comp_Set(CompareSetup& setup, QWidget* parent)
    : QDialog(parent), m_setup(setup) {
    setObjectName(QStringLiteral("File_Comp_Set"));
    setWindowTitle(QStringLiteral("设置区划数据库连接"));
    // Rows 0 to 3 hold each side's caption above its path box and browse button; row 4 holds the
    // two command buttons.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(16, 16, 16, 12);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(10);
    const char* captions[2] = {"最新设置区划文件", "原始设置区划文件"};
    for (int i = 0; i < 2; ++i) {
        auto* label = new QLabel(QString::fromUtf8(captions[i]), this);
        label->setObjectName(QStringLiteral("Label1_%1").arg(i));
        m_text[i] = new QLineEdit(this);
        m_text[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_text[i]->setMinimumWidth(360);
        auto* browse = new QPushButton(QStringLiteral("浏览..."), this);
        browse->setObjectName(QStringLiteral("Command1_%1").arg(i));
        // Enter in a path box compares; only a click browses.
        browse->setAutoDefault(false);
        connect(browse, &QPushButton::clicked, this, [this, i]() { Command1_Click(i); });
        grid->addWidget(label, i * 2, 0, 1, 2);
        grid->addWidget(m_text[i], i * 2 + 1, 0);
        grid->addWidget(browse, i * 2 + 1, 1);
    }
    auto* run = new QPushButton(QStringLiteral("执行比对"), this);
    run->setObjectName(QStringLiteral("Command2_0"));
    auto* quit = new QPushButton(QStringLiteral("退 出"), this);
    quit->setObjectName(QStringLiteral("Command2_1"));
    run->setDefault(true);
    quit->setAutoDefault(false);
    connect(run, &QPushButton::clicked, this, [this]() { Command2_Click(0); });
    connect(quit, &QPushButton::clicked, this, [this]() { Command2_Click(1); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addSpacing(40);
    buttons->addWidget(quit);
    buttons->addStretch();
    grid->addLayout(buttons, 4, 0, 1, 2);
    adjustSize();
    platform::ui::centreOnScreen(this);
}

void File_Comp_Set::Command1_Click(int index) {
    QString file;
    if (chooserSlot())
        file = chooserSlot()(this);
    else
        file = QFileDialog::getOpenFileName(this, QString(), m_text[index]->text(),
                                            QStringLiteral("MS Access Files(*.mdb)"));
    // A cancelled choice returns empty and leaves the typed path alone.
    if (!file.isEmpty())
        m_text[index]->setText(file);
}

void File_Comp_Set::Command2_Click(int index) {
    if (index == 1) {
        reject();
        return;
    }
    // Box 0 is the latest database and box 1 the earlier one. A failed open keeps the dialog up
    // with Comp_Accepted still 0.
    if (!m_setup.Open_Comp_DB(m_text[0]->text(), m_text[1]->text()))
        return;
    // The flag is set before accept() so it is in place when exec returns to the caller.
    Comp_Accepted = 1;
    accept();
}

void File_Comp_Set::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    float r = 180, g = 220, b = 255;
    platform::ui::Paint_Gradient(painter, rect(), r, g, b, 250, 250, 220, false);
}

} // namespace compare
