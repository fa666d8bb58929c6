/*
 * Builds the maintenance window and drives one conversion run from it. The constructor lays out
 * the path fields, password, status line, progress bar and buttons, and the browse buttons fill
 * the path fields. The start button checks the paths with Check_Input and hands them to
 * CKModule::run, whose callbacks update the status and progress and pump events. While a run is
 * going, the exit button and closing the window only set m_stop, which the next progress call
 * returns as a request to stop. A single file chooser serves every window and can be replaced
 * through setOpenFileChooser.
 */
#include "maintain/MAINTEN.h"

#include "maintain/MaintenLogic.h"
#include "platform/ui/Twips.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

namespace maintain {

using platform::ui::px;

namespace {
// One function-local chooser serves every window; while it is empty, Command1_Click falls back to
// the standard open dialog.
OpenFileChooser& chooserSlot() {
    static OpenFileChooser chooser;
    return chooser;
}

QLabel* label(QWidget* parent, const QString& text, int l, int t, int w, int h) {
    auto* lab = new QLabel(text, parent);
    // Each label box reaches 3 pixels above and 3 below the area it is given.
    lab->setGeometry(px(l), px(t) - 3, px(w), px(h) + 6);
    return lab;
}
} // namespace

void setOpenFileChooser(OpenFileChooser chooser) {
    chooserSlot() = std::move(chooser);
}

MAINTEN::MAINTEN(QString programDir, const QString& commandLine, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint),
      m_programDir(std::move(programDir)) {
    setObjectName(QStringLiteral("MAINTEN"));
    setWindowTitle(QStringLiteral("Sorvane数据库维护工具"));
    setFixedSize(px(6120), px(3780));

    label(this, QStringLiteral("源数据库名称:"), 180, 330, 1425, 225);
    label(this, QStringLiteral("用户名:"), 720, 780, 1395, 225);
    label(this, QStringLiteral("密码:"), 3240, 780, 1395, 225);
    label(this, QStringLiteral("目标数据库名称:"), 180, 1200, 1575, 225);
    const int pathTop[2] = {240, 1110};
    for (int i = 0; i < 2; ++i) {
        m_text1[i] = new QLineEdit(this);
        m_text1[i]->setObjectName(QStringLiteral("Text1_%1").arg(i));
        m_text1[i]->setGeometry(px(1620), px(pathTop[i]), px(3405), px(315));
        auto* browse = new QPushButton(QStringLiteral("浏览..."), this);
        browse->setObjectName(QStringLiteral("Command1_%1").arg(i));
        browse->setGeometry(px(5130), px(pathTop[i]), px(855), px(315));
        connect(browse, &QPushButton::clicked, this, [this, i]() { Command1_Click(i); });
    }
    m_user = new QLineEdit(this);
    m_user->setObjectName(QStringLiteral("Text2_0"));
    m_user->setGeometry(px(1620), px(690), px(1215), px(315));
    m_password = new QLineEdit(this);
    m_password->setObjectName(QStringLiteral("Text2_1"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setGeometry(px(3810), px(690), px(1215), px(315));

    auto* frame2 = new QGroupBox(QStringLiteral(" 设置 "), this);
    frame2->setGeometry(px(120), px(1590), px(5895), px(765));
    auto* compress = new QCheckBox(QStringLiteral("压缩重复数据"), frame2);
    compress->setObjectName(QStringLiteral("CheckCompress"));
    compress->setGeometry(px(180), px(330), px(1600), px(255));
    compress->setChecked(true);
    auto* warn =
        label(frame2, QStringLiteral("执行转换前,请务必备份数据库！"), 1980, 300, 3705, 285);
    QFont f(QStringLiteral("楷体_GB2312"));
    f.setPointSize(12);
    f.setBold(true);
    warn->setFont(f);
    warn->setStyleSheet(QStringLiteral("color: rgb(192,0,0);"));

    auto* frame1 = new QGroupBox(QStringLiteral(" 提 示 "), this);
    frame1->setGeometry(px(120), px(2520), px(5895), px(645));
    m_status = label(frame1, QString(), 150, 240, 5595, 240);
    m_status->setObjectName(QStringLiteral("Label2"));
    m_bar = new QProgressBar(frame1);
    m_bar->setObjectName(QStringLiteral("PBAR"));
    m_bar->setGeometry(px(60), px(480), px(5775), px(150));
    m_bar->setTextVisible(false);
    m_bar->hide();

    m_start = new QPushButton(QStringLiteral("开始转换"), this);
    m_start->setObjectName(QStringLiteral("Command2_0"));
    m_start->setGeometry(px(1260), px(3330), px(1155), px(345));
    m_exit = new QPushButton(QStringLiteral("退 出"), this);
    m_exit->setObjectName(QStringLiteral("Command2_1"));
    m_exit->setGeometry(px(3660), px(3330), px(1155), px(345));
    connect(m_start, &QPushButton::clicked, this, [this]() { Command2_Click(0); });
    connect(m_exit, &QPushButton::clicked, this, [this]() { Command2_Click(1); });

    platform::ui::centreOnScreen(this);
    m_status->setText(QStringLiteral("请选择源、目标数据库，可选择相同文件名(覆盖源数据库)..."));
    // A path given on the command line goes into both fields, so source and target start as the
    // same file and the run would overwrite the source.
    if (!commandLine.isEmpty()) {
        m_text1[0]->setText(commandLine);
        m_text1[1]->setText(commandLine);
    }
}

void MAINTEN::Command1_Click(int index) {
    QString file;
    // A chooser set through setOpenFileChooser replaces the dialog; the dialog starts at the
    // field's current text and lists .mdb files only.
    if (chooserSlot())
        file = chooserSlot()(this);
    else
        file = QFileDialog::getOpenFileName(this, QString(), m_text1[index]->text(),
                                            QStringLiteral("MS Access Files(*.mdb)"));
    // Cancelling leaves the field as it was.
    if (!file.isEmpty())
        m_text1[index]->setText(file);
}

void MAINTEN::Command2_Click(int index) {
    if (index == 1) {
        // During a run the button stops it; the target stays as it was.
        if (m_running)
            m_stop = true;
        else
            close();
        return;
    }
    // A second start while a run is still pumping events is ignored.
    if (m_running)
        return;
    CKModule run(m_programDir);
    run.Src_Pwd = m_password->text();
    QString source = m_text1[0]->text(), target = m_text1[1]->text();
    // Check_Input may add the database extension to either path, so both are written back to the
    // fields even when the check fails.
    const bool ok = Check_Input(source, target);
    m_text1[0]->setText(source);
    m_text1[1]->setText(target);
    if (!ok)
        return;
    m_running = true;
    m_stop = false;
    m_start->setEnabled(false);
    m_exit->setText(QStringLiteral("停 止"));
    QApplication::setOverrideCursor(Qt::WaitCursor);
    run.onStatus = [this](const QString& s) {
        m_status->setText(s);
        m_status->repaint();
    };
    // The bar's maximum is capped at 1 << 30 to fit an int; for 500 rows with 120 copied, the bar
    // shows 120 of 500. Returning !m_stop lets the exit button or a close request end the copy at
    // the next progress call.
    run.onProgress = [this](long long done, long long total) {
        m_bar->setMaximum(int(std::min<long long>(total, 1 << 30)));
        m_bar->setValue(int(std::min(done, total)));
        m_bar->show();
        QApplication::processEvents();
        return !m_stop;
    };
    // The override cursor set above needs one restore, so finish is the single place that undoes
    // the run's state, whether run calls it through onDone or it is called below.
    auto finish = [this](const ConversionReport& rep) {
        QApplication::restoreOverrideCursor();
        m_bar->hide();
        m_running = false;
        m_start->setEnabled(true);
        m_exit->setText(QStringLiteral("退 出"));
        m_status->setText(rep.converted ? QStringLiteral("转换结束！")
                                        : QStringLiteral("转换没有完成，目标数据库保持原样。"));
    };
    run.onDone = finish;
    // run returns only when the conversion is over; m_report keeps the outcome for lastReport.
    m_report = run.run(source, target);
    if (m_running)
        finish(m_report); // refused before the conversion began
    m_exit->setFocus();
}

void MAINTEN::closeEvent(QCloseEvent* e) {
    // Closing during a run only asks the run to stop and keeps the window open; a later close,
    // after the run has ended, goes through.
    if (m_running) {
        m_stop = true;
        e->ignore();
        return;
    }
    QWidget::closeEvent(e);
}

} // namespace maintain
