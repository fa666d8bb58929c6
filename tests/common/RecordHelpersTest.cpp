/*
 * Tests the record helpers against temporary database files built by TempDb. The areas covered are
 * GUID text, the largest sequence of a table, numeric field writes and field texts through a
 * Recordset, record counting, connection text for a file path, the open-form number, and table and
 * field existence. Get_MaxSeq reads the connection stored in App().Main_Conn, so that test points
 * it at the temporary file inside a ScopedAppState. MessageScript records the message boxes shown
 * while it lives, which lets the error path be checked without a dialog. The form test changes the
 * shared Form_Open array and clears it again at its end.
 */
#include "TempDb.h"

#include "common/AppState.h"
#include "common/RecordHelpers.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ScopedAppState.h"

#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

using namespace common;
using commontest::TempDb;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;
using platform::ui::MessageScript;

namespace {

// guidText writes every UUID field as upper-case hex with no braces or dashes, padding each to
// full width. In the second case 0xA1 becomes 000000A1, 5 becomes 0005, 0xB becomes 000B and the
// first byte 5 becomes 05.
TEST(RecordHelpers, GuidTextPadsEveryPart) {
    EXPECT_EQ(guidText(QUuid(QStringLiteral("{6B29FC40-CA47-1067-B31D-00DC01CA0000}"))),
              QStringLiteral("6B29FC40CA471067B31D00DC01CA0000"));
    EXPECT_EQ(guidText(QUuid(0xA1, 0x5, 0xB, 5, 0, 0, 0, 0, 0, 0, 0xAB)),
              QStringLiteral("000000A10005000B05000000000000AB"));
    // Each of 100 Get_GUID results must be 32 upper-case hex digits, and the set must end with 100
    // entries, so any repeat within the run fails the test.
    static const QRegularExpression hex(QStringLiteral("^[0-9A-F]{32}$"));
    QSet<QString> seen;
    for (int i = 0; i < 100; ++i) {
        const QString g = Get_GUID();
        EXPECT_TRUE(hex.match(g).hasMatch()) << g.toStdString();
        seen.insert(g);
    }
    EXPECT_EQ(seen.size(), 100);
}

TEST(RecordHelpers, MaxSeqOfATable) {
    testsupport::ScopedAppState state;
    TempDb db(QStringLiteral("plan.mdb"),
              {QStringLiteral("create table DB_T (ITEM_UID VARCHAR(32), QT_SEQUENCE INTEGER)")});
    App().Main_Conn = db.conn();
    // An empty table gives 0, and so does a table whose only sequence is NULL.
    EXPECT_EQ(Get_MaxSeq(QStringLiteral("DB_T")), 0);
    db.exec(QStringLiteral("insert into DB_T values ('a', NULL)"));
    EXPECT_EQ(Get_MaxSeq(QStringLiteral("DB_T")), 0);
    db.exec(QStringLiteral("insert into DB_T values ('b', 3)"));
    db.exec(QStringLiteral("insert into DB_T values ('c', 70000)"));
    db.exec(QStringLiteral("insert into DB_T values ('d', 7)"));
    EXPECT_EQ(Get_MaxSeq(QStringLiteral("DB_T")), 70000); // beyond 16 bits

    // A missing table makes Get_MaxSeq return 0 after exactly one box. Its text starts with the
    // expected prefix, which ends in a minus sign ahead of a negative code, holds "\n\r" in that
    // order, and has no icon.
    MessageScript script;
    EXPECT_EQ(Get_MaxSeq(QStringLiteral("NO_SUCH_TABLE")), 0);
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_TRUE(script.lastText().startsWith(QStringLiteral("存记录时发现有非法数据。代码: -")))
        << script.lastText().toStdString();
    EXPECT_TRUE(script.lastText().contains(QStringLiteral("\n\r")));
    EXPECT_EQ(script.shown()[0].icon, platform::ui::Icon::None);
}

TEST(RecordHelpers, FieldWritesAndTexts) {
    TempDb db(QStringLiteral("plan.mdb"),
              {QStringLiteral("create table DB_T (ITEM_UID VARCHAR(32), QT_A DOUBLE, QT_B INTEGER, "
                              "NA_MEMO TEXT, DT_D DATETIME)")});
    // A keyset cursor with optimistic locking is opened so that the new row can be added and later
    // updated in place.
    Recordset rs;
    rs.open(QStringLiteral("select * from DB_T"), db.conn(), CursorType::Keyset,
            LockType::Optimistic);
    rs.addNew();
    rs[QStringLiteral("ITEM_UID")] = QStringLiteral("X");
    // Set_FieldNum returns true once numeric text is stored, here into a DOUBLE and an INTEGER
    // column.
    EXPECT_TRUE(Set_FieldNum(rs[QStringLiteral("QT_A")], QStringLiteral("12.5")));
    EXPECT_TRUE(Set_FieldNum(rs[QStringLiteral("QT_B")], QStringLiteral("7")));
    rs[QStringLiteral("NA_MEMO")] = QString();
    rs[QStringLiteral("DT_D")] = QStringLiteral("2026-01-05");
    rs.update();
    rs.close();

    rs.open(QStringLiteral("select * from DB_T"), db.conn(), CursorType::Keyset,
            LockType::Optimistic);
    ASSERT_FALSE(rs.eof());
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("QT_A")).toDouble(), 12.5);
    // Get_FieldStr gives each stored kind as plain text: the double as "12.5", the integer as "7",
    // an empty memo as an empty string, and the date as "2026-01-05".
    EXPECT_EQ(Get_FieldStr(rs[QStringLiteral("QT_A")]), QStringLiteral("12.5"));
    EXPECT_EQ(Get_FieldStr(rs[QStringLiteral("QT_B")]), QStringLiteral("7"));
    EXPECT_EQ(Get_FieldStr(rs[QStringLiteral("NA_MEMO")]), QString());
    EXPECT_EQ(Get_FieldStr(rs[QStringLiteral("DT_D")]), QStringLiteral("2026-01-05"));

    // abc leaves the field as it is; "" and Null store Null.
    EXPECT_FALSE(Set_FieldNum(rs[QStringLiteral("QT_A")], QStringLiteral("abc")));
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("QT_A")).toDouble(), 12.5);
    EXPECT_TRUE(Set_FieldNum(rs[QStringLiteral("QT_A")], QString()));
    EXPECT_TRUE(Set_FieldNum(rs[QStringLiteral("QT_B")], QVariant()));
    rs.update();
    rs.close();
    // Reopening a read-only static cursor shows that update() stored the Nulls in the file, not
    // just in the row buffer.
    rs.open(QStringLiteral("select * from DB_T"), db.conn(), CursorType::Static,
            LockType::ReadOnly);
    EXPECT_TRUE(rs[QStringLiteral("QT_A")].isNull());
    EXPECT_TRUE(rs[QStringLiteral("QT_B")].isNull());
    EXPECT_EQ(Get_FieldStr(rs[QStringLiteral("QT_A")]), QString());
}

