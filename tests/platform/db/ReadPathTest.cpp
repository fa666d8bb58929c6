// The read path of the layer, run alike on SQLCipher and on PostgreSQL
// through ODBC: what the registration pickers and imports rely on.
#include "Engines.h"

#include <QDateTime>

using namespace platform::db;
using dbtest::EngineKind;
using dbtest::EngineSession;

namespace {

// Runs every test once per engine, on a fresh session holding the five registration rows.
class ReadPath : public ::testing::TestWithParam<EngineKind> {
protected:
    void SetUp() override {
        // Skips or fails before any session is made. gtest does not run the test body after a skip
        // or fatal failure in SetUp, so s is never used while null.
        DBTEST_REQUIRE_ENGINE(GetParam());
        s = std::make_unique<EngineSession>(GetParam());
        dbtest::makeMiningRegistration(*s);
    }
    std::unique_ptr<EngineSession> s;

    // Rewinds with moveFirst so every row is collected whatever the current position, and leaves
    // the cursor at EOF.
    QStringList column(Recordset& rs, const QString& name) {
        QStringList out;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(name);
        return out;
    }
    // The clause is appended after a trailing space, so callers pass a whole "WHERE ..." text. The
    // empty default counts every row.
    long long count(const QString& where = QString()) {
        return s->conn->scalar(QStringLiteral("SELECT COUNT(*) FROM 采矿申请登记 ") + where)
            .toLongLong();
    }
};

// The mining picker's statement: cancellations left out, latest start first,
// then latest acceptance.
TEST_P(ReadPath, PickerStatementOrdersAndFilters) {
    Recordset rs;
    // Type 1070 drops G2. The rest sort by start date descending: G3 (2021-03-01), G1
    // (2020-01-05), G4 (2018-06-30), G5 (2017-01-01). Both engines must accept the trailing ';'.
    rs.open(QStringLiteral("select * from 采矿申请登记 where 项目类型<>1070 ORDER BY 有效期起 "
                           "DESC,受理日期 DESC;"),
            s->conn, CursorType::Keyset, LockType::Optimistic);
    EXPECT_EQ(column(rs, QStringLiteral("CK_GUID")), QStringList({"G3", "G1", "G4", "G5"}));
    // The keyset cursor reports all 4 rows, read here after column() has left it at EOF.
    EXPECT_EQ(rs.recordCount(), 4);
}

TEST_P(ReadPath, BoundValuesSelectAndCount) {
    Recordset rs;
    // Parameters come last and bind to the '?' marks in order.
    rs.open(QStringLiteral("select 矿山名称, 申请人 from 采矿申请登记 where CK_GUID=?"), s->conn,
            CursorType::Static, LockType::ReadOnly, {QStringLiteral("G3")});
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs.text(QStringLiteral("矿山名称")), QStringLiteral("铜矿"));
    // Exactly one row has G3, so the next move reaches EOF.
    rs.moveNext();
    EXPECT_TRUE(rs.eof());

    // A value that looks like SQL stays a value.
    rs.open(QStringLiteral("select * from 采矿申请登记 where 矿山名称=?"), s->conn,
            CursorType::Static, LockType::ReadOnly, {QStringLiteral("x' OR '1'='1")});
    // The quoted text is bound as a value and matches no mine name, so nothing is returned.
    EXPECT_TRUE(rs.eof());

    // Type > 1000 holds for all five rows. Area >= 0.75 keeps G1 (1.25), G4 (3.5) and G5 (0.75),
    // and drops G2 (0.5) and G3, whose area is Null: 3 rows.
    EXPECT_EQ(s->conn
                  ->scalar(QStringLiteral("select COUNT(*) from 采矿申请登记 where 项目类型>? "
                                          "and 矿区面积>=?"),
                           {1000, 0.75})
                  .toInt(),
              3);
    // execute returns the number of rows affected. Type < 1035 matches G1 (1010), G4 (1020) and G3
    // (1030): 3 rows.
    EXPECT_EQ(s->conn->execute(
                  QStringLiteral("UPDATE 采矿申请登记 SET 设计年限=? WHERE 项目类型<?"), {7, 1035}),
              3);
    // When no row matches, the update returns 0 rather than throwing.
    EXPECT_EQ(s->conn->execute(QStringLiteral("UPDATE 采矿申请登记 SET 设计年限=1 WHERE CK_GUID=?"),
                               {QStringLiteral("none")}),
              0);
    // Only the three updated rows hold 7; G2 keeps 5 and G5 keeps 8.
    EXPECT_EQ(count(QStringLiteral("WHERE 设计年限=7")), 3);
}

