/*
 * Builds the GIS export dialog and mirrors each widget change into m_logic: the ticks, the mineral
 * option, the chosen text and the folder. A search field with a popup list lets the user pick
 * minerals into the read-only chosen field. The run button checks refusal and then runs the export
 * synchronously on the main connection, updating a progress bar. The folder chooser is a
 * replaceable global, and registerGisExport exposes the dialog under the command GIS.
 */
#include "reports/gis/TransToGis.h"

#include "common/AppState.h"
#include "common/CommandRegistry.h"
#include "common/Dict.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStandardPaths>
#include <QVBoxLayout>

namespace reports {

namespace ui = platform::ui;

namespace {

GisFolderChooser& chooserSlot() {
    // A function-local static holds the replaceable chooser; while it is empty, chooseFolder uses
    // the Qt directory dialog starting in the Documents folder.
    static GisFolderChooser chooser;
    return chooser;
}

QString chooseFolder(QWidget* parent) {
    if (chooserSlot())
        return chooserSlot()(parent);
    return QFileDialog::getExistingDirectory(
        parent, QStringLiteral("转换输出目录选择"),
        QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

QLabel* heading(const QString& text, int index, QWidget* parent) {
    // Bold section heading named Label2_<index>.
    auto* l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Label2_%1").arg(index));
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

} // namespace

void setGisFolderChooser(GisFolderChooser chooser) {
    chooserSlot() = std::move(chooser);
}

TransToGis::TransToGis(QWidget* parent) : LogicFirst(parent) {
    setObjectName(QStringLiteral("TransToGis"));
    setWindowTitle(QStringLiteral("数据转换通用GIS格式工具"));
    auto* layout = new QVBoxLayout(this);

    layout->addWidget(heading(QStringLiteral("说明"), 0, this));
    Label1 = new QLabel(QStringLiteral("① 用于将Zenvora空间数据转换为通用GIS(SHP)格式。\r\n"
                                       "② 请在下方选择需要转换的内容。\r\n"
                                       "③ 如果需要输入矿种提取条件，请选择输入。\r\n"
                                       "④ 点击“选择”命令按钮，选择转换文件输出目录。"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(Label1);

    layout->addWidget(heading(QStringLiteral("转换内容选择："), 1, this));
    auto* boxes = new QHBoxLayout;
    for (int i = 0; i < 5; ++i) {
        // Box i stands for gisContents()[i] and sets ticked[i]; both start true, so widget and
        // logic agree before any toggle.
        Check1[i] = new QCheckBox(gisContents()[size_t(i)].caption, this);
        Check1[i]->setObjectName(QStringLiteral("Check1_%1").arg(i));
        Check1[i]->setChecked(true);
        connect(Check1[i], &QCheckBox::toggled, this,
                [this, i](bool on) { m_logic.ticked[size_t(i)] = on; });
        boxes->addWidget(Check1[i]);
    }
    boxes->addStretch();
    layout->addLayout(boxes);

    layout->addWidget(heading(QStringLiteral("转换条件选择："), 2, this));
    auto* options = new QHBoxLayout;
    auto* group = new QButtonGroup(this);
    const char* captions[] = {"全部矿种（无条件）", "34个主要矿种", "非34个主要矿种", "自定义矿种"};
    for (int i = 0; i < 4; ++i) {
        Option1[i] = new QRadioButton(QString::fromUtf8(captions[i]), this);
        Option1[i]->setObjectName(QStringLiteral("Option1_%1").arg(i));
        // The button id is cast straight to MineralOption, so the captions must stay in the enum's
        // order All, MainMinerals, OtherMinerals, Chosen.
        group->addButton(Option1[i], i);
        options->addWidget(Option1[i]);
    }
    // setChecked emits no idClicked; the logic's default option All already matches this button.
    Option1[0]->setChecked(true);
    connect(group, &QButtonGroup::idClicked, this, &TransToGis::Option1_Click);
    options->addStretch();
    layout->addLayout(options);

    auto* search = new QHBoxLayout;
    auto* label3 = new QLabel(QStringLiteral("输入矿种名称,并选择"), this);
    label3->setObjectName(QStringLiteral("Label3"));
    Text3 = new QLineEdit(this);
    Text3->setObjectName(QStringLiteral("Text3"));
    Text2 = new QLineEdit(this);
    Text2->setObjectName(QStringLiteral("Text2"));
    Text2->setReadOnly(true);
    Command2 = new QPushButton(QStringLiteral("清 除"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    search->addWidget(label3);
    search->addWidget(Text3, 1);
    search->addWidget(Text2, 2);
    search->addWidget(Command2);
    layout->addLayout(search);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMaximumHeight(120);
    List1->hide();
    layout->addWidget(List1);
    connect(Text3, &QLineEdit::textChanged, this, &TransToGis::Text3_Change);
    connect(List1, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { List1_Click(item->text()); });
    connect(Command2, &QPushButton::clicked, this, &TransToGis::Command2_Click);
    // The filter lets Enter in the search field pick the first match and hides the list when it
    // loses focus.
    Text3->installEventFilter(this);
    List1->installEventFilter(this);
    // The search, chosen and clear widgets stay disabled until the custom option is picked.
    for (QWidget* w : {static_cast<QWidget*>(Text2), static_cast<QWidget*>(Text3),
                       static_cast<QWidget*>(Command2)})
        w->setEnabled(false);

    layout->addWidget(heading(QStringLiteral("转换输出目录选择："), 3, this));
    auto* folder = new QHBoxLayout;
    Text4 = new QLineEdit(this);
    Text4->setObjectName(QStringLiteral("Text4"));
    // The folder field cannot be typed into; it is set only through the chooser.
    Text4->setEnabled(false);
    Command3 = new QPushButton(QStringLiteral("选 择"), this);
    Command3->setObjectName(QStringLiteral("Command3"));
    connect(Command3, &QPushButton::clicked, this, &TransToGis::Command3_Click);
    folder->addWidget(Text4, 1);
    folder->addWidget(Command3);
    layout->addLayout(folder);

    auto* frame = new QGroupBox(QStringLiteral(" 提示 "), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto* frameLayout = new QVBoxLayout(frame);
    Text1 = new QPlainTextEdit(frame);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setReadOnly(true);
    frameLayout->addWidget(Text1);
    layout->addWidget(frame, 1);

    PBar1 = new QProgressBar(this);
    PBar1->setObjectName(QStringLiteral("PBar1"));
    PBar1->hide();
    layout->addWidget(PBar1);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    Command1[0] = new QPushButton(QStringLiteral("执  行"), this);
    Command1[1] = new QPushButton(QStringLiteral("取 消"), this);
    for (int i = 0; i < 2; ++i) {
        Command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        connect(Command1[i], &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        buttons->addWidget(Command1[i]);
    }
    layout->addLayout(buttons);
    ui::useWindowKeys(this);

    resize(620, 560);
    // Centres the dialog in the primary screen's available area, when there is a screen.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect g = screen->availableGeometry();
        move(g.left() + (g.width() - width()) / 2, g.top() + (g.height() - height()) / 2);
    }
}

void TransToGis::Option1_Click(int index) {
    m_logic.option = static_cast<MineralOption>(index);
    // Switching option hides the list and clears the search, but keeps the chosen minerals, which
    // apply again only under the custom option.
    List1->hide();
    Text3->clear();
    const bool custom = m_logic.option == MineralOption::Chosen;
    Text2->setEnabled(custom);
    Text3->setEnabled(custom);
    Command2->setEnabled(custom);
}

void TransToGis::Text3_Change() {
    // Runs on every edit; clearing the field elsewhere also lands here, finds nothing and hides
    // the list.
    const QStringList items = GisExportLogic::search(Text3->text());
    List1->clear();
    if (items.isEmpty()) {
        List1->hide();
        return;
    }
    List1->addItems(items);
    List1->show();
    List1->raise();
}

void TransToGis::List1_Click(const QString& item) {
    // A duplicate pick is ignored, and the field then shows the unchanged text.
    m_logic.choose(item);
    Text2->setText(m_logic.chosen);
    Text3->clear();
    List1->hide();
}

void TransToGis::Command2_Click() {
    m_logic.chosen.clear();
    Text2->clear();
    Text3->clear();
    List1->hide();
}

void TransToGis::Command3_Click() {
    List1->hide();
    // The old folder is dropped before the chooser opens, so cancelling leaves no folder and
    // refusal stops the next run.
    Text4->clear();
    m_logic.folder.clear();
    const QString chosen = chooseFolder(this);
    if (chosen.isEmpty())
        return;
    m_logic.folder = chosen;
    Text4->setText(QDir::toNativeSeparators(chosen));
}

void TransToGis::Command1_Click(int index) {
    List1->hide();
    Text3->clear();
    // Index 1 is the cancel button.
    if (index == 1) {
        reject();
        return;
    }
    const QString refusal = m_logic.refusal();
    if (!refusal.isEmpty()) {
        ui::msgBox(refusal, ui::Icon::Critical, QStringLiteral("错误"), ui::Buttons::Ok, this);
        return;
    }
    Text1->clear();
    PBar1->setRange(0, 5);
    PBar1->setValue(0);
    PBar1->show();
    auto& app = common::App();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QString log;
    // The export runs on the GUI thread; without a main connection nothing is exported and the log
    // stays empty.
    if (app.Main_Conn)
        log = m_logic.run(*app.Main_Conn, app.Cur_FAQ_UID, common::programDir(), [this](int done) {
            PBar1->setValue(done);
            // Repaints the progress bar between contents while user input stays blocked, so no
            // second run or option change can start mid-export.
            QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        });
    QApplication::restoreOverrideCursor();
    Text1->setPlainText(log);
    PBar1->hide();
}

bool TransToGis::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Text3 && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Enter with at least one match picks the first item and is consumed so the dialog's own
        // key handling does not see it.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && List1->count() > 0) {
            List1_Click(List1->item(0)->text());
            return true;
        }
    }
    // Hides the list when it loses focus unless the focus went back to the search field.
    if (watched == List1 && event->type() == QEvent::FocusOut && !Text3->hasFocus())
        List1->hide();
    return QDialog::eventFilter(watched, event);
}

void TransToGis::mousePressEvent(QMouseEvent* event) {
    // A click on the dialog's background closes the popup and drops the search text.
    List1->hide();
    Text3->clear();
    QDialog::mousePressEvent(event);
}

void registerGisExport() {
    // Each call of the factory creates a new dialog on the given parent.
    common::CommandRegistry::instance().registerWindow(
        QStringLiteral("GIS"), [](QWidget* parent) -> QWidget* { return new TransToGis(parent); });
}

} // namespace reports
