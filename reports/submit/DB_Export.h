// The submission export dialog "数据库上报导出": the current zoning, the
// target path, the completeness check and the export.
#pragma once

#include "reports/submit/DbExportLogic.h"

#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace reports {

// Chooses the file to save to; "" when cancelled. Tests replace it.
using SubmitSaveChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
void setSubmitSaveChooser(SubmitSaveChooser chooser);
// Opens the check's report; the desktop's text viewer unless replaced.
using ReportOpener = std::function<void(const QString& path)>;
void setReportOpener(ReportOpener opener);

class DB_Export : public QDialog {
    Q_OBJECT
public:
    // The page of export and import alike.
    static constexpr int kHelpTopic = 5730;

    explicit DB_Export(ExportInputs in, QWidget* parent = nullptr);

    void Command3_Click();
    void Command1_Click(int index);

    DbExportLogic& logic() { return m_logic; }
    QPushButton* button(int index) const { return m_command1[index]; }
    QLineEdit* pathBox() const { return m_text1; }
    QProgressBar* progressBar() const { return m_bar; }
    bool running() const { return m_running; }

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void refresh();
    void showReport(const QString& path);
    bool step(long long done, long long total);

    DbExportLogic m_logic;
    QLineEdit* m_text1 = nullptr;
    QPushButton* m_command1[3] = {};
    QProgressBar* m_bar = nullptr;
    bool m_running = false;
    bool m_stop = false;
};

} // namespace reports
