// A scratch SQLite database in a private folder, built through the
// database layer from a few statements.
#pragma once

#include "platform/db/Database.h"

#include <QStringList>
#include <QTemporaryDir>

namespace commontest {

class TempDb {
public:
    explicit TempDb(const QString& fileName = QStringLiteral("test.mdb"),
                    const QStringList& statements = {}) {
        m_path = m_dir.filePath(fileName);
        m_conn = platform::db::Connection::create();
        m_conn->createFile(m_path);
        for (const QString& s : statements)
            m_conn->execute(s);
    }
    const QString& path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    const platform::db::ConnectionPtr& conn() const { return m_conn; }
    void exec(const QString& sql, const QVariantList& params = {}) { m_conn->execute(sql, params); }

private:
    QTemporaryDir m_dir;
    QString m_path;
    platform::db::ConnectionPtr m_conn;
};

} // namespace commontest