// The import's overlap condition as the dialog writes it (blank before a
// non-negative number).
TEST_P(ReadPath, OverlapConditionWithBlankNumbers) {
    // Each number carries a leading blank, and both engines must still read it as a number inside
    // the SQL text.
    const QString e1 = QStringLiteral(" 111.2"), e2 = QStringLiteral(" 112.2"),
                  n1 = QStringLiteral(" 31.2"), n2 = QStringLiteral(" 32.2");
    // A box overlaps when it spans the whole range or either of its edges falls inside it. The
    // same test is repeated for latitude, including the blank after the last '('.
    const QString cond = QStringLiteral(" and ((东经起 <") + e1 + " and 东经止 >" + e2 +
                         ") or (东经起 between " + e1 + " and " + e2 + ") or (东经止 between " +
                         e1 + " and " + e2 + ")) and ((北纬起 <" + n1 + " and 北纬止 >" + n2 +
                         ") or (北纬起 between " + n1 + " and " + n2 + ") or ( 北纬止 between " +
                         n1 + " and " + n2 + "))";
    // G2 qualifies through its ends (111.5, 31.5) and G3 through its starts (112, 32). G1, G4 and
    // G5 lie outside on both axes, giving 2.
    EXPECT_EQ(
        s->conn
            ->scalar(QStringLiteral("select COUNT(*) from 采矿申请登记 where 项目类型>1000") + cond)
            .toInt(),
        2);
    Recordset rs;
    rs.open(QStringLiteral("select 许可证号,矿山名称,申请人,矿区面积,CK_GUID from 采矿申请登记 "
                           "where 项目类型>1000 ") +
                cond + QStringLiteral(" ORDER BY CK_GUID"),
            s->conn);
    // The lower-case "ck_guid" still finds CK_GUID, so lookup by name ignores case.
    EXPECT_EQ(column(rs, QStringLiteral("ck_guid")), QStringList({"G2", "G3"}));
}

TEST_P(ReadPath, Navigation) {
    Recordset rs;
    // A static cursor allows backward moves and absolute positions.
    rs.open(QStringLiteral("SELECT CK_GUID FROM 采矿申请登记 ORDER BY CK_GUID"), s->conn,
            CursorType::Static);
    EXPECT_EQ(rs.recordCount(), 5);
    EXPECT_FALSE(rs.bof());
    // Positions are 1-based, and right after open the cursor is on the first row.
    EXPECT_EQ(rs.absolutePosition(), 1);
    rs.moveLast();
    EXPECT_EQ(rs.text(QStringLiteral("CK_GUID")), QStringLiteral("G5"));
    EXPECT_EQ(rs.absolutePosition(), 5);
    rs.moveNext();
    EXPECT_TRUE(rs.eof());
    // At EOF the absolute position reads 0.
    EXPECT_EQ(rs.absolutePosition(), 0);
    // Moving past EOF throws instead of staying put.
    EXPECT_THROW(rs.moveNext(), DbError);
    try {
        rs.value(0);
        ADD_FAILURE() << "a value read at EOF";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrNoCurrentRow);
    }
    rs.moveFirst();
    EXPECT_EQ(rs.text(QStringLiteral("CK_GUID")), QStringLiteral("G1"));
    // Moving before the first row sets BOF without throwing.
    rs.movePrevious();
    EXPECT_TRUE(rs.bof());
    // Position 3 in CK_GUID order is G3; the relative move(-1) then steps back to G2.
    rs.setAbsolutePosition(3);
    EXPECT_EQ(rs.text(QStringLiteral("CK_GUID")), QStringLiteral("G3"));
    rs.move(-1);
    EXPECT_EQ(rs.text(QStringLiteral("CK_GUID")), QStringLiteral("G2"));

    Recordset fwd;
    fwd.open(QStringLiteral("SELECT CK_GUID FROM 采矿申请登记"), s->conn, CursorType::ForwardOnly);
    // A forward-only cursor does not report its count and gives -1.
    EXPECT_EQ(fwd.recordCount(), -1);

    Recordset none;
    // No row has type -1. The empty result is both EOF and BOF with count 0, yet it still
    // describes all 14 columns.
    none.open(QStringLiteral("SELECT * FROM 采矿申请登记 WHERE 项目类型=?"), s->conn,
              CursorType::Static, LockType::ReadOnly, {-1});
    EXPECT_TRUE(none.eof());
    EXPECT_TRUE(none.bof());
    EXPECT_EQ(none.recordCount(), 0);
    EXPECT_EQ(none.fieldCount(), 14);
}

