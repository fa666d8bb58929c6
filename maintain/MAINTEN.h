// The only window of the maintenance tool: source and target database, the
// source's password, the start button, a status line and a progress bar.
#pragma once

#include "maintain/Conversion.h"

#include <QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace maintain {

// Chooses a file to open; empty when cancelled. Tests replace it.
using OpenFileChooser = std::function<QString(QWidget* parent)>;
void setOpenFileChooser(OpenFileChooser chooser);

class MAINTEN : public QWidget {
    Q_OBJECT
public:
    MAINTEN(QString programDir, const QString& commandLine, QWidget* parent = nullptr);

    void Command1_Click(int index);
    void Command2_Click(int index);

    QLineEdit* path(int i) const { return m_text1[i]; }
    QLineEdit* password() const { return m_password; }
    QLabel* status() const { return m_status; }
    QProgressBar* progressBar() const { return m_bar; }
    bool running() const { return m_running; }
    // The last run's outcome.
    const ConversionReport& lastReport() const { return m_report; }

protected:
    void closeEvent(QCloseEvent* e) override;

private:
    QString m_programDir;
    QLineEdit* m_text1[2]{};
    QLineEdit* m_user = nullptr;
    QLineEdit* m_password = nullptr;
    QLabel* m_status = nullptr;
    QProgressBar* m_bar = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_exit = nullptr;
    bool m_running = false;
    bool m_stop = false;
    ConversionReport m_report;
};

} // namespace maintain
