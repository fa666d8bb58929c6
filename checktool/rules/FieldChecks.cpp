/*
 * Runs the field checks of the plan tables one record at a time and writes each record's codes
 * into its result list. runTable walks the rows of a ResultTable and calls checkRecord with each
 * row's key. checkRecord opens the record's main row on Main_Conn and passes it, by table index 0
 * to 4, to that table's check. Each check adds numeric codes to an ErrList, looks codes up through
 * CheckData, and ends by handing the recordset to the SpatialChecker when one is set. mineralFlags
 * sums up the mineral rows of tables 1 to 4 as seven flags, which each check maps onto its own
 * codes.
 */
#include "checktool/rules/FieldChecks.h"

#include "common/RecordHelpers.h"
#include "common/Runtime.h"

namespace checktool {

using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

bool isEmptyValue(const QString& v) {
    return v.isEmpty();
}

// Any text that Val reads as 0 counts as zero.
bool isZeroValue(const QString& v) {
    return common::Val(v) == 0;
}

namespace {

// Reads the named field of the recordset's current row as text through Get_FieldStr.
QString f(Recordset& rs, const char* name) {
    return common::Get_FieldStr(rs.field(QLatin1String(name)));
}

// Gives nothing when IsDate rejects the text, so the caller can fall back to another comparison.
std::optional<QDateTime> dateOf(const QString& text) {
    if (!common::IsDate(text))
        return std::nullopt;
    return common::CDate(QStringView(text));
}

// Start not earlier than end, by the stored values.
bool startNotBeforeEnd(const QString& start, const QString& end) {
    const auto s = dateOf(start);
    const auto e = dateOf(end);
    if (s && e)
        return *s >= *e;
    return start >= end;
}

} // namespace

// Each wrapper fixes the kind passed to Check_Code_Valid: 1 with a category, 2 for minerals, 3 for
// regions.
bool FieldChecks::inCategory(int category, const QString& v) const {
    return m_data.Check_Code_Valid(1, category, v);
}
bool FieldChecks::isMineral(const QString& v) const {
    return m_data.Check_Code_Valid(2, 0, v);
}
bool FieldChecks::isRegion(const QString& v) const {
    return m_data.Check_Code_Valid(3, 0, v);
}

// Without a SpatialChecker, only the field checks run.
void FieldChecks::spatial(Recordset& rs, int table, ErrList& e) {
    if (m_spatial)
        m_spatial->checkRecord(rs, table, m_ctx, e);
}

// Table 0 finds the zoning by FAQ_UID. The other tables find rows by ITEM_UID with ID_MINE_NO at
// most 1, and the checks read the first such row, while mineralFlags later reads every row of the
// key. No row means no codes. An index above 4 runs the query and adds nothing.
void FieldChecks::checkRecord(int table, const QString& key, ErrList& errors) {
    const PlanTableInfo& info = planTable(table);
    Recordset rs;
    if (table == 0)
        rs.open(QStringLiteral("select * from DB_FORMULA_AREA_MESS where FAQ_UID = ?"),
                m_data.Main_Conn, CursorType::ForwardOnly, LockType::ReadOnly, {key});
    else
        rs.open(QStringLiteral("select * from %1 where ITEM_UID = ? and ID_MINE_NO <= 1")
                    .arg(info.table),
                m_data.Main_Conn, CursorType::ForwardOnly, LockType::ReadOnly, {key});
    if (rs.eof())
        return;
    switch (table) {
    case 0:
        checkZoning(rs, errors);
        break;
    case 1:
        checkSettedPerambulate(rs, key, errors);
        break;
    case 2:
        checkSettedMining(rs, key, errors);
        break;
    case 3:
        checkPlanPerambulate(rs, key, errors);
        break;
    case 4:
        checkPlanMining(rs, key, errors);
        break;
    }
}

// Within each field, only the first failing test adds a code. For example, an empty type gives
// 1002 and skips the category and boundary tests.
void FieldChecks::checkZoning(Recordset& rs, ErrList& e) {
    if (f(rs, "NA_AREA_NAME").isEmpty())
        e.add(1001);
    const QString type = f(rs, "NA_AREA_TYPE");
    if (type.isEmpty()) {
        e.add(1002);
    } else if (!inCategory(1, type)) {
        e.add(1003);
    } else if (type == QStringLiteral("整装勘查区") || type == QStringLiteral("国家规划矿区")) {
        const QString ref = m_data.Get_Ref_Area_ZB(type, f(rs, "DQ_UID"));
        if (ref.isEmpty())
            e.add(1030);
        else if (f(rs, "NA_AREA_COORDINATE") != ref)
            e.add(1031);
    }
    const QString main = f(rs, "NA_MAIN_MINE");
    if (main.isEmpty()) {
        e.add(1004);
    } else if (!isMineral(main)) {
        e.add(1005);
    } else if (m_ctx.Plan_11001_Flag && main != QLatin1String("11001")) {
        e.add(1029);
    }
    const QString other = f(rs, "NA_OTHER_MINE");
    if (!other.isEmpty()) {
        // At most one 1006 is added per record, because the loop stops at the first bad part.
        for (const QString& part : other.split(QStringLiteral("、"))) {
            // An empty part (doubled or trailing separator) is no mineral code.
            if (part.isEmpty() || !isMineral(part)) {
                e.add(1006);
                break;
            }
        }
    }
    if (isZeroValue(f(rs, "QT_TOTAL_AREA")))
        e.add(1007);
    const QString cp = f(rs, "NA_CP_GOV_CODE");
    if (cp.isEmpty())
        e.add(1013);
    else if (!isRegion(cp))
        e.add(1014);
    if (f(rs, "NA_CP_GOV_NAME").isEmpty())
        e.add(1015);
    const QString ap = f(rs, "NA_AP_GOV_CODE");
    if (ap.isEmpty())
        e.add(1016);
    else if (!isRegion(ap))
        e.add(1017);
    if (f(rs, "NA_AP_GOV_NAME").isEmpty())
        e.add(1018);
    const QString approved = f(rs, "DT_APPROVE_DATE");
    if (approved.isEmpty()) {
        e.add(1019);
    } else if (const auto d = dateOf(approved); !d) {
        e.add(1028);
    } else if (d->date() > m_ctx.today ||
               (d->date() < QDate(2011, 5, 1) && type == QStringLiteral("整装勘查区"))) {
        e.add(1028);
    }
    if (f(rs, "NA_APPROVE_NUMBER").isEmpty())
        e.add(1020);
    // Set before the spatial check so the checker can read this record's boundary from the
    // context.
    m_ctx.Zoning_Coord_Text = f(rs, "NA_AREA_COORDINATE");
    spatial(rs, 0, e);
}

// The seven flags, over all mineral rows of the key: 0 empty code, 1 unknown code, 2 and 3 metal
// quantity zero and metal unit empty, 4 and 5 the same for ore, 6 a controlled mineral in a new
// right. Flags are ORed across rows, so several bad rows still give each code once.
std::array<bool, 7> FieldChecks::mineralFlags(int table, const QString& key, bool reserves,
                                              const QString& settingType) {
    std::array<bool, 7> flags{};
    const PlanTableInfo& info = planTable(table);
    const QString& mineField = info.mineField;
    // Flag 6 can only be set for table 4 with one of these two setting types.
    const bool newRight = table == 4 && (settingType == QStringLiteral("探矿权转采矿权") ||
                                         settingType == QStringLiteral("空白区新设"));
    Recordset rs;
    rs.open(QStringLiteral("select * from %1 where ITEM_UID = ?").arg(info.table), m_data.Main_Conn,
            CursorType::ForwardOnly, LockType::ReadOnly, {key});
    for (; !rs.eof(); rs.moveNext()) {
        const QString code = common::Get_FieldStr(rs.field(mineField));
        if (code.isEmpty()) {
            flags[0] = true;
            continue;
        }
        // A row with an empty or unknown code skips its controlled-mineral and reserve tests.
        if (!isMineral(code)) {
            flags[1] = true;
            continue;
        }
        if (newRight && isControlledMineral(code, m_ctx.Control_Mine_Codes))
            flags[6] = true;
        if (!reserves)
            continue;
        const bool metalZero = isZeroValue(f(rs, "NA_RESOURCE_RESERVES1"));
        const bool metalUnit = f(rs, "NA_RESERVES_UNIT1").isEmpty();
        const bool oreZero = isZeroValue(f(rs, "NA_RESOURCE_RESERVES2"));
        const bool oreUnit = f(rs, "NA_RESERVES_UNIT2").isEmpty();
        // The dictionary value decides which quantities the mineral needs. Example: under case 3,
        // a row with metal 0 and ore 5 sets nothing, since one quantity is enough; the same row
        // under case 1 sets flag 2. Case 0 tests nothing.
        switch (m_data.Check_Dict_Code(code)) {
        case 1:
            flags[2] = flags[2] || metalZero;
            flags[3] = flags[3] || metalUnit;
            break;
        case 2:
            flags[4] = flags[4] || oreZero;
            flags[5] = flags[5] || oreUnit;
            break;
        case 3:
            // One quantity and one unit suffice.
            if (metalZero && oreZero)
                flags[2] = flags[4] = true;
            if (metalUnit && oreUnit)
                flags[3] = flags[5] = true;
            break;
        default:
            break;
        }
    }
    return flags;
}

void FieldChecks::checkSettedPerambulate(Recordset& rs, const QString& key, ErrList& e) {
    if (f(rs, "NA_MAP_NO").isEmpty())
        e.add(2001);
    const QString lic = f(rs, "ID_LICENCEID");
    if (lic.isEmpty())
        e.add(2002);
    else if (lic.size() != 13 && lic.size() != 18)
        e.add(2003);
    if (f(rs, "NA_ITEM_NAME").isEmpty())
        e.add(2004);
    if (f(rs, "NA_APPLY_PERSON").isEmpty())
        e.add(2005);
    if (m_ctx.Plan_11001_Flag && f(rs, "QT_PERAMBULATE_MINE") != QLatin1String("11001"))
        e.add(2034);
    // Flags 0 to 5 map in order to 2006 to 2011. Flag 6 is never set for table 1.
    const auto flags = mineralFlags(1, key, true, {});
    for (int i = 0; i < 6; ++i)
        if (flags[i])
            e.add(2006 + i);
    if (isZeroValue(f(rs, "QT_TOTAL_AREA")))
        e.add(2012);
    const QString phase = f(rs, "NA_PERAMBULATE_PHASE");
    if (phase.isEmpty())
        e.add(2014);
    else if (!inCategory(2, phase))
        e.add(2015);
    const QString start = f(rs, "DT_USEFULLIFE_START");
    const QString end = f(rs, "DT_USEFULLIFE_END");
    // With both dates present, only their order is tested. Otherwise each missing date gets its
    // own code, so 2018 never appears together with 2016 or 2017.
    if (!start.isEmpty() && !end.isEmpty()) {
        if (startNotBeforeEnd(start, end))
            e.add(2018);
    } else {
        if (start.isEmpty())
            e.add(2016);
        if (end.isEmpty())
            e.add(2017);
    }
    const QString gov = f(rs, "NA_GOV_CODE");
    if (gov.isEmpty())
        e.add(2019);
    else if (!isRegion(gov))
        e.add(2020);
    if (f(rs, "NA_GOV_NAME").isEmpty())
        e.add(2021);
    spatial(rs, 1, e);
}

void FieldChecks::checkSettedMining(Recordset& rs, const QString& key, ErrList& e) {
    if (f(rs, "NA_MAP_NO").isEmpty())
        e.add(3001);
    const QString lic = f(rs, "ID_LICENCEID");
    if (lic.isEmpty())
        e.add(3002);
    else if (lic.size() != 13 && lic.size() != 23)
        e.add(3003);
    if (f(rs, "NA_MINE_NAME").isEmpty())
        e.add(3004);
    if (f(rs, "NA_APPLY_PERSON").isEmpty())
        e.add(3005);
    const QString type = f(rs, "NA_MINE_TYPE");
    if (type.isEmpty())
        e.add(3006);
    else if (!inCategory(3, type))
        e.add(3007);
    if (m_ctx.Plan_11001_Flag && f(rs, "QT_MAIN_MINE") != QLatin1String("11001"))
        e.add(3036);
    // Flags 0 to 5 map in order to 3008 to 3013.
    const auto flags = mineralFlags(2, key, true, {});
    for (int i = 0; i < 6; ++i)
        if (flags[i])
            e.add(3008 + i);
    if (isZeroValue(f(rs, "QT_DIGINGS_AREA")))
        e.add(3014);
    if (isZeroValue(f(rs, "QT_SERVICE_YEAR")))
        e.add(3016);
    if (isZeroValue(f(rs, "QT_DESIGN_SCOPE")))
        e.add(3017);
    if (f(rs, "NA_SCOPE_UNIT").isEmpty())
        e.add(3018);
    if (isZeroValue(f(rs, "QT_FACT_SCOPE")))
        e.add(3019);
    const QString start = f(rs, "DT_USEFULLIFE_START");
    const QString end = f(rs, "DT_USEFULLIFE_END");
    if (!start.isEmpty() && !end.isEmpty()) {
        if (startNotBeforeEnd(start, end))
            e.add(3022);
    } else {
        if (start.isEmpty())
            e.add(3020);
        if (end.isEmpty())
            e.add(3021);
    }
    const QString gov = f(rs, "NA_GOV_CODE");
    if (gov.isEmpty())
        e.add(3023);
    else if (!isRegion(gov))
        e.add(3024);
    if (f(rs, "NA_GOV_NAME").isEmpty())
        e.add(3025);
    spatial(rs, 2, e);
}

void FieldChecks::checkPlanPerambulate(Recordset& rs, const QString& key, ErrList& e) {
    if (f(rs, "NA_MAP_NO").isEmpty())
        e.add(4001);
    if (f(rs, "NA_ITEM_NAME").isEmpty())
        e.add(4002);
    if (m_ctx.Plan_11001_Flag && f(rs, "QT_PERAMBULATE_MINE") != QLatin1String("11001"))
        e.add(4033);
    // With reserves off, only the empty-code and unknown-code flags can be set.
    const auto flags = mineralFlags(3, key, false, {});
    if (flags[0])
        e.add(4003);
    if (flags[1])
        e.add(4004);
    if (isZeroValue(f(rs, "QT_TOTAL_AREA")))
        e.add(4005);
    const QString setting = f(rs, "NA_SETTING_TYPE");
    const QString grade = f(rs, "NA_PERAMBULATE_GRADE");
    // An empty grade is accepted only for "空白区新设". A grade that is present must be in category 4
    // whatever the setting.
    if (!grade.isEmpty()) {
        if (!inCategory(4, grade))
            e.add(4008);
    } else if (setting != QStringLiteral("空白区新设")) {
        e.add(4007);
    }
    const QString hazard = f(rs, "NA_HAZARD_TYPE");
    if (hazard.isEmpty())
        e.add(4009);
    else if (!inCategory(5, hazard))
        e.add(4010);
    if (setting.isEmpty())
        e.add(4011);
    else if (!inCategory(6, setting))
        e.add(4012);
    const QString phase = f(rs, "NA_PERAMBULATE_PHASE");
    if (phase.isEmpty())
        e.add(4013);
    else if (!inCategory(2, phase))
        e.add(4014);
    // The spatial check runs before the extra block, so its codes come before 4028 to 4032 in the
    // list.
    spatial(rs, 3, e);
    // Zoning_Area_Type comes from the context, not from this record.
    if (setting == QStringLiteral("空白区新设") &&
        m_ctx.Zoning_Area_Type == QStringLiteral("整装勘查区")) {
        if (isZeroValue(f(rs, "QT_INPUT_YEAR")))
            e.add(4028);
        const QString sell = f(rs, "NA_SELL_TREAMENT");
        if (sell.isEmpty())
            e.add(4029);
        else if (!inCategory(8, sell))
            e.add(4030);
        const QString kind = f(rs, "IN_CONTRIBUTION_KIND");
        if (kind.isEmpty())
            e.add(4031);
        else if (!inCategory(9, kind))
            e.add(4032);
    }
}

void FieldChecks::checkPlanMining(Recordset& rs, const QString& key, ErrList& e) {
    if (f(rs, "NA_MAP_NO").isEmpty())
        e.add(5001);
    if (f(rs, "NA_MINE_NAME").isEmpty())
        e.add(5002);
    const QString type = f(rs, "NA_MINE_TYPE");
    if (type.isEmpty())
        e.add(5003);
    else if (!inCategory(3, type))
        e.add(5004);
    if (m_ctx.Plan_11001_Flag && f(rs, "QT_MAIN_MINE") != QLatin1String("11001"))
        e.add(5027);
    const QString setting = f(rs, "NA_SETTING_TYPE");
    // The setting is passed so that mineralFlags can raise flag 6, which is reported as 5026.
    const auto flags = mineralFlags(4, key, true, setting);
    for (int i = 0; i < 6; ++i)
        if (flags[i])
            e.add(5005 + i);
    if (flags[6])
        e.add(5026);
    if (isZeroValue(f(rs, "QT_DIGINGS_AREA")))
        e.add(5011);
    if (setting.isEmpty())
        e.add(5013);
    else if (!inCategory(7, setting))
        e.add(5014);
    spatial(rs, 4, e);
}

QString RecordCheckError::message() const {
    return QStringLiteral("检查记录“%1”时出错，检查没有完成：\n%2").arg(m_record, m_reason);
}

// Rows start at 1, and begin gets rowCount - 1 steps, one for each checked row. The result is
// false on a stop and true when every row is done; any other failure throws RecordCheckError.
bool FieldChecks::runTable(int table, ResultTable& list, ProgressSink* progress) {
    // The zoning's own record too: a long boundary takes its time.
    if (progress)
        progress->begin(list.rowCount() - 1);
    // Clears the checker's progress on every way out, including the throws below, so the checker
    // does not keep a pointer to a finished run's sink.
    struct ProgressOfRun {
        SpatialChecker* spatial;
        ~ProgressOfRun() {
            if (spatial)
                spatial->setProgress(nullptr);
        }
    } spatialProgress{m_spatial};
    if (m_spatial)
        m_spatial->setProgress(progress);
    ErrList errors;
    // Rows are counted in full ints: a list is not cut off after 32767 rows.
    for (int r = 1; r < list.rowCount(); ++r) {
        // A stop is seen only between records, unless the checker throws CheckStopped inside one.
        if (progress && progress->stopRequested()) {
            progress->end();
            return false;
        }
        // Example: caption "拟设探矿权", map number "P2" and name "某矿" give "拟设探矿权 P2 某矿". An empty map
        // number is left out together with its blank.
        const QString what =
            planTable(table).caption + QStringLiteral(" ") +
            (list.cell(r, ColMapNo).isEmpty() ? QString()
                                              : list.cell(r, ColMapNo) + QStringLiteral(" ")) +
            list.cell(r, ColName);
        if (progress)
            progress->record(what);
        // One ErrList is reused, so it is cleared for each row to keep codes and counters from
        // carrying over.
        errors.clear();
        try {
            checkRecord(table, list.cell(r, ColKey), errors);
        } catch (const CheckStopped&) {
            // Stopped inside the record: it keeps the results of the last run.
            if (progress)
                progress->end();
            return false;
        } catch (const platform::db::DbError& e) {
            if (progress)
                progress->end();
            throw RecordCheckError(what, e.description());
        } catch (const std::bad_alloc&) {
            if (progress)
                progress->end();
            throw RecordCheckError(what, QStringLiteral("内存不足。"));
        } catch (const std::exception& e) {
            if (progress)
                progress->end();
            throw RecordCheckError(what, QString::fromLocal8Bit(e.what()));
        }
        // Written only after a completed check, so a stopped or failed record keeps its earlier
        // text.
        putRecordText(list, r, buildRecordText(m_data, errors));
        if (progress)
            progress->step();
    }
    if (progress)
        progress->end();
    return true;
}

// Tables run in index order, and the first stop skips the rest. Exceptions pass through, and the
// tables already checked keep their written results.
bool FieldChecks::runAll(std::array<ResultTable, kTableCount>& lists, ProgressSink* progress) {
    for (int k = 0; k < kTableCount; ++k)
        if (!runTable(k, lists[k], progress))
            return false;
    return true;
}

} // namespace checktool