TEST_P(ReadPath, FieldsByNameAndPosition) {
    Recordset rs;
    rs.open(
        QStringLiteral("SELECT CK_GUID, 矿山名称, 项目类型 FROM 采矿申请登记 WHERE CK_GUID='G1'"),
        s->conn);
    ASSERT_EQ(rs.fieldCount(), 3);
    EXPECT_EQ(rs.field(QStringLiteral("ck_guid")).toString(), QStringLiteral("G1"));
    // name() is compared upper-cased because PostgreSQL stores unquoted identifiers in lower case.
    EXPECT_EQ(rs.field(QStringLiteral("Ck_Guid")).name().toUpper(), QStringLiteral("CK_GUID"));
    EXPECT_EQ(rs.field(1).toString(), QStringLiteral("金山矿"));
    // operator[] is a second by-name lookup that returns a Field.
    EXPECT_EQ(rs[QStringLiteral("项目类型")].value().toInt(), 1010);
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("矿山名称")), 1);
    // A missing name gives -1 from fieldIndex, while field() throws ErrItemNotFound.
    EXPECT_EQ(rs.fieldIndex(QStringLiteral("规模单位")), -1);
    try {
        rs.field(QStringLiteral("规模单位"));
        ADD_FAILURE() << "a missing field was found";
    } catch (const DbError& e) {
        EXPECT_EQ(e.number(), ErrItemNotFound);
    }
    // Indexes run from 0 to fieldCount - 1, so 3 is one past the end.
    EXPECT_THROW(rs.field(3), DbError);
}

TEST_P(ReadPath, NullsAndEmptyTexts) {
    Recordset rs;
    rs.open(
        QStringLiteral("SELECT * FROM 采矿申请登记 WHERE CK_GUID IN ('G3','G5') ORDER BY CK_GUID"),
        s->conn, CursorType::Static);
    // G3: numbers Null.
    for (const char* name : {"设计年限", "矿区面积", "区域坐标"}) {
        // G3 sorts first, and its design years, area and coordinate text are all Null.
        Field f = rs.field(QString::fromUtf8(name));
        EXPECT_TRUE(f.isNull()) << name;
        // A Null field reads as an invalid QVariant, an empty string and a size of 0.
        EXPECT_FALSE(f.value().isValid()) << name;
        EXPECT_EQ(f.toString(), QString()) << name;
        EXPECT_EQ(f.actualSize(), 0) << name;
    }
    rs.moveNext();
    // G5: Null name, empty applicant: both read as "", only one is Null.
    EXPECT_TRUE(rs.field(QStringLiteral("矿山名称")).isNull());
    // The empty applicant is not Null, even though its text is just as empty as the Null name's.
    EXPECT_FALSE(rs.field(QStringLiteral("申请人")).isNull());
    EXPECT_EQ(rs.text(QStringLiteral("申请人")), QString());
    EXPECT_EQ(rs.field(QStringLiteral("申请人")).actualSize(), 0);
    // actualSize is the stored length: "C1000001" gives 8.
    EXPECT_EQ(rs.field(QStringLiteral("许可证号")).actualSize(), 8);

    // Null bound as a parameter is stored as Null.
    s->conn->execute(
        QStringLiteral("UPDATE 采矿申请登记 SET 申请人=?, 矿区面积=? WHERE CK_GUID='G1'"),
        {QVariant(), QVariant()});
    // Only G1 matches both conditions: G3's applicant and G5's empty applicant are not Null, so
    // the count shows the default QVariants were stored as Null.
    EXPECT_EQ(s->conn
                  ->scalar(QStringLiteral("SELECT COUNT(*) FROM 采矿申请登记 WHERE 申请人 IS NULL "
                                          "AND 矿区面积 IS NULL"))
                  .toInt(),
              1);
}

