/*
 * Builds the import dialog and, while still in the constructor, asks for the source file and loads
 * it through DbImportLogic. Dlg_Return is therefore known before the caller decides whether to
 * show the dialog. The load may join a multi-disk set behind a progress dialog, whose cancel
 * abandons the set. Import then runs the merge inside Command1_Click, with a stop button, an
 * animation and a progress bar. The logic's onProgress pumps events so that stop, Esc and close
 * can set m_stop, and the dialog accepts after any outcome.
 */
#include "reports/submit/DB_Import.h"

#include "platform/ui/Help.h"
#include "platform/ui/Windows.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

namespace {
// Stays empty until setSubmitOpenChooser gives it a function, which then takes the place of the
// open dialog.
SubmitOpenChooser& openChooser() {
    static SubmitOpenChooser c;
    return c;
}
} // namespace

void setSubmitOpenChooser(SubmitOpenChooser chooser) {
    openChooser() = std::move(chooser);
}

DB_Import::DB_Import(platform::db::Connection& work, QString workVersion, QString programDir,
                     QString workPath, QWidget* parent)
    : QDialog(parent),
      m_logic(work, std::move(workVersion), std::move(programDir), std::move(workPath)) {
    setObjectName(QStringLiteral("DB_Import"));
    setWindowTitle(QStringLiteral("数据库导入"));
    platform::ui::installHelpKey(this, kHelpTopic);

    auto* top = new QVBoxLayout(this);
    m_animationArea = new QWidget(this);
    m_animationArea->setFixedHeight(60);
    m_animationArea->hide();
    top->addWidget(m_animationArea);
    const char* frames[2] = {" 源数据库 ", " 目标数据库 "};
    for (int i = 0; i < 2; ++i) {
        auto* frame = new QGroupBox(QString::fromUtf8(frames[i]), this);
        frame->setObjectName(QStringLiteral("Frame1_%1").arg(i));
        auto* l = new QHBoxLayout(frame);
        m_label1[i] = new QLabel(frame);
        m_label1[i]->setObjectName(QStringLiteral("Label1_%1").arg(i));
        m_label1[i]->setMinimumWidth(420);
        m_label1[i]->setWordWrap(true);
        l->addWidget(m_label1[i]);
        top->addWidget(frame);
    }
    // A first text for the target frame. It is replaced at the end of the constructor only when a
    // file was chosen.
    m_label1[1]->setText(QStringLiteral("Zenvora"));
    m_checkSame = new QCheckBox(QStringLiteral("覆盖重复记录"), this);
    m_checkSame->setObjectName(QStringLiteral("CheckSame"));
    top->addWidget(m_checkSame);
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("PBar"));
    m_bar->setTextVisible(false);
    m_bar->hide();
    top->addWidget(m_bar);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    const char* captions[3] = {"导 入", "取 消", "帮 助"};
    for (int i = 0; i < 3; ++i) {
        m_command1[i] = new QPushButton(QString::fromUtf8(captions[i]), this);
        m_command1[i]->setObjectName(QStringLiteral("Command1_%1").arg(i));
        m_command1[i]->setAutoDefault(false);
        connect(m_command1[i], &QPushButton::clicked, this, [this, i]() { Command1_Click(i); });
        buttons->addWidget(m_command1[i]);
    }
    // While the merge runs, the one command left stops it.
    m_stopButton = new QPushButton(QStringLiteral("停 止"), this);
    m_stopButton->setObjectName(QStringLiteral("StopImport"));
    m_stopButton->hide();
    // Only sets the flag; the merge sees it at its next progress call.
    connect(m_stopButton, &QPushButton::clicked, this, [this]() { m_stop = true; });
    buttons->addWidget(m_stopButton);
    top->addLayout(buttons);
    platform::ui::useWindowKeys(this);

    // Form_Load: the source first; the dialog is shown only with one.
    QString chosen;
    if (openChooser()) {
        // The chooser and the file dialog get the caller's parent, since this dialog is not shown
        // yet.
        chosen = openChooser()(parent);
    } else {
        QFileDialog dlg(parent, QStringLiteral("选择导入数据库"));
        dlg.setAcceptMode(QFileDialog::AcceptOpen);
        dlg.setFileMode(QFileDialog::ExistingFile);
        dlg.setNameFilter(QStringLiteral("MS Access Files (*.mdb)"));
        if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty())
            chosen = dlg.selectedFiles().constFirst();
    }
    // Cancelled: m_return stays 0 and the labels stay unset, so the caller is not to show the
    // dialog.
    if (chosen.isEmpty())
        return;
    adjustSize();
    platform::ui::centreOnScreen(this);
    // Joining a set from removable disks may take a while: it shows and can
    // be stopped (which abandons the set).
    QProgressDialog joining(QStringLiteral("正在合并分盘保存的数据库..."), QStringLiteral("取 消"),
                            0, 0, parent);
    joining.setWindowTitle(QStringLiteral("数据库导入"));
    // With a range of 0 to 0 the progress dialog is a busy indicator. It appears only if the join
    // lasts 800 ms.
    joining.setMinimumDuration(800);
    m_logic.diskSet().onProgress = [&joining](qint64 done) {
        // Only a call whose running total lies within the first block past a multiple of 256 KB
        // updates the window. For example, done 262144 updates it, while done 266240 (262144 +
        // 4096) returns at once.
        if (done % (256 * 1024) >= DiskSetJoin::kBlock)
            return true; // a look at the window every 256 KB
        joining.setLabelText(QStringLiteral("正在合并分盘保存的数据库... %1 KB").arg(done / 1024));
        QApplication::processEvents();
        // Cancel makes the join return "", so load gives 0.
        return !joining.wasCanceled();
    };
    m_return = m_logic.load(chosen);
    // The callback holds a reference to the local progress dialog, so it is cleared before that
    // dialog goes out of scope.
    m_logic.diskSet().onProgress = nullptr;
    m_label1[0]->setText(QDir::toNativeSeparators(m_logic.sourceLabel()));
    m_label1[1]->setText(QDir::toNativeSeparators(m_logic.targetLabel()));
}

