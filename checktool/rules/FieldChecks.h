// The field checks of the five plan tables. Each record gets every code that
// applies (nothing stops at the first fault); the spatial check runs at the
// table's point in the order of codes.
#pragma once

#include "checktool/data/CheckData.h"
#include "checktool/rules/CheckContext.h"
#include "checktool/rules/RecordText.h"
#include "checktool/rules/ResultTable.h"

#include <array>
#include <stdexcept>

namespace checktool {

// The value tests of the field checks.
bool isEmptyValue(const QString& v);
bool isZeroValue(const QString& v);

// A record whose check failed (a database error, no memory, ...): the run
// ends with a message naming it.
class RecordCheckError : public std::runtime_error {
public:
    RecordCheckError(QString record, QString reason)
        : std::runtime_error("record check failed"), m_record(std::move(record)),
          m_reason(std::move(reason)) {}
    const QString& record() const { return m_record; }
    const QString& reason() const { return m_reason; }
    QString message() const;

private:
    QString m_record, m_reason;
};

class FieldChecks {
public:
    FieldChecks(const CheckData& data, CheckContext& ctx, SpatialChecker* spatial = nullptr)
        : m_data(data), m_ctx(ctx), m_spatial(spatial) {}

    // The codes of one record of table k (0 zoning, 1-4 the right tables),
    // found by its key. A key without a record gives no code.
    void checkRecord(int table, const QString& key, ErrList& errors);

    // One table's list: every data row checked and its texts written. False
    // when the user stopped the run. A record whose check fails throws
    // RecordCheckError naming it.
    bool runTable(int table, ResultTable& list, ProgressSink* progress);
    // The five tables in their fixed order; false when stopped.
    bool runAll(std::array<ResultTable, kTableCount>& lists, ProgressSink* progress);

private:
    void checkZoning(platform::db::Recordset& rs, ErrList& e);
    void checkSettedPerambulate(platform::db::Recordset& rs, const QString& key, ErrList& e);
    void checkSettedMining(platform::db::Recordset& rs, const QString& key, ErrList& e);
    void checkPlanPerambulate(platform::db::Recordset& rs, const QString& key, ErrList& e);
    void checkPlanMining(platform::db::Recordset& rs, const QString& key, ErrList& e);
    // Flags 0-6 of the right's mineral rows.
    std::array<bool, 7> mineralFlags(int table, const QString& key, bool reserves,
                                     const QString& settingType);
    void spatial(platform::db::Recordset& rs, int table, ErrList& e);
    bool inCategory(int category, const QString& v) const;
    bool isMineral(const QString& v) const;
    bool isRegion(const QString& v) const;

    const CheckData& m_data;
    CheckContext& m_ctx;
    SpatialChecker* m_spatial;
};

} // namespace checktool
