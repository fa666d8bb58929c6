/*
 * Builds the export dialog around a DbExportLogic. The widgets show the logic's area name, hint,
 * path and button states, and every button leads through Command1_Click or Command3_Click into
 * that logic. A check or an export runs inside the click itself. The logic's progress callbacks
 * land in step, which pumps events so that the exit button, Esc and window close can set m_stop;
 * step then returns false and the run ends. refresh must follow every change of m_running or of
 * the logic's path so the buttons and captions stay in step.
 */
#include "reports/submit/DB_Export.h"

#include "common/TextUtil.h"
#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

namespace reports {

namespace {
// Function-local statics, built on first use. An empty chooser or opener means the built-in file
// dialog or the desktop viewer is used.
SubmitSaveChooser& saveChooser() {
    static SubmitSaveChooser c;
    return c;
}
ReportOpener& reportOpener() {
    static ReportOpener o;
    return o;
}
} // namespace

// The static is shared, so this replaces the chooser for every later dialog. Passing an empty
// function brings back the file dialog.
void setSubmitSaveChooser(SubmitSaveChooser chooser) {
    saveChooser() = std::move(chooser);
}

void setReportOpener(ReportOpener opener) {
    reportOpener() = std::move(opener);
}

DB_Export::DB_Export(ExportInputs in, QWidget* parent) : QDialog(parent), m_logic(std::move(in)) {
    setObjectName(QStringLiteral("DB_Export"));
    setWindowTitle(QStringLiteral("数据库上报导出"));
    platform::ui::installHelpKey(this, kHelpTopic);
    auto* top = new QVBoxLayout(this);

    auto* title = new QLabel(QStringLiteral("Zenvora数据上报导出"), this);
    title->setObjectName(QStringLiteral("Label1"));
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 4);
    f.setBold(true);
    title->setFont(f);
    top->addWidget(title);
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::HLine);
    top->addWidget(line);

    auto* frame3 = new QGroupBox(QStringLiteral(" 当前区划 "), this);
    auto* f3 = new QHBoxLayout(frame3);
    auto* licence = new QLineEdit(m_logic.areaName(), frame3);
    licence->setObjectName(QStringLiteral("TextLicence"));
    licence->setReadOnly(true);
    f3->addWidget(licence);
    top->addWidget(frame3);

    auto* frame2 = new QGroupBox(QStringLiteral("导出文件路径"), this);
    auto* f2 = new QHBoxLayout(frame2);
    m_text1 = new QLineEdit(frame2);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setReadOnly(true); // a path comes from the save dialog, then the check
    m_text1->setMinimumWidth(360);
    auto* browse = new QPushButton(QStringLiteral("..."), frame2);
    browse->setObjectName(QStringLiteral("Command3"));
    browse->setFixedWidth(32);
    connect(browse, &QPushButton::clicked, this, [this]() { Command3_Click(); });
    f2->addWidget(m_text1);
    f2->addWidget(browse);
    top->addWidget(frame2);

    auto* hint = new QLabel(m_logic.hint(), this);
    hint->setObjectName(QStringLiteral("Label2"));
    hint->setWordWrap(true);
    top->addWidget(hint);

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PBar"));
    m_bar->setTextVisible(false);
    QSizePolicy keep = m_bar->sizePolicy();
    keep.setRetainSizeWhenHidden(true); // the buttons stay where they are
    m_bar->setSizePolicy(keep);
    m_bar->hide();
    top->addWidget(m_bar);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* captions[3] = {"导出", "退 出", "数据检查"};
    // Buttons are added in the order check, export, exit, but each keeps its index in m_command1:
    // 0 is export, 1 is exit or stop, 2 is check. Command1_Click and refresh rely on these
    // indexes.
    for (int i : {2, 0, 1}) {
        m_command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        m_command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        m_command1[i]->setAutoDefault(false);
        connect(m_command1[i], &QPushButton::clicked, this, [this, i]() { Command1_Click(i); });
        buttons->addWidget(m_command1[i]);
    }
    top->addLayout(buttons);
    platform::ui::useWindowKeys(this);

    // Both kinds of progress share step. The check reports block of blocks, and the export reports
    // rows of rows.
    m_logic.checkProgress = [this](int block, int blocks) { return step(block, blocks); };
    m_logic.exportProgress = [this](long long done, long long total) { return step(done, total); };
    // Fills the path box and the button states from the logic before the first show.
    refresh();
    adjustSize();
    platform::ui::centreOnScreen(this);
    browse->setFocus();
}

