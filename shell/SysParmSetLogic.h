// The system settings dialog: the two registration links (allowed, user,
// password, data source or Access file, test) and the main window's
// background picture. The form SYS_Parm_Set mirrors these fields.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

namespace shell {

class SysParmSetLogic {
public:
    struct LinkView {
        bool checked = false; // Check2(k)
        QString user;         // CKTxt(0) / TKTxt(0)
        QString password;     // CKTxt(1) / TKTxt(1)
        QString rlab;         // Rlab(k)
    };

    static constexpr const char* kPassed = "通过测试";
    static constexpr const char* kNotPassed = "未通过测试";

    LinkView link[2];
    QString TextMap;
    int Link_Kind = 0;

    // The link page (Pic1).
    bool pageVisible = false;
    int option = 0; // 0 data source, 1 Access file
    QString dsnText;
    QStringList dsnList;
    QStringList driverList;
    int driverIndex = -1;
    QString Text4;
    QString pageTitle;

    // Applies the background picture to the main window (empty: built-in).
    std::function<void(const QString& path)> applyBackground;
    // Lists of the ODBC driver manager; replaceable for tests.
    std::function<QStringList()> listDrivers;
    std::function<QStringList()> listDataSources;

    void Form_Load();
    void Show_LinkParm();
    void Fill_ODBCList();
    void Check2_Click(int k, bool checked);
    void openLinkPage(int k); // CKcom(0) / TKcom(0)
    void Option1_Click(int index);
    void Command3_Click(const QString& chosen);
    bool cmdOK_Click(); // true when the page closes
    void cmdCancel_Click();
    void testLink(int k); // CKcom(1) / TKcom(1)
    void Command2_Click(const QString& chosen);
    bool accept(); // 确 定: true when the dialog closes
    void cancel(); // 取 消

private:
    void Show_LinkPage();
    bool Check_LinkTest();
    void Apply_SysParm();
};

} // namespace shell