TEST_P(ReadPath, ValuesKeepTheirKinds) {
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM 采矿申请登记 WHERE CK_GUID='G1'"), s->conn);
    EXPECT_EQ(rs.value(QStringLiteral("项目类型")).toInt(), 1010);
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("矿区面积")).toDouble(), 1.25);
    EXPECT_EQ(rs.value(QStringLiteral("设计年限")).toInt(), 10);
    // The stored date must come back unshifted as a QDate.
    const QVariant start = rs.value(QStringLiteral("有效期起"));
    EXPECT_EQ(start.toDate(), QDate(2020, 1, 5));
    EXPECT_EQ(rs.text(QStringLiteral("区域坐标")), QStringLiteral("1,4,1,100,200,2,100,300,"));

    // A long coordinate text comes back whole (longer than any fetch buffer).
    QString longText;
    // Appends "i,测," until the text passes 20000 characters, so the read has to join more than one
    // fetch.
    for (int i = 0; longText.size() < 20000; ++i)
        longText += QStringLiteral("%1,测,").arg(i);
    s->conn->execute(QStringLiteral("UPDATE 采矿申请登记 SET 区域坐标=? WHERE CK_GUID='G2'"),
                     {longText});
    EXPECT_EQ(
        s->conn->scalar(QStringLiteral("SELECT 区域坐标 FROM 采矿申请登记 WHERE CK_GUID='G2'"))
            .toString(),
        longText);

    // Date and time.
    s->conn->execute(QStringLiteral("UPDATE 采矿申请登记 SET 受理日期=? WHERE CK_GUID='G2'"),
                     {QDateTime(QDate(2021, 1, 10), QTime(8, 30, 5))});
    // The time of day, down to seconds, must survive the round trip.
    const QVariant when =
        s->conn->scalar(QStringLiteral("SELECT 受理日期 FROM 采矿申请登记 WHERE CK_GUID='G2'"));
    EXPECT_EQ(when.toDateTime(), QDateTime(QDate(2021, 1, 10), QTime(8, 30, 5)));
}

TEST_P(ReadPath, TypeCodesAndDefinedSizes) {
    s->exec(
        s->ddl(QStringLiteral("CREATE TABLE t_types (a VARCHAR(50), b TEXT, c DOUBLE, d INTEGER, "
                              "e SMALLINT, f DATETIME)")));
    struct Expect {
        const char* name;
        DataType type;
        int size;
    };
    // The expected type code and defined size for each column in order. TEXT reports 1073741823
    // and DATETIME maps to Date with size 8 on both engines.
    const Expect expected[] = {
        {"a", DataType::VarWChar, 50}, {"b", DataType::LongVarWChar, 1073741823},
        {"c", DataType::Double, 8},    {"d", DataType::Integer, 4},
        {"e", DataType::SmallInt, 2},  {"f", DataType::Date, 8},
    };
    Recordset rs;
    rs.open(QStringLiteral("SELECT a, b, c, d, e, f FROM t_types"), s->conn);
    // columns() reads the catalogue, a second source that must agree with the recordset's own
    // field descriptions.
    const auto cols = s->conn->columns(QStringLiteral("t_types"));
    ASSERT_EQ(cols.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        const Expect& x = expected[i];
        EXPECT_EQ(int(rs.field(i).type()), int(x.type)) << x.name;
        EXPECT_EQ(rs.field(i).definedSize(), x.size) << x.name;
        // Names are compared lower-cased, so either case the engine reports passes.
        EXPECT_EQ(cols[i].name.toLower(), QString::fromLatin1(x.name));
        EXPECT_EQ(int(cols[i].type), int(x.type)) << x.name;
        EXPECT_EQ(cols[i].definedSize, x.size) << x.name;
    }
}

TEST_P(ReadPath, SchemaRowsetOfTables) {
    // The schema rowset yields one row per table or view, with TABLE_NAME and TABLE_TYPE fields.
    Recordset rs = s->conn->openSchemaTables();
    bool table = false, view = false;
    for (; !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("TABLE_NAME"));
        const QString type = rs.text(QStringLiteral("TABLE_TYPE"));
        // Every reported type must be one of these three.
        EXPECT_TRUE(type == u"TABLE" || type == u"VIEW" || type == u"SYSTEM TABLE")
            << type.toStdString();
        if (name == u"采矿申请登记") {
            EXPECT_EQ(type, QStringLiteral("TABLE"));
            table = true;
        }
        if (name == u"v_登记") {
            EXPECT_EQ(type, QStringLiteral("VIEW"));
            view = true;
        }
    }
    EXPECT_TRUE(table);
    EXPECT_TRUE(view);
    // tableNames lists base tables only, so the view found above is left out.
    const QStringList names = s->conn->tableNames();
    EXPECT_TRUE(names.contains(QStringLiteral("采矿申请登记")));
    EXPECT_FALSE(names.contains(QStringLiteral("v_登记")));
}

