// The engines the read-path cases run on, and a registration table built in
// code on each of them.
#pragma once

#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace dbtest {

using platform::db::ConnectionPtr;

enum class EngineKind { Sqlite, Postgres };

std::string engineName(const ::testing::TestParamInfo<EngineKind>& info);

// Opens a fresh test database for one test: a new SQLCipher file, or the
// fixture's PostgreSQL database with the test tables dropped.
class EngineSession {
public:
    explicit EngineSession(EngineKind kind);
    ~EngineSession();
    ConnectionPtr conn;
    EngineKind kind;
    // Access-dialect DDL in the engine's dialect (DOUBLE, DATETIME, ...).
    QString ddl(const QString& accessDdl) const;
    void exec(const QString& sql, const QVariantList& params = {}) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
};

// Makes 采矿申请登记 with five registration rows (see Engines.cpp) and a view.
void makeMiningRegistration(const EngineSession& s);

// Skips (ZEN_TEST_NO_PG set) or fails when PostgreSQL is wanted but absent.
bool postgresUnavailable(EngineKind kind, std::string* why);

} // namespace dbtest

#define DBTEST_REQUIRE_ENGINE(kind)                                                                \
    do {                                                                                           \
        std::string why_;                                                                          \
        if (dbtest::postgresUnavailable(kind, &why_)) {                                            \
            if (qEnvironmentVariableIsEmpty("ZEN_TEST_NO_PG"))                                     \
                FAIL() << why_;                                                                    \
            GTEST_SKIP() << why_;                                                                  \
        }                                                                                          \
    } while (0)
