/*
 * Checks ConnectionText::parse against a table of connection texts. Each case gives an input text
 * and the kind, file, data source, user and password that parsing must produce. Absent fields are
 * compared as empty strings.
 */
#include "platform/db/Database.h"

#include <gtest/gtest.h>

using platform::db::ConnectionText;
using Kind = ConnectionText::Kind;

namespace {

// One row of the table. Every field is converted with QString::fromUtf8, so an expected empty
// field is written as "".
struct TextCase {
    const char* text;
    Kind kind;
    const char* file;
    const char* dsn;
    const char* user;
    const char* password;
};

// Found by gtest through argument lookup, so a failing case is reported by its input text.
void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.text;
}

class ConnectionTextParse : public ::testing::TestWithParam<TextCase> {};

TEST_P(ConnectionTextParse, Fields) {
    const TextCase& c = GetParam();
    const ConnectionText ct = ConnectionText::parse(QString::fromUtf8(c.text));
    EXPECT_EQ(ct.kind, c.kind);
    EXPECT_EQ(ct.file, QString::fromUtf8(c.file));
    EXPECT_EQ(ct.dsn, QString::fromUtf8(c.dsn));
    EXPECT_EQ(ct.user, QString::fromUtf8(c.user));
    EXPECT_EQ(ct.password, QString::fromUtf8(c.password));
}

// The file form joins Dbq to DefaultDir, and "/" plus "a.mdb" gives "/a.mdb" with a single slash.
// The DSN form accepts lower-case keys and braced values. An empty DSN or empty text gives
// Invalid, yet user and password are still filled in.
INSTANTIATE_TEST_SUITE_P(
    Texts, ConnectionTextParse,
    ::testing::Values(
        // The Access text of a file: file joined with its folder.
        TextCase{"Driver={Microsoft Access Driver "
                 "(*.mdb)};Dbq=规划.mdb;DefaultDir=/data/plan;Uid=Admin;Pwd=abc;",
                 Kind::AccessFile, "/data/plan/规划.mdb", "", "Admin", "abc"},
        TextCase{"Driver={Microsoft Access Driver (*.mdb)};Dbq=a.mdb;DefaultDir=/;Uid=Admin;Pwd=;",
                 Kind::AccessFile, "/a.mdb", "", "Admin", ""},
        // A password with ';' runs to the final ';'.
        TextCase{
            "Driver={Microsoft Access Driver (*.mdb)};Dbq=a.mdb;DefaultDir=/d;Uid=Admin;Pwd=x;y;",
            Kind::AccessFile, "/d/a.mdb", "", "Admin", "x;y"},
        // The link's data-source text.
        TextCase{"DSN=登记库;UID=reader;PWD=secret;", Kind::DataSource, "", "登记库", "reader",
                 "secret"},
        TextCase{"DSN=R;UID=;PWD=;", Kind::DataSource, "", "R", "", ""},
        TextCase{"dsn=R;uid=u;pwd={a;b};", Kind::DataSource, "", "R", "u", "a;b"},
        // Inside braces "}}" stands for one '}'.
        TextCase{"DSN=R;UID=u;PWD={p;w}}d{x};", Kind::DataSource, "", "R", "u", "p;w}d{x"},
        TextCase{"DSN=;UID=u;PWD=p;", Kind::Invalid, "", "", "u", "p"},
        TextCase{"", Kind::Invalid, "", "", "", ""}));

} // namespace