TEST_P(ReadPath, TransactionsRollBackAndCommit) {
    // The count is taken first so the rollback is checked against it rather than against a fixed
    // 5.
    const long long before = count();
    s->conn->beginTrans();
    EXPECT_TRUE(s->conn->inTransaction());
    s->conn->execute(QStringLiteral("INSERT INTO 采矿申请登记 (CK_GUID, 项目类型) VALUES (?, ?)"),
                     {QStringLiteral("T1"), 1010});
    s->conn->execute(QStringLiteral("DELETE FROM 采矿申请登记 WHERE CK_GUID=?"),
                     {QStringLiteral("G1")});
    // The rollback undoes both the insert of T1 and the delete of G1.
    s->conn->rollbackTrans();
    EXPECT_FALSE(s->conn->inTransaction());
    EXPECT_EQ(count(), before);
    EXPECT_EQ(count(QStringLiteral("WHERE CK_GUID='G1'")), 1);

    // Nested: the inner level rolls back alone.
    s->conn->beginTrans();
    s->conn->execute(QStringLiteral("INSERT INTO 采矿申请登记 (CK_GUID) VALUES ('A')"));
    s->conn->beginTrans();
    s->conn->execute(QStringLiteral("INSERT INTO 采矿申请登记 (CK_GUID) VALUES ('B')"));
    // The inner rollback discards B alone, and the outer commit then keeps A.
    s->conn->rollbackTrans();
    s->conn->commitTrans();
    EXPECT_EQ(count(QStringLiteral("WHERE CK_GUID='A'")), 1);
    EXPECT_EQ(count(QStringLiteral("WHERE CK_GUID='B'")), 0);

    // A statement failing inside a transaction: rolled back, nothing kept.
    const long long mid = count();
    s->conn->beginTrans();
    s->conn->execute(QStringLiteral("INSERT INTO 采矿申请登记 (CK_GUID) VALUES ('C')"));
    // rollbackTrans must still succeed after the failed statement, and it also undoes the earlier
    // insert of C.
    EXPECT_THROW(s->conn->execute(QStringLiteral("INSERT INTO 没有这张表 (x) VALUES (1)")),
                 DbError);
    s->conn->rollbackTrans();
    EXPECT_EQ(count(), mid);
    // The connection is usable afterwards.
    EXPECT_EQ(s->conn->execute(QStringLiteral("DELETE FROM 采矿申请登记 WHERE CK_GUID='A'")), 1);
}

TEST_P(ReadPath, FailingStatementsGiveErrors) {
    // Three statements that fail in different ways: a missing table, a misspelled keyword and a
    // missing column.
    for (const char* sql : {"select * from 勘查项目登记", "selec * from 采矿申请登记",
                            "select 规模单位 from 采矿申请登记"}) {
        try {
            Recordset rs;
            rs.open(QString::fromUtf8(sql), s->conn);
            ADD_FAILURE() << "no error for " << sql;
        } catch (const DbError& e) {
            EXPECT_LT(e.number(), 0) << sql;
            EXPECT_FALSE(e.error().source.isEmpty()) << sql;
            EXPECT_FALSE(e.description().isEmpty()) << sql;
            // Error numbers are negative, so boxText starts with "Error # -".
            EXPECT_TRUE(e.error().boxText().startsWith(QStringLiteral("Error # -"))) << sql;
        }
    }
    // The failures leave the connection open with all five rows in place.
    EXPECT_TRUE(s->conn->isOpen());
    EXPECT_EQ(count(), 5);
}

// The test query of a link in the ODBC dialect is upper-cased.
TEST_P(ReadPath, UpperCasedStatementStillReads) {
    Recordset rs;
    rs.open(QStringLiteral("SELECT * FROM 采矿申请登记 WHERE CK_GUID='G4'"), s->conn);
    EXPECT_EQ(rs.text(QStringLiteral("矿山名称")), QStringLiteral("铁矿"));
}

// engineName gives the instances the suffixes SQLCipher and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, ReadPath,
                         ::testing::Values(EngineKind::Sqlite, EngineKind::Postgres),
                         dbtest::engineName);

} // namespace
