// A plan database for one test: the empty template copied into a temporary
// folder and opened as the working database; the dictionaries loaded once.
#pragma once

#include "platform/db/Database.h"
#include "tests/support/PlanFixture.h"

#include <QString>
#include <QVariantList>

namespace areas_test {

// Loads dict.sys into the program's dictionaries (once per run).
void loadDictionaries();

class PlanDb {
public:
    PlanDb();
    ~PlanDb();
    platform::db::Connection& conn() { return *m_plan.conn(); }
    QString path() const { return m_plan.path(); }
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});

private:
    testsupport::PlanFixture m_plan;
};

} // namespace areas_test
