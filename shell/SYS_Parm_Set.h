// The system settings dialog: registration-database links and the main
// window's background picture.
#pragma once

#include "shell/SysParmSetLogic.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace shell {

class GradientBand;

class SYS_Parm_Set : public QDialog {
    Q_OBJECT
public:
    explicit SYS_Parm_Set(QWidget* parent = nullptr);

    // Handlers, each reading the widgets into the logic and back.
    void Check2_Click(int k);
    void linkSetup(int k); // CKcom(0) / TKcom(0)
    void linkTest(int k);  // CKcom(1) / TKcom(1)
    void Option1_Click(int index);
    void Command3_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void Command2_Click();
    void Command1_Click(int index);

    void reject() override;

    SysParmSetLogic logic;

    QTabWidget* SSTab1 = nullptr;
    QCheckBox* Check2[2] = {};
    QGroupBox* Frame4[2] = {};
    QPushButton* setupButton[2] = {}; // CKcom(0), TKcom(0)
    QPushButton* testButton[2] = {};  // CKcom(1), TKcom(1)
    QLineEdit* userBox[2] = {};       // CKTxt(0), TKTxt(0)
    QLineEdit* passwordBox[2] = {};   // CKTxt(1), TKTxt(1)
    QLabel* Rlab[2] = {};
    QLineEdit* TextMap = nullptr;
    QPushButton* Command2 = nullptr;
    QPushButton* Command1[2] = {};

    QWidget* Pic1 = nullptr;
    QLabel* Label3 = nullptr;
    QRadioButton* Option1[2] = {};
    QGroupBox* fraConnection = nullptr;
    QComboBox* cboDSNList = nullptr;
    QComboBox* cboDrivers = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* Text4 = nullptr;
    QPushButton* Command3 = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdCancel = nullptr;

private:
    void syncIn();
    void syncOut();
    QStackedWidget* m_stack = nullptr;
};

} // namespace shell
