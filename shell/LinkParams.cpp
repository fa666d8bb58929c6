/*
 * Moves the settings of the two registration-database links between 系统参数表 and the application
 * state, and opens their connections. Get_LinkParm reads both records and opens the allowed links
 * through Open_LinkDB. Save_LinkParm writes the records back with the passwords protected, and
 * Release_Links drops both connections. Row k of kFields holds the column names for Ext_Link[k].
 */
#include "shell/LinkParams.h"

#include "common/AppState.h"
#include "common/Runtime.h"
#include "common/SqlDialect.h"
#include "platform/db/OdbcCatalog.h"
#include "shell/SecretStore.h"

namespace shell {

using platform::db::Connection;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

namespace {

struct LinkFields {
    const char* allow;
    const char* mode;
    const char* source;
    const char* user;
    const char* password;
};

const LinkFields kFields[2] = {
    {"允许采矿权连接", "采矿权连接方式", "采矿权数据源名", "采矿权用户名", "采矿权密码"},
    {"允许探矿权连接", "探矿权连接方式", "探矿权数据源名", "探矿权用户名", "探矿权密码"},
};

QString name(const char* utf8) {
    return QString::fromUtf8(utf8);
}

// True only for a value that converts to the number 1, so a null, a non-number, 0 or 2 all give
// false. Save_LinkParm writes 1 or 0, which reads back correctly.
bool readAllow(const QVariant& v) {
    const auto n = common::ToNumber(v);
    return n && *n == 1.0;
}

// Any error from close is swallowed, and the pointer is reset in every case.
void release(common::ConnectionPtr& conn) {
    if (conn) {
        try {
            conn->close();
        } catch (...) {
        }
    }
    conn.reset();
}

} // namespace

QString linkTestQuery(int index) {
    return index == 0 ? QStringLiteral("select * from 采矿申请登记")
                      : QStringLiteral("select * from 勘查项目登记");
}

void Init_LinkParm() {
    for (auto& l : common::App().Ext_Link) {
        l.Allow = false;
        l.Connected = false;
        l.User.clear();
        l.Password.clear();
        l.Source.clear();
        l.Is_ODBC = true;
        l.Link_Mode = 1;
    }
}

bool Get_LinkParm() {
    auto& app = common::App();
    Recordset rs;
    rs.open(QStringLiteral("select * from 系统参数表"), app.Para_Conn, CursorType::Keyset,
            LockType::Optimistic);
    if (rs.eof()) {
        rs.close();
        return false;
    }
    for (int k = 0; k < 2; ++k) {
        auto& l = app.Ext_Link[k];
        const LinkFields& f = kFields[k];
        l.Allow = readAllow(rs.value(name(f.allow)));
        l.Link_Mode = int(common::Val(rs.text(name(f.mode))));
        l.Source = rs.text(name(f.source));
        l.User = rs.text(name(f.user));
        l.Password = unprotectSecret(rs.text(name(f.password)));
        // Modes 1 and 2 are ODBC data sources. Any other mode, including 0 from an empty or
        // non-numeric field, opens Source as a file.
        l.Is_ODBC = l.Link_Mode == 1 || l.Link_Mode == 2;
    }
    rs.close();
    for (int k = 0; k < 2; ++k) {
        auto& l = app.Ext_Link[k];
        // Only a link the user allowed is opened; any other is closed so that
        // no window reads a registration database the user switched off.
        // A link that fails to open now is not connected, whatever an
        // earlier test said.
        if (l.Allow) {
            l.Connected = Open_LinkDB(k);
        } else {
            l.Connected = false;
            release(l.Conn);
        }
    }
    return true;
}

void Save_LinkParm() {
    auto& app = common::App();
    Recordset rs;
    rs.open(QStringLiteral("select * from 系统参数表"), app.Para_Conn, CursorType::Keyset,
            LockType::Optimistic);
    if (rs.eof())
        rs.addNew();
    for (int k = 0; k < 2; ++k) {
        const auto& l = app.Ext_Link[k];
        const LinkFields& f = kFields[k];
        rs.field(name(f.allow)).setValue(l.Allow ? 1 : 0);
        rs.field(name(f.mode)).setValue(l.Link_Mode);
        rs.field(name(f.source)).setValue(l.Source);
        rs.field(name(f.user)).setValue(l.User);
        rs.field(name(f.password)).setValue(protectSecret(l.Password));
    }
    rs.update();
    rs.close();
}

bool Open_LinkDB(int index) {
    if (index != 0 && index != 1)
        return false;
    auto& l = common::App().Ext_Link[index];
    if (l.Source.isEmpty())
        return false;
    try {
        // The old connection is released first, and the new one is stored only after its test
        // query has run, so a failure at any step leaves the link with no connection. The query
        // goes through Trans_SQL2 with the link's mode.
        release(l.Conn);
        auto conn = Connection::create();
        if (l.Is_ODBC)
            conn->open(platform::db::odbcDsnConnectionString(l.Source, l.User, l.Password));
        else
            conn->openFile(l.Source, l.Password, true);
        Recordset rs;
        rs.open(common::Trans_SQL2(linkTestQuery(index), l.Link_Mode), conn);
        rs.close();
        l.Conn = conn;
        return true;
    } catch (...) {
        // No message here: the callers report a failed link.
        release(l.Conn);
        return false;
    }
}

void Release_Links() {
    for (auto& l : common::App().Ext_Link)
        release(l.Conn);
}

} // namespace shell
