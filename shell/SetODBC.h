// The database file dialog: the working plan database to log in to.
#pragma once

#include "shell/SetODBCLogic.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace shell {

class SetODBC : public QDialog {
    Q_OBJECT
public:
    explicit SetODBC(QWidget* parent = nullptr);

    void Command3_Click();
    void cmdOK_Click();

    SetODBCLogic logic;
    QLineEdit* Text2 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace shell
