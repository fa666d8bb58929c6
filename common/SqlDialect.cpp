/*
 * Adapts a statement written for the Access dialect to the current dialect or to a given one.
 * Trans_SQL reads the global SQL_Dialect and hands it to Trans_SQL2. Access statements pass
 * through unchanged. ODBC statements are uppercased with MID( turned into SUBSTRING(. Oracle
 * statements go to oracle(), which uppercases, renames MID and LEN, then repeats the
 * callText-based LEFT and RIGHT rewrites until a pass changes nothing or kMaxPasses is reached.
 */
#include "common/SqlDialect.h"

#include "common/Runtime.h"
#include "common/TextUtil.h"

namespace common {

// Starts as Access; Trans_SQL reads it at every call, so a change applies to the statements
// translated afterwards.
int SQL_Dialect = DialectAccess;

namespace {

// Upper bound of rewriting passes: a RIGHT whose first argument holds
// another RIGHT copies it twice into its rewrite and would grow forever.
constexpr int kMaxPasses = 256;

// The text from the first occurrence of name up to the next ")", as in
// "LEFT(X,3)"; "" when either is missing.
QString callText(const QString& text, QLatin1String name) {
    const qsizetype at = text.indexOf(name);
    if (at < 0)
        return {};
    const qsizetype close = text.indexOf(u')', at);
    if (close < 0)
        return {};
    return text.mid(at, close - at + 1);
}

bool rewriteLeft(QString& text) {
    const QString t = callText(text, QLatin1String("LEFT"));
    if (t.isEmpty())
        return false;
    const qsizetype comma = t.indexOf(u',');
    if (comma < 0)
        return false;
    // For t = "LEFT(X,3)" the comma is at index 6, giving "LEFT(X,1,3)" and then "SUBSTR(X,1,3)".
    QString piece = t.left(comma + 1) + QStringLiteral("1,") + t.mid(comma + 1);
    piece = Str_Replace(piece, QStringLiteral("LEFT"), QStringLiteral("SUBSTR"));
    // Every copy of the same call text in the statement is replaced at once.
    text = Str_Replace(text, t, piece);
    return true;
}

bool rewriteRight(QString& text) {
    const QString t = callText(text, QLatin1String("RIGHT"));
    if (t.isEmpty())
        return false;
    const qsizetype open = t.indexOf(u'(');
    if (open < 0)
        return false;
    const qsizetype comma = t.indexOf(u',', open);
    if (comma < 0)
        return false;
    const QString x = t.mid(open + 1, comma - open - 1);
    // n is read by Val from the text after the comma, which still ends in ")"; for "RIGHT(X,3)"
    // the piece is "SUBSTR(X,LENGTH(X)-2,3)".
    const double n = Val(t.mid(comma + 1));
    const QString piece = QStringLiteral("SUBSTR(") + x + QStringLiteral(",LENGTH(") + x +
                          QStringLiteral(")-") + CStr(n - 1) + u',' + CStr(n) + u')';
    text = Str_Replace(text, t, piece);
    return true;
}

QString oracle(const QString& statement) {
    QString s = statement.toUpper();
    s = Str_Replace(s, QStringLiteral(";"), QStringLiteral(" "));
    s = Str_Replace(s, QStringLiteral("MID("), QStringLiteral("SUBSTR("));
    s = Str_Replace(s, QStringLiteral("LEN("), QStringLiteral("LENGTH("));
    // Each pass rewrites at most one distinct LEFT call and one distinct RIGHT call, so a
    // statement holding several different ones needs several passes.
    for (int pass = 0; pass < kMaxPasses; ++pass) {
        bool changed = false;
        if (s.contains(QLatin1String("LEFT")))
            changed = rewriteLeft(s) || changed;
        if (s.contains(QLatin1String("RIGHT")))
            changed = rewriteRight(s) || changed;
        if (s.contains(QLatin1String("MID"))) {
            s = Str_Replace(s, QStringLiteral("MID"), QStringLiteral("SUBSTR"));
            changed = true;
        }
        if (!changed)
            break;
    }
    // A statement without SELECT, such as a bare table name, becomes a query over all of that
    // table's columns.
    if (!s.contains(QLatin1String("SELECT")))
        s.prepend(QStringLiteral("SELECT * FROM "));
    return s;
}

} // namespace

QString Trans_SQL2(const QString& statement, int dialect) {
    switch (dialect) {
    case DialectAccess:
    case DialectAccessFile:
        return statement;
    case DialectOdbc:
        return Str_Replace(statement.toUpper(), QStringLiteral("MID("),
                           QStringLiteral("SUBSTRING("));
    case DialectOracle:
        return oracle(statement);
    default:
        // Unknown dialects give an empty statement.
        return QString();
    }
}

QString Trans_SQL(const QString& statement) {
    return Trans_SQL2(statement, SQL_Dialect);
}

} // namespace common
