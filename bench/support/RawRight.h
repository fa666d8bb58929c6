// The reads and writes of a right window through the database layer alone,
// the yardstick its logic is timed against.
#pragma once

#include "platform/db/Database.h"

#include <QString>

namespace bench {

class RawRight {
public:
    RawRight(platform::db::Connection& conn, const QString& table, const QString& nameField,
             const QString& mineralField);

    // The zoning's list of rights as the window reads it; the first key.
    QString list(const QString& zoning) const;
    // A right's main row.
    void mainRow(const QString& key) const;
    // Its main row and mineral codes; `walk` also steps through the codes.
    void right(const QString& key, bool walk = false) const;
    // Its name and boundary changed, in one transaction.
    void save(const QString& key, const QString& name, const QString& boundary) const;
    // A new right of the zoning, numbered after the highest sequence.
    void add(const QString& zoning, const QString& name, const QString& boundary) const;

private:
    platform::db::Connection& m_conn;
    QString m_table, m_nameField, m_mineralField;
};

// Reads the list `listSql` gives for the zoning, every field touched, and
// copies its first `count` rights with `copySql` (new key, sequence, source
// key), numbered after the highest sequence of `table`, in one transaction.
void copyRights(platform::db::Connection& conn, const QString& listSql, const QString& zoning,
                const QString& table, const QString& copySql, int count);

} // namespace bench
