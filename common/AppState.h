// The application state shared by every window of a program: connections,
// current zoning and the hand-over variables between windows. One instance,
// shared by reference (App()); windows read and assign the members directly.
#pragma once

#include "platform/db/Database.h"

#include <QString>

#include <array>

namespace common {

using platform::db::ConnectionPtr;

// One registration-database link (0 mining-right, 1 exploration-right).
struct Ext_Link_Rec {
    bool Allow = false;
    ConnectionPtr Conn;     // open connection or none
    bool Connected = false; // passed its last test
    QString User;
    QString Password;
    QString Source; // data-source name or .mdb path
    bool Is_ODBC = false;
    int Link_Mode = 0; // 1 ODBC, 2 ODBC with an ORACLE driver, 3 Access file
};

struct Range_Rec {
    double West = 0, East = 0, South = 0, North = 0;
};

struct AppState {
    ConnectionPtr Main_Conn;
    ConnectionPtr Dict_Conn;
    ConnectionPtr Para_Conn;
    std::array<Ext_Link_Rec, 2> Ext_Link;

    QString Cur_FAQ_UID;
    QString Cur_Area_Name;
    QString Cur_Area_Type;
    int Dlg_Return = 0;
    QString Control_Mine_Codes;
    int Printer_Count = 0;
    QString Help_File;
    QString Log_File;
    QString Login_User;
    QString Login_Password; // typed at login; only the working database's key
    QString ODBC_Driver;    // driver preselected in the settings dialog
    QString Back_Picture;   // main-window background chosen for this run
    QString Gov_Code;
    QString Gov_Name;
    QString DB_Path;
    QString DB_Ver;
    int DIC_Kind = 0;
    int Edit_Form_Kind = 0;
    bool Show_PointNo = true;
    Range_Rec Cur_Range;
    QString Cur_ITEM_UID;
    int Cur_Seq = 0;
    bool Map_Data_OK = false;

    // The program folder (where the executables and side files are).
    QString Program_Dir;
};

// The open connection of registration link `index` (0 mining, 1
// exploration) while the user allows the link; null otherwise, so that a
// link switched off is never read, whatever connection it still holds.
ConnectionPtr registrationLink(int index);

// The one instance of the running program. Its first use also registers the
// SQL functions built on the runtime conversions (registerSqlFunctions).
AppState& App();
void registerSqlFunctions();

// The fixed list of mineral codes under total-quantity control.
inline constexpr const char* kControlMineCodes =
    "32014,32019,52500,52501,52502,52503,52504,52505,52506,52507,52508,52509,52600,52601,"
    "52602,52603,52604,52605,52606";

} // namespace common
