// Plan databases for the submission tests: the demo database copied into a
// private folder, empty plan databases from data.sys, and the comparison of
// whole tables value by value.
#pragma once

#include "platform/db/Database.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace submittest {

inline const QString kDemoPassword = QStringLiteral("demo2026");

inline QString programFile(const QString& name) {
    return QDir(testsupport::programDir()).filePath(name);
}

// A copy of `from` at `to`, writable.
inline bool copyFile(const QString& from, const QString& to) {
    QFile::remove(to);
    if (!QFile::copy(from, to))
        return false;
    return QFile::setPermissions(to, QFile::ReadOwner | QFile::WriteOwner);
}

inline platform::db::ConnectionPtr openDb(const QString& path, const QString& password = {}) {
    auto c = platform::db::Connection::create();
    c->openFile(path, password);
    return c;
}

// Rebuilds a table without one column, or with it renamed: how an older or
// foreign structure looks.
inline void changeColumn(platform::db::Connection& c, const QString& table, const QString& column,
                         const QString& renameTo = {}) {
    QStringList cols;
    for (const auto& col : c.columns(table)) {
        if (col.name.compare(column, Qt::CaseInsensitive) != 0)
            cols << platform::db::quoteIdentifier(col.name);
        else if (!renameTo.isEmpty())
            cols << platform::db::quoteIdentifier(col.name) + QStringLiteral(" as ") +
                        platform::db::quoteIdentifier(renameTo);
    }
    c.execute(QStringLiteral("create table rebuilt_table as select %1 from %2")
                  .arg(cols.join(QLatin1Char(',')), table));
    c.execute(QStringLiteral("drop table %1").arg(table));
    c.execute(QStringLiteral("alter table rebuilt_table rename to %1").arg(table));
}

// Every row of the query, each value with its SQL storage class, so that a
// text "1" and a number 1 differ, as do Null and "".
inline std::vector<QVariantList> rowsOf(platform::db::Connection& c, const QString& table,
                                        const QString& where = {},
                                        const QVariantList& params = {}) {
    QStringList cols;
    for (const auto& col : c.columns(table))
        cols << QStringLiteral("typeof(%1), %1").arg(platform::db::quoteIdentifier(col.name));
    std::vector<QVariantList> out;
    c.readRows(QStringLiteral("select %1 from %2%3 order by rowid")
                   .arg(cols.join(QLatin1Char(',')), table, where),
               params, [&](const QVariant* v, int n) { out.emplace_back(v, v + n); });
    return out;
}

// Both row lists hold the same rows (in any order), value for value.
inline ::testing::AssertionResult sameRows(std::vector<QVariantList> a,
                                           std::vector<QVariantList> b) {
    auto key = [](const QVariantList& r) {
        QStringList s;
        for (const QVariant& v : r)
            s << (v.isNull() ? QStringLiteral("<null>")
                             : v.toString() + QLatin1Char('#') + QString::number(v.typeId()));
        return s.join(QLatin1Char('|'));
    };
    auto sorted = [&](std::vector<QVariantList>& rows) {
        QStringList keys;
        for (const auto& r : rows)
            keys << key(r);
        keys.sort();
        return keys;
    };
    const QStringList ka = sorted(a), kb = sorted(b);
    if (ka.size() != kb.size())
        return ::testing::AssertionFailure() << ka.size() << " rows against " << kb.size();
    for (int i = 0; i < ka.size(); ++i)
        if (ka[i] != kb[i])
            return ::testing::AssertionFailure()
                   << "row differs:\n  " << ka[i].toStdString() << "\n  " << kb[i].toStdString();
    return ::testing::AssertionSuccess();
}

} // namespace submittest
