// The login dialog: user name, password, 【设置】 for the database file.
#pragma once

#include "shell/LogONLogic.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace shell {

class LogON : public QDialog {
    Q_OBJECT
public:
    explicit LogON(QWidget* parent = nullptr);

    void Command1_Click(int index);

    LogONLogic logic;
    QLineEdit* Text1[2] = {};
    QPushButton* Command1[3] = {};
    QLabel* Image1 = nullptr;

protected:
    void paintEvent(QPaintEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_ending = false;
};

} // namespace shell
