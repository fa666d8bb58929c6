/*
 * Checks how Trans_SQL2 rewrites a statement for each dialect number against exact expected text,
 * that a nested RIGHT still gives a result, and that the rewrites for dialects 1 and 2 return the
 * expected values on a PostgreSQL server. Dialects 0 and 3 leave the text unchanged, 1 uppercases
 * it and turns MID into SUBSTRING, 2 also turns MID, LEFT, RIGHT and LEN into SUBSTR and LENGTH
 * forms, and 4 or -1 give an empty string.
 */
#include "common/SqlDialect.h"
#include "tests/support/TestSupport.h"

#include "tests/support/PgFixture.h"

#include <gtest/gtest.h>

using namespace common;

namespace {

struct Case {
    int dialect;
    const char* statement;
    const char* rewrite;
};

// For dialect 2, RIGHT(b,3) becomes SUBSTR(B,LENGTH(B)-2,3), a start of length minus 3 plus 1; a
// trailing semicolon becomes a space, and a bare table name becomes SELECT * FROM that table.
const Case kCases[] = {
    {0, "select mid(a,1,2) from t where x='abc';", "select mid(a,1,2) from t where x='abc';"},
    {3, "select left(a,2) from t", "select left(a,2) from t"},
    {1, "select mid(a,1,2) from t", "SELECT SUBSTRING(A,1,2) FROM T"},
    {1, "select left(a,2), len(b) from t;", "SELECT LEFT(A,2), LEN(B) FROM T;"},
    {2, "select left(a,2), right(b,3) from t;",
     "SELECT SUBSTR(A,1,2), SUBSTR(B,LENGTH(B)-2,3) FROM T "},
    {2, "t", "SELECT * FROM T"},
    {2, "select * from t where a='abc'", "SELECT * FROM T WHERE A='ABC'"},
    {2, "select mid(a,2,3), len(a) from t", "SELECT SUBSTR(A,2,3), LENGTH(A) FROM T"},
    {2, "select left(a,2), left(a,2) from t", "SELECT SUBSTR(A,1,2), SUBSTR(A,1,2) FROM T"},
    {2, "select left(a,1), left(b,3) from t", "SELECT SUBSTR(A,1,1), SUBSTR(B,1,3) FROM T"},
    // LEFT without a comma in its parenthesis stops every later LEFT.
    {2, "select left(a), left(b,2), right(c,1) from t",
     "SELECT LEFT(A), LEFT(B,2), SUBSTR(C,LENGTH(C)-0,1) FROM T"},
    // The letters inside other words are rewritten as well.
    {2, "select a from t left join u on (t.k=u.k, 1)",
     "SELECT A FROM T SUBSTR JOIN U ON (T.K=U.K,1, 1)"},
    {2, "select amid from t", "SELECT ASUBSTR FROM T"},
    {4, "select 1", ""},
    {-1, "select 1", ""},
};

TEST(SqlDialect, RewritesByDialect) {
    for (const Case& c : kCases)
        EXPECT_EQ(Trans_SQL2(QString::fromUtf8(c.statement), c.dialect),
                  QString::fromUtf8(c.rewrite))
            << c.dialect << " " << c.statement;
    // Trans_SQL without a dialect leaves the statement as given, case included.
    EXPECT_EQ(Trans_SQL(QStringLiteral("select Mid(x,1,2) from y;")),
              QStringLiteral("select Mid(x,1,2) from y;"));
}

TEST(SqlDialect, NestedRightEnds) {
    // A RIGHT inside RIGHT would grow with every pass; the rewriting stops.
    const QString out = Trans_SQL2(QStringLiteral("select right(right(a,2),1) from t"), 2);
    // Only a non-empty result is checked, not its text.
    EXPECT_FALSE(out.isEmpty());
}

// The rewritten statements of both ODBC dialects run on a real server
// wherever its functions exist there, and give what the Access functions give.
TEST(SqlDialect, RewritesRunOnPostgreSql) {
    auto& pg = testsupport::PgFixture::shared();
    if (!pg.isRunning())
        ZEN_MISSING("ZEN_TEST_NO_PG", pg.error().toStdString());
    QString out;
    // A fresh table with one row, so every expected output below is a single line.
    ASSERT_TRUE(pg.psql(QStringLiteral("drop table if exists t; create table t (a text, b text); "
                                       "insert into t values ('HELLO', 'WORLD');"),
                        &out))
        << out.toStdString();
    struct Run {
        int dialect;
        const char* statement;
        const char* expected; // psql -At output
    } runs[] = {
        {1, "select mid(a,2,3) from t", "ELL"},
        {1, "select mid(a,1,2), left(b,3), right(b,2) from t", "HE|WOR|LD"},
        {2, "select left(a,2), right(b,3) from t;", "HE|RLD"},
        {2, "select mid(a,2,3), len(b) from t", "ELL|5"},
        {2, "select left(a,4) from t where b='world'", "HELL"},
        {2, "t", "HELLO|WORLD"},
    };
    for (const auto& r : runs) {
        const QString sql = Trans_SQL2(QString::fromUtf8(r.statement), r.dialect);
        // The semicolon ends the statement for psql, whose -At output joins columns with '|' and
        // ends with a newline that trimmed() removes.
        ASSERT_TRUE(pg.psql(sql + u';', &out)) << sql.toStdString() << ": " << out.toStdString();
        EXPECT_EQ(out.trimmed(), QString::fromUtf8(r.expected)) << sql.toStdString();
    }
}

} // namespace
