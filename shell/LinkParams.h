// The two registration-database links (0 mining-right, 1 exploration-right):
// their settings in 系统参数表 of para.sys, and opening and testing a link.
#pragma once

#include <QString>

namespace shell {

// Resets both link records; their connections stay as they are.
void Init_LinkParm();

// Reads the first row of 系统参数表 into both records and opens the links
// the user has allowed. A link that is not allowed is closed, so that no
// window can use it. False when the table has no row.
bool Get_LinkParm();

// Writes both records into the first row (appended when missing). The
// passwords are stored protected.
void Save_LinkParm();

// Opens link index and runs its test query; true when both worked. On
// failure the link has no connection.
bool Open_LinkDB(int index);

// The test query of a link before the dialect adapter.
QString linkTestQuery(int index);

// Releases both links' connections.
void Release_Links();

} // namespace shell