TEST(RecordHelpers, RecCountLeavesTheFirstRow) {
    TempDb db(QStringLiteral("plan.mdb"), {QStringLiteral("create table DB_T (N INTEGER)")});
    Recordset rs;
    rs.open(QStringLiteral("select N from DB_T order by N"), db.conn(), CursorType::Static);
    // An empty recordset counts 0 and is left at end of file.
    EXPECT_EQ(Get_RecCount(rs), 0);
    EXPECT_TRUE(rs.eof());
    rs.close();
    for (int i = 1; i <= 5; ++i)
        db.exec(QStringLiteral("insert into DB_T values (?)"), {i});
    rs.open(QStringLiteral("select N from DB_T order by N"), db.conn(), CursorType::Static);
    // The cursor is moved to the last row first. Get_RecCount still counts all 5 rows and
    // afterwards leaves the cursor on the first row, N = 1.
    rs.moveLast();
    EXPECT_EQ(Get_RecCount(rs), 5);
    EXPECT_EQ(rs.value(0).toInt(), 1);
}

// Access_Conn_String splits the path at its last slash or backslash into Dbq and DefaultDir, and
// puts the second argument after Pwd=. A root keeps its separator, as "/" and "C:\", while deeper
// directories lose the trailing one.
TEST(RecordHelpers, ConnectionTextOfAFile) {
    struct Case {
        const char* path;
        const char* text;
    } cases[] = {
        {"/home/u/plan.mdb", "Driver={Microsoft Access Driver "
                             "(*.mdb)};Dbq=plan.mdb;DefaultDir=/home/u;Uid=Admin;Pwd=pw;"},
        {"/plan.mdb",
         "Driver={Microsoft Access Driver (*.mdb)};Dbq=plan.mdb;DefaultDir=/;Uid=Admin;Pwd=pw;"},
        {"C:\\plan.mdb",
         "Driver={Microsoft Access Driver (*.mdb)};Dbq=plan.mdb;DefaultDir=C:\\;Uid=Admin;Pwd=pw;"},
        {"C:\\data\\plan.mdb", "Driver={Microsoft Access Driver "
                               "(*.mdb)};Dbq=plan.mdb;DefaultDir=C:\\data;Uid=Admin;Pwd=pw;"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Access_Conn_String(QString::fromUtf8(c.path), QStringLiteral("pw")),
                  QString::fromUtf8(c.text));

    // The text opens the file it names.
    TempDb db(QStringLiteral("数据 库.mdb"), {QStringLiteral("create table DB_T (N INTEGER)")});
    auto conn = platform::db::Connection::create();
    conn->open(Access_Conn_String(db.path(), QString()));
    EXPECT_TRUE(Table_Exists(QStringLiteral("DB_T"), *conn));
}

TEST(RecordHelpers, OpenFormCount) {
    Form_Open.fill(false);
    // With nothing open the result is -1, and with forms 2 and 5 open it is 1. Form 0 changes
    // nothing.
    EXPECT_EQ(Get_OpenFormNum(), -1);
    Form_Open[2] = Form_Open[5] = true;
    EXPECT_EQ(Get_OpenFormNum(), 1);
    Form_Open[0] = true; // not one of the seven
    EXPECT_EQ(Get_OpenFormNum(), 1);
    Form_Open.fill(false);
}

// The AUTOINCREMENT table makes SQLite create sqlite_sequence, so an internal table really exists
// for Table_Exists to reject.
TEST(RecordHelpers, SchemaTests) {
    TempDb db(
        QStringLiteral("plan.mdb"),
        {QStringLiteral("create table DB_MAIN_AREA_MESS (DQ_UID VARCHAR(32), QT_SEQUENCE INTEGER)"),
         QStringLiteral("create table T_AUTO (ID INTEGER PRIMARY KEY AUTOINCREMENT)"),
         QStringLiteral("insert into T_AUTO default values"),
         QStringLiteral("create view DB_PLAN_MINING as select * from DB_MAIN_AREA_MESS")});
    EXPECT_TRUE(Table_Exists(QStringLiteral("DB_MAIN_AREA_MESS"), db.conn()));
    // A view in a table's place is no table.
    EXPECT_FALSE(Table_Exists(QStringLiteral("DB_PLAN_MINING"), db.conn()));
    // The table name matches only in its exact case.
    EXPECT_FALSE(Table_Exists(QStringLiteral("db_main_area_mess"), db.conn()));
    EXPECT_FALSE(Table_Exists(QStringLiteral("sqlite_sequence"), db.conn()));
    EXPECT_FALSE(Table_Exists(QStringLiteral("sqlite_master"), db.conn()));
    Recordset rs;
    rs.open(QStringLiteral("select * from DB_MAIN_AREA_MESS"), db.conn());
    // Field_Exists ignores case, so "qt_sequence" finds QT_SEQUENCE, but a shorter prefix such as
    // QT_SEQ finds nothing.
    EXPECT_TRUE(Field_Exists(QStringLiteral("qt_sequence"), rs));
    EXPECT_FALSE(Field_Exists(QStringLiteral("QT_SEQ"), rs));
}

} // namespace
