// The submission import dialog "数据库导入": the source chosen while it
// loads (a multi-disk set joined), the target, the overwrite choice and
// the merge with its progress.
#pragma once

#include "platform/ui/LOADPROM.h"
#include "reports/submit/DbImportLogic.h"

#include <QDialog>

#include <functional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace reports {

// Chooses the file to import; "" when cancelled. Tests replace it.
using SubmitOpenChooser = std::function<QString(QWidget* parent)>;
void setSubmitOpenChooser(SubmitOpenChooser chooser);

class DB_Import : public QDialog {
    Q_OBJECT
public:
    static constexpr int kHelpTopic = 5730;

    // Runs Form_Load: asks for the source; Dlg_Return tells whether to show it.
    DB_Import(platform::db::Connection& work, QString workVersion, QString programDir,
              QString workPath, QWidget* parent = nullptr);

    int Dlg_Return() const { return m_return; }
    void Command1_Click(int index);

    DbImportLogic& logic() { return m_logic; }
    QCheckBox* checkSame() const { return m_checkSame; }
    QPushButton* button(int index) const { return m_command1[index]; }
    QLabel* label(int index) const { return m_label1[index]; }
    bool running() const { return m_running; }
    const ImportOutcome& lastOutcome() const { return m_outcome; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    DbImportLogic m_logic;
    int m_return = 0;
    QLabel* m_label1[2] = {};
    QCheckBox* m_checkSame = nullptr;
    QPushButton* m_command1[3] = {};
    QPushButton* m_stopButton = nullptr;
    QProgressBar* m_bar = nullptr;
    QWidget* m_animationArea = nullptr;
    platform::ui::CAnimate32 m_anim;
    bool m_running = false;
    bool m_stop = false;
    ImportOutcome m_outcome;
};

} // namespace reports
