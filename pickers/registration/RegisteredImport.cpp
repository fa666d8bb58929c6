/*
 * Imports picked registration rights into the plan's table of existing rights for the current
 * zoning. importRights first reads every picked row from the registration source into RegRow
 * values, then writes each one within a single plan transaction through RightTableWriter, filling
 * fields with fillMining or fillExploration. The put helpers decide what each kind of value
 * becomes and leave a field Null where the registration gave nothing. Rows whose licence number is
 * already in the table, or was stored earlier in the same run, are refused with a message; a
 * progress step that returns false rolls the whole import back.
 */
#include "pickers/registration/RegisteredImport.h"

#include "common/RecordHelpers.h"
#include "common/RightTables.h"
#include "common/RightWriter.h"
#include "common/Runtime.h"

#include <QSet>

#include <vector>

namespace pickers::registration {

using platform::db::Connection;
using platform::db::Recordset;

namespace {

// What the import keeps of a registration row: every column it maps.
struct RegRow {
    Source source = Source::Registered;
    std::array<QVariant, kColumnCount> values;
    // Records whether the source row has a scale unit column at all, apart from its value.
    bool hasScaleUnit = false;

    const QVariant& at(Column c) const { return values[size_t(c)]; }
    QString text(Column c) const {
        const QVariant& v = at(c);
        // Null and invalid values both read as an empty text.
        return v.isNull() || !v.isValid() ? QString() : common::CStr(v);
    }
};

// A text field: an empty value leaves the field Null.
void putText(Recordset& rs, const char* field, const QString& text) {
    if (!text.isEmpty())
        rs.field(QString::fromLatin1(field)).setValue(text);
}

// A number field: a number as it is, Null or an empty text as Null, any other
// text by the number it begins with.
void putNumber(Recordset& rs, const char* field, const QVariant& v) {
    auto f = rs.field(QString::fromLatin1(field));
    // Set_FieldNum handles numbers, Null and empty text; when it returns false, Val takes the
    // leading number, so a text such as "12.5 t" is stored as 12.5.
    if (!common::Set_FieldNum(f, v))
        f.setValue(common::Val(common::CStr(v)));
}

// A date field: only a value the registration gave.
void putDate(Recordset& rs, const char* field, const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return;
    // A text of blanks only counts as no date.
    if (v.typeId() == QMetaType::QString && v.toString().trimmed().isEmpty())
        return;
    rs.field(QString::fromLatin1(field)).setValue(v);
}

void putBox(Recordset& rs, const RegRow& r) {
    // West and South go to the START fields, East and North to the END fields.
    putNumber(rs, "QT_LONGEAST_START", r.at(Column::West));
    putNumber(rs, "QT_LONGEAST_END", r.at(Column::East));
    putNumber(rs, "QT_LATNORTH_START", r.at(Column::South));
    putNumber(rs, "QT_LATNORTH_END", r.at(Column::North));
    // The box is the registration's, not worked out from the boundary.
    putText(rs, "NA_AREA_COORDINATE", r.text(Column::Coordinates));
}

void fillMining(Recordset& rs, const RegRow& r) {
    const bool archive = r.source == Source::Archive;
    putNumber(rs, "QT_MAIN_MINE", r.at(Column::Mineral));
    // Only registered rows get NA_MINE_TYPE; archive rows leave it Null.
    if (!archive)
        rs.field(QStringLiteral("NA_MINE_TYPE")).setValue(QStringLiteral("主要矿产"));
    putText(rs, "NA_MINE_NAME", r.text(Column::Name));
    putNumber(rs, "QT_DIGINGS_AREA", r.at(Column::Area));
    // Archive rows are reduced to the leading number of their text and always set the field;
    // registered rows go through putNumber.
    if (archive)
        rs.field(QStringLiteral("QT_DESIGN_SCOPE"))
            .setValue(leadingNumber(r.text(Column::DesignScale)));
    else
        putNumber(rs, "QT_DESIGN_SCOPE", r.at(Column::DesignScale));
    if (r.hasScaleUnit)
        putText(rs, "NA_SCOPE_UNIT", r.text(Column::ScaleUnit));
    putText(rs, "ID_LICENCEID", r.text(Column::Licence));
    putDate(rs, "DT_USEFULLIFE_START", r.at(Column::ValidFrom));
    putDate(rs, "DT_USEFULLIFE_END", r.at(Column::ValidTo));
    putText(rs, "NA_APPLY_PERSON", r.text(Column::Applicant));
    putText(rs, "NA_GOV_CODE", r.text(Column::GovCode));
    putText(rs, "NA_GOV_NAME", r.text(Column::GovName));
    if (archive)
        rs.field(QStringLiteral("QT_SERVICE_YEAR"))
            .setValue(leadingNumber(r.text(Column::ServiceYears)));
    else
        putNumber(rs, "QT_SERVICE_YEAR", r.at(Column::ServiceYears));
    putBox(rs, r);
}

void fillExploration(Recordset& rs, const RegRow& r, const Authority& authority) {
    putNumber(rs, "QT_PERAMBULATE_MINE", r.at(Column::Mineral));
    putText(rs, "NA_ITEM_NAME", r.text(Column::Name));
    putNumber(rs, "QT_TOTAL_AREA", r.at(Column::Area));
    putText(rs, "ID_LICENCEID", r.text(Column::Licence));
    putDate(rs, "DT_USEFULLIFE_START", r.at(Column::ValidFrom));
    putDate(rs, "DT_USEFULLIFE_END", r.at(Column::ValidTo));
    putText(rs, "NA_APPLY_PERSON", r.text(Column::Applicant));
    // Exploration rights take the government code and name from the authority the dialog read,
    // while mining rights take them from the row.
    putText(rs, "NA_GOV_CODE", authority.code);
    putText(rs, "NA_GOV_NAME", authority.name);
    const QString phase = r.text(Column::Phase);
    // Archive phases are stored as written; registered phases are codes mapped by registeredPhase,
    // and a code outside 1 to 4 leaves the field Null.
    if (r.source == Source::Archive)
        putText(rs, "NA_PERAMBULATE_PHASE", phase);
    else if (const auto mapped = registeredPhase(phase))
        putText(rs, "NA_PERAMBULATE_PHASE", *mapped);
    putBox(rs, r);
}

// The licence numbers of the target table, blanks around them ignored.
QSet<QString> storedLicences(Connection& plan, const QString& table) {
    QSet<QString> out;
    plan.readRows(
        QStringLiteral("select ID_LICENCEID from %1 where ID_LICENCEID is not null").arg(table), {},
        [&](const QVariant* v, int) { out.insert(common::CStr(v[0]).trimmed()); });
    return out;
}

} // namespace

std::optional<QString> registeredPhase(const QString& code) {
    // Blanks around the code are ignored, so " 2 " gives 详查.
    const QString c = code.trimmed();
    if (c == u"1")
        return QStringLiteral("普查");
    if (c == u"2")
        return QStringLiteral("详查");
    if (c == u"3")
        return QStringLiteral("勘探（勘查区）");
    if (c == u"4")
        return QStringLiteral("预查");
    return std::nullopt;
}

double leadingNumber(const QString& text) {
    return common::Val(text);
}

QString alreadyPresentMessage(Registration which, const QString& name, const QString& licence) {
    return name + QStringLiteral(",许可证号【") + licence +
           (which == Registration::Mining
                ? QStringLiteral("】在已设采矿权项目中已存在，未导入...")
                : QStringLiteral("】在已设探矿权项目中已存在，未导入..."));
}

ImportResult importRights(const RegistrationSource& source, Connection& plan, const QString& faqUid,
                          const QList<PickedRow>& picked, const Authority& authority,
                          ImportProgress* progress) {
    ImportResult result;
    const Registration which = source.registration();
    const bool mining = which == Registration::Mining;

    // The rows first, registered table before archive, so that nothing is
    // read from the registration database while the plan is written.
    std::vector<RegRow> rows;
    // Registered keys are read in one call and archive keys in a second, so rows follow that
    // order, not the order of picked.
    for (Source s : {Source::Registered, Source::Archive}) {
        QStringList keys;
        for (const PickedRow& p : picked)
            if (p.source == s)
                keys << p.key;
        if (keys.isEmpty())
            continue;
        source.readKeys(s, keys, [&](const Row& row) {
            RegRow r;
            r.source = s;
            for (int c = 0; c < kColumnCount; ++c)
                r.values[size_t(c)] = row.value(Column(c));
            r.hasScaleUnit = row.has(Column::ScaleUnit);
            rows.push_back(std::move(r));
        });
    }

    const auto& table = common::rightTable(mining ? common::RightKind::SettedMining
                                                  : common::RightKind::SettedExploration);
    // The progress total is the number of rows read, which is what the counts passed to step refer
    // to.
    if (progress)
        progress->begin(int(rows.size()));
    platform::db::Transaction tx(plan);
    // The set is read inside the transaction and grows with every row that is not refused, so a
    // licence picked twice in one run, e.g. from both sources, is refused the second time.
    QSet<QString> licences = storedLicences(plan, table.table);
    // The import's own transaction keeps every right whole: no level per right.
    common::RightTableWriter writer(plan, table, common::RightTableWriter::Levels::CallersOnly);
    int done = 0;
    for (const RegRow& r : rows) {
        const QString licence = r.text(Column::Licence);
        const QString trimmed = licence.trimmed();
        // A blank licence is never refused; the message shows the licence untrimmed.
        if (!trimmed.isEmpty() && licences.contains(trimmed)) {
            result.refused << alreadyPresentMessage(which, r.text(Column::Name), licence);
        } else {
            common::RightRows rr;
            rr.faqUid = faqUid;
            rr.main = [&](Recordset& rs) {
                if (mining)
                    fillMining(rs, r);
                else
                    fillExploration(rs, r, authority);
                return true;
            };
            // A write that returns nothing adds no key but is not listed as refused, and its
            // licence still enters the set.
            const auto stored = writer.write(rr);
            if (stored)
                result.storedKeys << stored->key;
            if (!trimmed.isEmpty())
                licences.insert(trimmed);
        }
        ++done;
        // Progress steps after every row, refused ones included; a false from step undoes every
        // write of this run and clears storedKeys, while the refused messages are kept.
        if (progress && !progress->step(done)) {
            tx.rollback();
            result.storedKeys.clear();
            result.cancelled = true;
            return result;
        }
    }
    // The commit happens only after every row has been handled.
    tx.commit();
    return result;
}

} // namespace pickers::registration
