// The dialog in which the user names the latest and the earlier submission
// database.
#pragma once

#include "compare/CompareSetup.h"

#include <QDialog>

#include <functional>

class QLineEdit;

namespace compare {

// Chooses a file to open; empty when cancelled. Tests replace it.
using OpenFileChooser = std::function<QString(QWidget* parent)>;
void setOpenFileChooser(OpenFileChooser chooser);

class File_Comp_Set : public QDialog {
    Q_OBJECT
public:
    File_Comp_Set(CompareSetup& setup, QWidget* parent = nullptr);

    // 1 once the choice has been accepted.
    int Comp_Accepted = 0;

    QLineEdit* path(int i) const { return m_text[i]; }
    void Command1_Click(int index);
    void Command2_Click(int index);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    CompareSetup& m_setup;
    QLineEdit* m_text[2];
};

} // namespace compare