void DB_Export::refresh() {
    m_text1->setText(m_logic.path());
    // Export and check stay off for the whole run, whatever the logic allows. The exit button
    // reads as stop, so a click on it during a run only sets m_stop.
    m_command1[0]->setEnabled(!m_running && m_logic.exportEnabled());
    m_command1[2]->setEnabled(!m_running && m_logic.checkEnabled());
    m_command1[1]->setText(m_running ? QStringLiteral("停 止") : QStringLiteral("退 出"));
}

bool DB_Export::step(long long done, long long total) {
    // The maximum is total clamped to at least 1, so a total of 0 shows an empty bar rather than a
    // busy one. It is also clamped to at most 2^30 so it fits an int. For example, done 50 of
    // total 200 sets maximum 200 and value 50.
    m_bar->setMaximum(int(std::min<long long>(std::max<long long>(total, 1), 1 << 30)));
    m_bar->setValue(int(std::min(done, total)));
    m_bar->show();
    // Pumping events here lets a stop click or a close reach m_stop while the work runs further
    // down this call stack.
    QApplication::processEvents();
    return !m_stop;
}

void DB_Export::showReport(const QString& path) {
    // A replaced opener takes every report. Otherwise the desktop's handler opens the file, and
    // only if that fails does an info box give the path.
    if (reportOpener())
        reportOpener()(path);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        platform::ui::info(QStringLiteral("检查结果已写入“%1”，但没有找到打开文本文件的程序。")
                               .arg(QDir::toNativeSeparators(path)),
                           QStringLiteral("提示"), this);
}

void DB_Export::Command3_Click() {
    if (m_running)
        return;
    // The dialog proposes the name that Get_FileName takes from the current path.
    const QString proposed = common::Get_FileName(m_logic.path());
    QString file;
    if (saveChooser()) {
        file = saveChooser()(this, proposed);
    } else {
        QFileDialog dlg(this, QStringLiteral("选择导出文件"));
        dlg.setAcceptMode(QFileDialog::AcceptSave);
        dlg.setOption(QFileDialog::DontConfirmOverwrite); // the export asks itself
        dlg.setNameFilter(QStringLiteral("MS Access Files(*.mdb)"));
        dlg.setDefaultSuffix(QStringLiteral("mdb"));
        dlg.selectFile(proposed);
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            file = dlg.selectedFiles().constFirst();
    }
    // An empty result is a cancel: the path and the buttons stay as they were.
    if (file.isEmpty())
        return;
    // pathChosen updates the logic's path and button flags, and refresh then shows them.
    m_logic.pathChosen(file);
    refresh();
}

void DB_Export::Command1_Click(int index) {
    // Index 1 is exit when idle and stop during a run. It is handled before the running guard so
    // that it still works while a run is in progress.
    if (index == 1) {
        if (m_running)
            m_stop = true;
        else
            accept();
        return;
    }
    if (m_running)
        return;
    if (index == 0) {
        // askExport makes its own tests and asks its own questions. Only Go goes on, and FocusPath
        // also puts the cursor back in the path box.
        const auto ask = m_logic.askExport();
        if (ask == DbExportLogic::Ask::FocusPath)
            m_text1->setFocus();
        if (ask != DbExportLogic::Ask::Go)
            return;
    }
    // m_stop is cleared for each run, so an earlier stop does not end this run at its first
    // progress call.
    m_running = true;
    m_stop = false;
    refresh();
    QString report;
    ExportOutcome out;
    if (index == 2)
        report = m_logic.Check_Submit_Data();
    else
        out = m_logic.exportNow();
    // The bar is hidden and the buttons restored before the outcome message, so the dialog is idle
    // while the message is up.
    m_bar->hide();
    m_running = false;
    refresh();
    if (index == 0)
        m_logic.tellOutcome(out);
    // The check returns a report path only when the report has findings, so a clean check opens
    // nothing.
    if (!report.isEmpty())
        showReport(report);
}

void DB_Export::closeEvent(QCloseEvent* e) {
    // During a run, a close only asks the run to stop. The event is ignored, so the dialog stays
    // open until the running call returns.
    if (m_running) {
        m_stop = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void DB_Export::reject() {
    // Esc comes here. During a run it sets m_stop the same way, instead of closing the dialog.
    if (m_running) {
        m_stop = true;
        return;
    }
    QDialog::reject();
}

} // namespace reports
