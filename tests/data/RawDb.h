// Read-only access to the generated side files through the raw engine,
// independent of the database layer, shared by the tests of this folder.
#pragma once

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <optional>
#include <string>
#include <vector>

namespace datatest {

inline QString programFile(const QString& name) {
    return QDir(QStringLiteral(ZEN_PROGRAM_DIR)).filePath(name);
}

inline const QString kDemo = QStringLiteral("demo/示范规划.mdb");
inline const std::string kDemoPassword = ZEN_DEMO_PASSWORD;

// Read-only access through the raw engine, independent of the database layer.
class RawDb {
public:
    RawDb(const QString& path, const std::optional<std::string>& key = std::nullopt) {
        const QByteArray p = QFile::encodeName(path);
        if (sqlite3_open_v2(p.constData(), &m_db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            return;
        if (key && sqlite3_key(m_db, key->data(), static_cast<int>(key->size())) != SQLITE_OK)
            return;
        m_ok = true;
    }
    ~RawDb() { sqlite3_close(m_db); }
    RawDb(const RawDb&) = delete;
    RawDb& operator=(const RawDb&) = delete;

    bool ok() const { return m_ok; }

    // Rows as texts (Null as an empty optional); the result code of the last step.
    int query(const std::string& sql, std::vector<std::vector<std::optional<std::string>>>& rows) {
        rows.clear();
        sqlite3_stmt* st = nullptr;
        int rc = sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr);
        if (rc != SQLITE_OK)
            return rc;
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
            std::vector<std::optional<std::string>> row;
            for (int i = 0; i < sqlite3_column_count(st); ++i) {
                if (sqlite3_column_type(st, i) == SQLITE_NULL)
                    row.emplace_back();
                else
                    row.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, i)));
            }
            rows.push_back(std::move(row));
        }
        sqlite3_finalize(st);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    std::vector<std::vector<std::optional<std::string>>> rows(const std::string& sql) {
        std::vector<std::vector<std::optional<std::string>>> r;
        const int rc = query(sql, r);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << sqlite3_errmsg(m_db);
        return r;
    }

    long long count(const std::string& sql) {
        const auto r = rows(sql);
        return r.empty() || !r[0][0] ? -1 : std::stoll(*r[0][0]);
    }

    // (name, declared type) of every column, in table order.
    std::vector<std::pair<std::string, std::string>> columns(const std::string& table) {
        std::vector<std::pair<std::string, std::string>> cols;
        for (const auto& r : rows("PRAGMA table_info(\"" + table + "\")"))
            cols.emplace_back(*r[1], *r[2]);
        return cols;
    }

    std::vector<std::string> tables() {
        std::vector<std::string> names;
        for (const auto& r :
             rows("SELECT name FROM sqlite_master WHERE type='table' ORDER BY name"))
            names.push_back(*r[0]);
        return names;
    }

private:
    sqlite3* m_db = nullptr;
    bool m_ok = false;
};

using Rows = std::vector<std::vector<std::optional<std::string>>>;

} // namespace datatest