void DB_Import::Command1_Click(int index) {
    if (m_running)
        return;
    if (index == 1) {
        reject();
        return;
    }
    if (index == 2) {
        platform::ui::showHelp(kHelpTopic, this);
        return;
    }
    // Every command is hidden, so during the merge the only ways out are stop, Esc or close, and
    // each of them sets m_stop.
    m_checkSame->hide();
    for (QPushButton* b : m_command1)
        b->hide();
    m_stopButton->show();
    m_animationArea->show();
    m_running = true;
    m_stop = false;
    // The merge runs inside this call, so the changed layout is painted now, before the merge
    // starts.
    repaint();
    // The check box is hidden but keeps its state, which is read here.
    const bool overwrite = m_checkSame->isChecked();
    m_anim.Create(m_animationArea, m_logic.animationPath(), 10, 5, 300, 50);
    m_anim.AnimatePlay();
    // A total of 0 or less hides the bar, and the table index is not used. Values are clamped to
    // 2^30 so they fit an int.
    m_logic.onProgress = [this](int, long long done, long long total) {
        if (total > 0) {
            m_bar->setMaximum(int(std::min<long long>(total, 1 << 30)));
            m_bar->setValue(int(std::min(done, total)));
            m_bar->show();
        } else {
            m_bar->hide();
        }
        QApplication::processEvents();
        return !m_stop;
    };
    const ImportOutcome out = m_logic.mergeNow(overwrite);
    m_anim.AnimateStop();
    m_anim.Destroy();
    m_stopButton->hide();
    m_bar->hide();
    m_outcome = out;
    m_running = false;
    // The outcome is told and the dialog accepted whatever the outcome is, a stopped or failed
    // merge included. lastOutcome keeps it for the caller.
    DbImportLogic::tellOutcome(out);
    accept();
}

void DB_Import::closeEvent(QCloseEvent* e) {
    // During the merge a close only requests a stop and is ignored, so the dialog stays until
    // mergeNow returns.
    if (m_running) {
        m_stop = true;
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void DB_Import::reject() {
    // Esc comes here. While merging, it requests a stop instead of closing.
    if (m_running) {
        m_stop = true;
        return;
    }
    QDialog::reject();
}

} // namespace reports
