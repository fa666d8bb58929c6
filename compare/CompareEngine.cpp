/*
 * Builds the comparison in steps that must run in order after CompareSetup has opened both
 * databases. Init_Comp_Grid checks the layout rows and lays out headers. Comp_Plan_Data then reads
 * each table from the earlier and then the latest database and pairs the rows. Show_Comp_Rows
 * finally marks which rows the options keep. Rows are paired by key text and fields are compared
 * as display text, with results landing in grids and labels. Column 3 of every grid holds the
 * coordinates, shown only as a mark, with the real text in a hidden last column.
 */
#include "compare/CompareEngine.h"

#include "common/RecordHelpers.h"
#include "common/Runtime.h"

#include <QHash>

#include <cmath>

namespace compare {

using platform::db::Connection;
using platform::db::DbError;

bool isMineralField(const QString& fieldName) {
    return fieldName == QLatin1String("NA_MAIN_MINE") ||
           fieldName == QLatin1String("NA_OTHER_MINE") ||
           fieldName == QLatin1String("QT_PERAMBULATE_MINE") ||
           fieldName == QLatin1String("QT_MAIN_MINE");
}

// Pieces are split on the list separator and each looked up on its own, so "1、2" becomes two names
// joined the same way; a piece that is no known code gets Get_MineName's fallback text.
QString Mine_Field_Text(const QString& value, const QString& fieldName, const CompareSetup& setup) {
    if (value.isEmpty() || !isMineralField(fieldName))
        return value;
    const QString sep = QStringLiteral("、");
    QStringList names;
    for (const QString& piece : value.split(sep))
        names.append(setup.Get_MineName(piece));
    return names.join(sep);
}

// For "a,b," it returns "a" and leaves "b,"; with no comma left it returns the whole rest and
// empties list.
QString takeItem(QString& list) {
    const int comma = list.indexOf(QLatin1Char(','));
    if (comma < 0) {
        const QString item = list;
        list.clear();
        return item;
    }
    const QString item = list.left(comma);
    list = list.mid(comma + 1);
    return item;
}

namespace {

QStringList fieldList(const Comp_Para_Rec& p) {
    QStringList fields;
    for (const QString& f : p.fieldNames.split(QLatin1Char(','), Qt::SkipEmptyParts))
        fields.append(f.trimmed());
    return fields;
}

// Counts commas, that is items with a trailing comma: "a,b" counts 1, so the checks in
// Init_Comp_Grid demand c terminated items.
int itemCount(const QString& list) {
    return int(list.count(QLatin1Char(',')));
}

const QString kZoningType = QStringLiteral("空白区新设");

} // namespace

// Reads from side 0, so Open_Comp_DB must have succeeded; any database error gives false.
bool CompareEngine::Init_Unit_Para_Me() {
    try {
        const QVariant v = m_setup.Comp_Conn[0]->scalar(
            QStringLiteral("select NA_AREA_NAME from DB_FORMULA_AREA_MESS where FAQ_UID = ?"),
            {m_setup.Comp_FAQ_UID});
        // scalar gives Null both for no row and for a Null name: tell them apart.
        if (!v.isValid() || v.isNull()) {
            const int rows = m_setup.Comp_Conn[0]
                                 ->scalar(QStringLiteral("select count(*) from "
                                                         "DB_FORMULA_AREA_MESS where FAQ_UID = ?"),
                                          {m_setup.Comp_FAQ_UID})
                                 .toInt();
            // No row for the plan gives false; a row with a Null name gives true with an empty
            // name.
            if (rows == 0)
                return false;
            Comp_Area_Name.clear();
            return true;
        }
        Comp_Area_Name = common::CStr(v);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

bool CompareEngine::Init_Comp_Grid() {
    for (int k = 0; k < kCompTables; ++k) {
        const Comp_Para_Rec& p = m_setup.Comp_Para[k];
        CompGrid& g = grids[k];
        g = CompGrid{};
        const QStringList fields = fieldList(p);
        const int c = p.shownColumns;
        // These rules let the loop below and compareTable index without checks: at least c fields,
        // the third being the coordinate field that column 3 treats specially, and at least c
        // comma-terminated items in each list, so takeItem always finds a comma.
        if (!p.loaded || c < 3 || c > kMaxCompFields || fields.size() > kMaxCompFields ||
            fields.size() < c ||
            fields.value(2).compare(QLatin1String("NA_AREA_COORDINATE"), Qt::CaseInsensitive) !=
                0 ||
            itemCount(p.headerNames) < c || itemCount(p.headerWidths) < c ||
            itemCount(p.alignments) < c) {
            lastError = QStringLiteral("对比参数第%1行不完整。").arg(k + 1);
            // No grid half laid out: every one stays empty.
            for (CompGrid& each : grids)
                each = CompGrid{};
            return false;
        }
        g.shownColumns = c;
        QString heads = p.headerNames, widths = p.headerWidths, aligns = p.alignments;
        // A leading number column and, after the c layout columns, the coordinate column of width
        // 0, hence c + 2 headers.
        g.headers.append(QStringLiteral("序号"));
        g.widths.push_back(800);
        g.aligns.push_back(4);
        for (int n = 1; n <= c; ++n) {
            g.headers.append(takeItem(heads));
            // The layout width is in millimetres and becomes twips at 1440 per inch: "20" gives 20
            // * 1440 / 25.4, about 1133.9, so 1134 after CInt.
            g.widths.push_back(common::CInt(common::Val(takeItem(widths)) * 1440.0 / 25.4));
            g.aligns.push_back(common::CInt(common::Val(takeItem(aligns))));
        }
        g.headers.append(QStringLiteral("坐标"));
        g.widths.push_back(0);
        g.aligns.push_back(4);
    }
    return true;
}

std::vector<Comp_Row> CompareEngine::readRows(int k, int side, const QStringList& fields,
                                              const CompareProgress& progress, long long& done,
                                              long long total, bool& stopped) {
    Connection& conn = *m_setup.Comp_Conn[side];
    const Comp_Para_Rec& p = m_setup.Comp_Para[k];
    // Every name comes from a file: the table and each column are taken
    // only when the database's own schema has them, in its own spelling.
    if (!common::Table_Exists(p.tableName, conn))
        throw DbError({platform::db::ErrFileNotFound, QStringLiteral("Mossgard"),
                       QStringLiteral("数据表 '%1' 不存在。").arg(p.tableName)});
    QHash<QString, QString> columns;
    // Maps the upper-cased name to the schema's own spelling, so layout names match whatever their
    // case.
    for (const auto& col : conn.columns(p.tableName))
        columns.insert(col.name.toUpper(), col.name);
    // Table 0 is keyed by plan, the others by item, and those also need the columns of their
    // filter and order.
    const QString keyName = k == 0 ? QStringLiteral("FAQ_UID") : QStringLiteral("ITEM_UID");
    QStringList wanted{keyName};
    wanted += fields;
    if (k > 0)
        wanted += {QStringLiteral("ID_MINE_NO"), QStringLiteral("QT_SEQUENCE"),
                   QStringLiteral("FAQ_UID")};
    if (k == 5)
        wanted += QStringLiteral("NA_SETTING_TYPE");
    for (const QString& f : wanted)
        if (!columns.contains(f.toUpper()))
            throw DbError({platform::db::ErrItemNotFound, QStringLiteral("Mossgard"),
                           QStringLiteral("数据表 '%1' 没有字段 '%2'。").arg(p.tableName, f)});
    // The key comes first, so in the callback values[0] is the key and values[i] is field i - 1.
    QStringList select{platform::db::quoteIdentifier(columns.value(keyName.toUpper()))};
    for (const QString& f : fields)
        select.append(platform::db::quoteIdentifier(columns.value(f.toUpper())));
    QString where = QStringLiteral(" where FAQ_UID = ?");
    QVariantList params{m_setup.Comp_FAQ_UID};
    if (k > 0)
        where += QStringLiteral(" and ID_MINE_NO < 2");
    if (k == 5) {
        where += QStringLiteral(" and NA_SETTING_TYPE = ?");
        params.append(kZoningType);
    }
    const QString from = QStringLiteral(" from ") + platform::db::quoteIdentifier(p.tableName);
    const QString order = k > 0 ? QStringLiteral(" order by QT_SEQUENCE") : QString();
    // Mineral lists are turned into names; every other value is shown as read.
    std::vector<bool> minerals;
    for (const QString& f : fields)
        minerals.push_back(isMineralField(f));
    std::vector<Comp_Row> rows;
    conn.readRows(QStringLiteral("select ") + select.join(QLatin1Char(',')) + from + where + order,
                  params, [&](const QVariant* values, int n) {
                      // The read cannot be broken off from here; once stopped, the remaining rows
                      // are skipped.
                      if (stopped)
                          return;
                      Comp_Row r;
                      // A Null key becomes an empty string, and all such rows then share one key.
                      r.key = values[0].isNull() ? QString() : common::CStr(values[0]);
                      r.values.reserve(n - 1);
                      for (int i = 1; i < n; ++i) {
                          if (values[i].isNull()) {
                              r.values.append(QString());
                              continue;
                          }
                          QString text = common::CStr(values[i]);
                          if (minerals[std::size_t(i - 1)])
                              text = Mine_Field_Text(text, fields[i - 1], m_setup);
                          r.values.append(std::move(text));
                      }
                      rows.push_back(std::move(r));
                      // done runs across both reads of the table and is reported every 512 rows; a
                      // false answer sets stopped for the caller.
                      if (progress && (++done % 512) == 0 && !progress(k, done, total))
                          stopped = true;
                  });
    return rows;
}

void CompareEngine::compareTable(int k, const std::vector<Comp_Row>& earlier,
                                 const std::vector<Comp_Row>& latest) {
    CompGrid& g = grids[k];
    const int c = g.shownColumns;
    const int coord = g.coordColumn();
    g.rows.clear();
    g.rows.reserve(earlier.size() + latest.size());
    QHash<QString, int> firstLatest;
    firstLatest.reserve(int(latest.size()));
    // Walking backwards lets the lowest index win, so each key maps to its first latest row. Two
    // earlier rows with one key both pair with that row, and later latest rows with the key stay
    // unmatched and come out as added.
    for (int i = int(latest.size()) - 1; i >= 0; --i)
        firstLatest.insert(latest[std::size_t(i)].key, i);
    std::vector<bool> matched(latest.size(), false);
    int n = 0;
    // Added and removed rows are numbered with a mark, column 3 is shown as "-", and the raw
    // coordinates (value 3) go into the hidden column.
    auto plainRow = [&](const Comp_Row& src, RowKind kind, const char* mark) {
        CompRow row;
        row.kind = kind;
        row.cells.reserve(c + 2);
        row.cells.append(QString::number(++n) + QLatin1String(mark));
        for (int m = 1; m <= c; ++m)
            row.cells.append(m == 3 ? QStringLiteral("-") : src.values.value(m - 1));
        row.cells.append(src.values.value(2));
        row.changed.assign(std::size_t(c + 2), false);
        g.rows.push_back(std::move(row));
    };
    for (const Comp_Row& e : earlier) {
        const auto it = firstLatest.constFind(e.key);
        if (it == firstLatest.constEnd()) {
            plainRow(e, RowKind::Removed, " -");
            continue;
        }
        const Comp_Row& l = latest[std::size_t(*it)];
        matched[std::size_t(*it)] = true;
        CompRow row;
        row.cells.reserve(c + 2);
        row.changed.assign(std::size_t(c + 2), false);
        row.cells.append(QString::number(++n));
        QString hidden;
        bool differs = false;
        for (int m = 1; m <= c; ++m) {
            // Direct indexing relies on each row holding one value per field and on c not
            // exceeding the field count.
            const QString& lv = l.values[m - 1];
            const QString& ev = e.values[m - 1];
            if (lv != ev) {
                differs = true;
                row.changed[std::size_t(m)] = true;
                // A changed coordinate is shown only as the mark; the hidden column keeps the
                // latest and earlier texts joined by "!!!!!".
                if (m == 3) {
                    row.cells.append(QStringLiteral("变化"));
                    hidden = lv + QStringLiteral("!!!!!") + ev;
                } else {
                    row.cells.append(QStringLiteral("[现]") + lv + QLatin1Char('\r') +
                                     QStringLiteral("[原]") + ev);
                }
            } else if (m == 3) {
                row.cells.append(QStringLiteral("-"));
                hidden = lv;
            } else {
                row.cells.append(lv);
            }
        }
        row.cells.append(hidden);
        Q_ASSERT(row.cells.size() == coord + 1);
        if (differs) {
            row.cells[0] += QStringLiteral(" *");
            row.kind = RowKind::Changed;
        }
        g.rows.push_back(std::move(row));
    }
    for (std::size_t i = 0; i < latest.size(); ++i)
        if (!matched[i])
            plainRow(latest[i], RowKind::Added, " +");
    int added = 0, removed = 0, changed = 0;
    for (const CompRow& r : g.rows) {
        added += r.kind == RowKind::Added;
        removed += r.kind == RowKind::Removed;
        changed += r.kind == RowKind::Changed;
    }
    // Label 5k + 2 holds the added count, 5k + 3 removed and 5k + 4 changed; table 2 uses 12, 13
    // and 14. A zero count keeps the "-" Comp_Plan_Data set.
    if (added)
        labels[std::size_t(5 * k + 2)] = QString::number(added);
    if (removed)
        labels[std::size_t(5 * k + 3)] = QString::number(removed);
    if (changed)
        labels[std::size_t(5 * k + 4)] = QString::number(changed);
}

bool CompareEngine::Comp_Plan_Data(const CompareProgress& progress) {
    labels.fill(QStringLiteral("-"));
    lastError.clear();
    bool stopped = false;
    try {
        for (int k = 0; k < kCompTables; ++k) {
            const QStringList fields = fieldList(m_setup.Comp_Para[k]);
            // Table 5 is read from a side only when that side's exploration table has
            // QT_INPUT_YEAR; a skipped side gives an empty list, so every row of the other side
            // shows as added or removed.
            const bool read[2] = {k != 5 || m_setup.Has_Input_Year[0],
                                  k != 5 || m_setup.Has_Input_Year[1]};
            long long done = 0;
            const long long total = -1; // unknown until both counts are in
            std::vector<Comp_Row> earlier, latest;
            if (read[1]) {
                // The earlier side (1) is read first and fills label 5k + 1; the latest side (0)
                // fills 5k.
                earlier = readRows(k, 1, fields, progress, done, total, stopped);
                labels[std::size_t(5 * k + 1)] = QString::number(earlier.size());
            }
            if (!stopped && read[0]) {
                latest = readRows(k, 0, fields, progress, done, total, stopped);
                labels[std::size_t(5 * k)] = QString::number(latest.size());
            }
            // A stop returns false with lastError empty; grids of tables already compared keep
            // their rows.
            if (stopped)
                return false;
            compareTable(k, earlier, latest);
            // A last call with done equal to total reports the table finished and can still stop
            // the run.
            if (progress && !progress(k, done, done)) {
                return false;
            }
        }
    } catch (const DbError& e) {
        lastError = e.description();
        return false;
    }
    return true;
}

void CompareEngine::Show_Comp_Rows(bool addedRemoved, bool changed) {
    for (CompGrid& g : grids) {
        for (CompRow& r : g.rows) {
            if (!addedRemoved && !changed) {
                r.shown = true;
                continue;
            }
            bool show = false;
            if (addedRemoved && (r.kind == RowKind::Added || r.kind == RowKind::Removed))
                show = true;
            // Changed rows are found by the marks compareTable writes into the shown cells, not by
            // kind.
            if (changed && !show)
                for (int m = 1; m <= g.shownColumns; ++m)
                    if (r.cells[m].contains(QStringLiteral("变化")) ||
                        r.cells[m].contains(QStringLiteral("[现]"))) {
                        show = true;
                        break;
                    }
            r.shown = show;
        }
    }
}

} // namespace compare
