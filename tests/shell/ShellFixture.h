// A private program folder for the shell's tests: copies of the side files
// of the build's program folder, plan databases made in code, and the
// message-box script and process hooks every test needs.
#pragma once

#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/ScopedAppState.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace shelltest {

struct StartedProgram {
    QString program;
    QStringList args;
    QString stdinLine;
};

// Describes a plan database to make.
struct PlanOptions {
    QString password;
    bool withSystemTable = true;
    bool withSystemRow = true;
    bool withMainAreaTable = true;
    QString dbMark = QStringLiteral("NRVSET2");
    QString appMark = QStringLiteral("2.0.0");
    QString govCode = QStringLiteral("110000");
    QString govName = QStringLiteral("北京市");
    QStringList zonings; // names; keys are made from the position
};

class ShellTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    QString programDir() const { return m_dir.path(); }
    QString path(const QString& name) const;
    // Makes a plan database with the tables of plan_tables.sql.
    QString makePlan(const QString& name, const PlanOptions& opts);
    // Sets the template's structure mark.
    void setTemplateMark(const QString& mark);
    // Opens para.sys and dict.sys of the private folder into the state.
    void openSideDatabases();
    static QString zoningKey(int i);
    static void runScript(platform::db::Connection& c, const QString& file);

    // Declared first: puts the application state back after everything else.
    testsupport::ScopedAppState m_state;
    QTemporaryDir m_dir;
    std::unique_ptr<platform::ui::MessageScript> script;
    std::vector<StartedProgram> started;
    std::vector<int> endRequests;
};

} // namespace shelltest
