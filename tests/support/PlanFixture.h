// A plan database for tests: a fresh copy of the program folder's data.sys
// in a private temporary folder, opened as the main connection.
#pragma once

#include "platform/db/Database.h"
#include "tests/support/ScopedAppState.h"

#include <QString>
#include <QTemporaryDir>

#include <optional>

namespace testsupport {

class PlanFixture {
public:
    // Copies data.sys (or `source` when given) and opens it.
    explicit PlanFixture(const QString& source = {});
    ~PlanFixture();

    bool ok() const { return m_ok; }
    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    const platform::db::ConnectionPtr& conn() const { return m_conn; }
    // Also makes it App().Main_Conn (and clears the current zoning); the
    // application state is put back when the fixture goes.
    void makeMain();

private:
    std::optional<ScopedAppState> m_state;
    QTemporaryDir m_dir;
    QString m_path;
    platform::db::ConnectionPtr m_conn;
    bool m_ok = false;
};

} // namespace testsupport
