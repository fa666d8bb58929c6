// A plan database for one test: the empty template copied into a temporary
// folder and opened as the working database; the dictionaries loaded once.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

namespace areas_test {

QString programDir();
// Loads dict.sys into the program's dictionaries (once per run).
void loadDictionaries();

class PlanDb {
public:
    PlanDb();
    ~PlanDb();
    platform::db::Connection& conn() { return *m_conn; }
    QString path() const { return m_path; }
    int count(const QString& table, const QString& where = {}, const QVariantList& params = {});
    QVariant value(const QString& sql, const QVariantList& params = {});

private:
    QTemporaryDir m_dir;
    QString m_path;
    platform::db::ConnectionPtr m_conn;
};

} // namespace areas_test
