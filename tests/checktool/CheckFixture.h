// A plan database with one zoning and its rights, the check tool's data
// services loaded from the build's program folder, and helpers to write rows.
#pragma once

#include "checktool/data/CheckData.h"
#include "checktool/rules/CheckContext.h"
#include "tests/support/PlanFixture.h"

#include <QMap>
#include <QString>
#include <QVariant>

#include <memory>

namespace checktest {

using Row = QMap<QString, QVariant>;

inline const QString kZoning = QStringLiteral("0123456789ABCDEF0123456789ABCDEF");

// Records that pass every field check of their table.
Row cleanZoning();
Row cleanRight(int table, const QString& itemUid);

class CheckFixture {
public:
    CheckFixture();
    bool ok() const { return m_plan.ok() && m_loaded; }
    checktool::CheckData& data() { return *m_data; }
    checktool::CheckContext& ctx() { return m_ctx; }
    const platform::db::ConnectionPtr& conn() const { return m_plan.conn(); }
    QString path() const { return m_plan.path(); }
    QString dir() const { return m_plan.dir(); }

    void insert(const QString& table, const Row& row);
    void insertRight(int table, const Row& row);
    // The codes of one record (field checks only unless a spatial check is given).
    QStringList codes(int table, const QString& key, checktool::SpatialChecker* spatial = nullptr);

private:
    testsupport::PlanFixture m_plan;
    std::unique_ptr<checktool::CheckData> m_data;
    checktool::CheckContext m_ctx;
    bool m_loaded = false;
};

} // namespace checktest
