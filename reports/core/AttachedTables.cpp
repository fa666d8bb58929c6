/*
 * Builds the attached tables 附表1 to 附表6 of a zoning and writes them either to a workbook or to
 * text files. readAttachedTables reads the zoning's row for table 1, then each right table listed
 * in rightLayouts. Each row becomes cell texts by its column list, plus a per-right mineral
 * summary that is read with one query per table. writeAttachedWorkbook fills the template's sheets
 * by table number. writeAttachedTexts copies the template and writes one GBK text file per table.
 * exportTablesToWorkbook and exportTablesToText join reading and writing and turn database errors
 * into a why text.
 */
#include "reports/core/AttachedTables.h"

#include "common/Dict.h"
#include "common/RightTables.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/workbook/Workbook.h"
#include "reports/core/CellTexts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>

namespace reports {

namespace db = platform::db;
namespace wb = platform::workbook;
using common::RightKind;

namespace {

// What a column of a table holds.
enum class Cell {
    Field,    // the field's text
    Serial,   // running number within the table
    Names,    // mineral codes of the field as names
    Coords,   // the coordinate text, in the table's layout
    Minerals, // the right's mineral list
    Units,    // the right's units text
    Reserves, // the right's reserves text
    NonZero,  // the field's text, empty when its value is 0
    Year,     // the field's text followed by 年
};

// field stays null for Serial, Minerals, Units and Reserves. fieldsOf collects only the non-null
// fields, so their order here is both the select order and the order in which rowCells consumes
// values.
struct Column {
    Cell cell;
    const char* field = nullptr;
};

// number is the 附表 number; minus one, it is the template sheet index.
struct TableLayout {
    int number;
    const char* titleTail;
    std::vector<Column> columns;
};

const TableLayout& zoningLayout() {
    // NA_AREA_NAME must stay first, because readAttachedTables takes the zoning name from v[0] of
    // this select.
    static const TableLayout layout{1,
                                "区划基本情况表",
                                {{Cell::Field, "NA_AREA_NAME"},
                                 {Cell::Field, "NA_AREA_TYPE"},
                                 {Cell::Coords, "NA_AREA_COORDINATE"},
                                 {Cell::Names, "NA_MAIN_MINE"},
                                 {Cell::Names, "NA_OTHER_MINE"},
                                 {Cell::Field, "NA_CONTROL_MINE"},
                                 {Cell::Field, "QT_TOTAL_AREA"},
                                 {Cell::Field, "NA_CP_GOV_NAME"},
                                 {Cell::Field, "NA_AP_GOV_NAME"},
                                 {Cell::Field, "NA_APPENDIX"}}};
    return layout;
}

// Tables 2 to 6; the right table of each comes from the catalogue.
struct RightTableLayout {
    RightKind kind;
    TableLayout layout;
    bool releasePlan = false; // table 6: only blank-area new rights
};

const std::vector<RightTableLayout>& rightLayouts() {
    // PlannedExploration appears twice: tables 4 and 6 read the same right table, and table 6 adds
    // the blank-area filter and the year column.
    static const std::vector<RightTableLayout> layouts{
        {RightKind::SettedExploration,
         {2,
          "已设探矿权基本情况表",
          {{Cell::Serial},
           {Cell::Field, "NA_MAP_NO"},
           {Cell::Field, "ID_LICENCEID"},
           {Cell::Field, "NA_ITEM_NAME"},
           {Cell::Field, "NA_APPLY_PERSON"},
           {Cell::Minerals},
           {Cell::Coords, "NA_AREA_COORDINATE"},
           {Cell::Field, "QT_TOTAL_AREA"},
           {Cell::Field, "NA_PERAMBULATE_PHASE"},
           {Cell::Units},
           {Cell::Reserves},
           {Cell::Field, "DT_USEFULLIFE_START"},
           {Cell::Field, "DT_USEFULLIFE_END"},
           {Cell::Field, "NA_GOV_NAME"},
           {Cell::Field, "NA_APPENDIX"}}}},
        {RightKind::SettedMining,
         {3,
          "已设采矿权基本情况表",
          {{Cell::Serial},
           {Cell::Field, "NA_MAP_NO"},
           {Cell::Field, "ID_LICENCEID"},
           {Cell::Field, "NA_APPLY_PERSON"},
           {Cell::Field, "NA_MINE_NAME"},
           {Cell::Minerals},
           {Cell::Coords, "NA_AREA_COORDINATE"},
           {Cell::Field, "QT_DIGINGS_AREA"},
           {Cell::Units},
           {Cell::Reserves},
           {Cell::Field, "QT_SERVICE_YEAR"},
           {Cell::NonZero, "QT_DESIGN_SCOPE"},
           {Cell::NonZero, "QT_FACT_SCOPE"},
           {Cell::Field, "DT_USEFULLIFE_START"},
           {Cell::Field, "DT_USEFULLIFE_END"},
           {Cell::Field, "NA_GOV_NAME"},
           {Cell::Field, "NA_APPENDIX"}}}},
        {RightKind::PlannedExploration,
         {4,
          "拟设探矿权基本情况表",
          {{Cell::Serial},
           {Cell::Field, "NA_MAP_NO"},
           {Cell::Field, "NA_ITEM_NAME"},
           {Cell::Minerals},
           {Cell::Field, "NA_CONTROL_MINE"},
           {Cell::Coords, "NA_AREA_COORDINATE"},
           {Cell::Field, "QT_TOTAL_AREA"},
           {Cell::Field, "NA_PERAMBULATE_GRADE"},
           {Cell::Field, "NA_HAZARD_TYPE"},
           {Cell::Field, "NA_SETTING_TYPE"},
           {Cell::Field, "NA_PERAMBULATE_PHASE"},
           {Cell::Field, "NA_APPENDIX"}}}},
        {RightKind::PlannedMining,
         {5,
          "拟设采矿权基本情况表",
          {{Cell::Serial},
           {Cell::Field, "NA_MAP_NO"},
           {Cell::Field, "NA_MINE_NAME"},
           {Cell::Minerals},
           {Cell::Field, "NA_CONTROL_MINE"},
           {Cell::Coords, "NA_AREA_COORDINATE"},
           {Cell::Field, "QT_DIGINGS_AREA"},
           {Cell::Field, "NA_SETTING_TYPE"},
           {Cell::Units},
           {Cell::Reserves},
           {Cell::Field, "NA_APPENDIX"}}}},
        {RightKind::PlannedExploration,
         {6,
          "探矿权投放计划表",
          {{Cell::Serial},
           {Cell::Field, "NA_MAP_NO"},
           {Cell::Field, "NA_ITEM_NAME"},
           {Cell::Minerals},
           {Cell::Year, "QT_INPUT_YEAR"},
           {Cell::Coords, "NA_AREA_COORDINATE"},
           {Cell::Field, "QT_TOTAL_AREA"},
           {Cell::Field, "NA_HAZARD_TYPE"},
           {Cell::Field, "NA_PERAMBULATE_PHASE"},
           {Cell::Field, "NA_SELL_TREAMENT"},
           {Cell::Field, "IN_CONTRIBUTION_KIND"},
           {Cell::Field, "NA_APPENDIX"}}},
         true},
    };
    return layouts;
}

// A field's text: empty for Null, else the value's ordinary text.
QString fieldText(const QVariant& v) {
    return v.isNull() ? QString() : common::CStr(v);
}

// Mineral names of code lists, looked up once per distinct list.
class NameCache {
public:
    // A code list calls Codes_To_Names only on its first lookup. Callers copy the returned text at
    // once, since a later insert may move the hash's values.
    const QString& names(const QString& codes) {
        auto it = m_names.constFind(codes);
        if (it == m_names.cend())
            it = m_names.insert(codes, common::Codes_To_Names(codes));
        return *it;
    }

private:
    QHash<QString, QString> m_names;
};

// The three texts of a right's mineral summary.
struct MineralSummary {
    QString minerals, units, reserves;
};

// The summaries of all rights of the query's rows, from their rows in
// ascending ID_MINE_NO order (one query for the whole table).
QHash<QString, MineralSummary> readSummaries(db::Connection& conn,
                                             const common::RightTableInfo& info,
                                             const QString& where, const QVariantList& params,
                                             NameCache& names) {
    const bool reserves = info.mineralReserves;
    const bool mining = info.mining();
    // Column positions are fixed: v[0] is ITEM_UID and v[1] is the mineral codes. With reserves,
    // v[2] to v[5] are the two units and the two amounts, and NA_MINE_TYPE follows at v[6].
    QString select = QStringLiteral("select ITEM_UID,") + info.mineralField;
    if (reserves)
        select += QStringLiteral(
            ",NA_RESERVES_UNIT1,NA_RESERVES_UNIT2,NA_RESOURCE_RESERVES1,NA_RESOURCE_RESERVES2");
    if (mining && info.mineralType)
        select += QStringLiteral(",NA_MINE_TYPE");
    // The subquery reuses the table's where clause and params, so the summaries cover exactly the
    // rights the table lists. Ordering by ITEM_UID keeps each right's minerals together, and
    // ID_MINE_NO puts its first mineral first.
    const QString sql = select + QStringLiteral(" from ") + info.table +
                        QStringLiteral(" where ITEM_UID in (select ITEM_UID from ") + info.table +
                        where + QStringLiteral(") order by ITEM_UID,ID_MINE_NO");

    QHash<QString, MineralSummary> out;
    QString current;
    MineralSummary* s = nullptr;
    int k = 0;
    QString firstName, firstTag;
    conn.readRows(sql, params, [&](const QVariant* v, int) {
        const QString uid = fieldText(v[0]);
        // A new ITEM_UID starts a fresh summary and resets k. This relies on the ORDER BY
        // delivering all rows of one right consecutively.
        if (!s || uid != current) {
            current = uid;
            s = &out[uid];
            *s = MineralSummary();
            k = 0;
        }
        const QString name = names.names(fieldText(v[1]));
        QString unit, amount, tag = QStringLiteral(":");
        if (reserves) {
            unit = fieldText(v[2]) + u' ' + fieldText(v[3]);
            // Trim removes the edge space when one amount is empty, e.g. "12.5 " becomes "12.5".
            amount = common::Trim(Fix_Decimal_Text(fieldText(v[4])) + u' ' +
                                  Fix_Decimal_Text(fieldText(v[5])));
        }
        if (mining) {
            // For mining rights the first mineral is tagged (主). Later minerals take the first
            // character of their type in parentheses, or "()" without a type column. Other rights
            // keep a plain colon.
            if (k == 0) {
                tag = QStringLiteral("(主):");
            } else {
                const QString type = info.mineralType ? fieldText(v[6]) : QString();
                tag = u'(' + type.left(1) + QStringLiteral("):");
            }
        }
        // A right with a single mineral keeps its bare unit and amount texts, with no mineral-name
        // prefix.
        if (k == 0) {
            s->minerals = name;
            s->units = unit;
            s->reserves = amount;
            firstName = name;
            firstTag = tag;
        } else {
            // With the second mineral the first one gains its prefix. For example, A then B give
            // minerals "A、B", units "A:u1\r\nB:u2" and reserves "A(主):r1\r\nB(x):r2", where x is
            // the first character of B's type.
            if (k == 1) {
                s->units = firstName + u':' + s->units;
                s->reserves = firstName + firstTag + s->reserves;
            }
            s->units += QStringLiteral("\r\n") + name + u':' + unit;
            s->reserves += QStringLiteral("\r\n") + name + tag + amount;
            s->minerals += QStringLiteral("、") + name;
        }
        ++k;
    });
    return out;
}

// Cell texts of one row by the column list; `values` hold the columns'
// fields in the order of fieldsOf(layout).
QStringList rowCells(const TableLayout& layout, bool mining, const QVariant* values, int serial,
                     const MineralSummary* summary, NameCache& names) {
    QStringList cells;
    cells.reserve(static_cast<qsizetype>(layout.columns.size()));
    // f advances only for columns that have a field, matching fieldsOf; Serial and the summary
    // columns take no value.
    int f = 0;
    for (const Column& c : layout.columns) {
        switch (c.cell) {
        case Cell::Serial:
            cells << QString::number(serial);
            break;
        case Cell::Field:
            cells << fieldText(values[f++]);
            break;
        case Cell::Names:
            cells << names.names(fieldText(values[f++]));
            break;
        case Cell::Coords:
            // The coordinate layout depends on the right kind: kMiningLayout for mining tables,
            // kAreaLayout otherwise. Table 1 passes mining false.
            cells << Format_Coordinate_Text(fieldText(values[f++]),
                                            mining ? kMiningLayout : kAreaLayout);
            break;
        case Cell::NonZero: {
            const QString t = fieldText(values[f++]);
            // A stored zero, e.g. 0, shows as an empty cell.
            cells << (common::Val(t) == 0 ? QString() : t);
            break;
        }
        case Cell::Year:
            // A Null year still yields "年" on its own.
            cells << fieldText(values[f++]) + QStringLiteral("年");
            break;
        case Cell::Minerals:
            // A right without summary rows gets empty mineral, unit and reserve cells.
            cells << (summary ? summary->minerals : QString());
            break;
        case Cell::Units:
            cells << (summary ? summary->units : QString());
            break;
        case Cell::Reserves:
            cells << (summary ? summary->reserves : QString());
            break;
        }
    }
    return cells;
}

QStringList fieldsOf(const TableLayout& layout) {
    QStringList fields;
    for (const Column& c : layout.columns)
        if (c.field)
            fields << QString::fromLatin1(c.field);
    return fields;
}

// Table 1 has none of these columns, while every right layout has Minerals, so each right table
// runs readSummaries.
bool usesSummary(const TableLayout& layout) {
    for (const Column& c : layout.columns)
        if (c.cell == Cell::Minerals || c.cell == Cell::Units || c.cell == Cell::Reserves)
            return true;
    return false;
}

const QString kCrLf = QStringLiteral("\r\n");

// Height of one line of the template's 10-point data font, in points.
constexpr double kLinePoints = 13.5;

// Lines a wrapped text takes in a column `width` characters wide: its own
// line breaks, and lines longer than the column (a Chinese character
// counting two).
int cellLines(const QString& text, double width) {
    // perLine is the column width less one, and at least 1. For example, width 8.43 gives 7 units;
    // ten Chinese characters count 20 units, so (20+6)/7 = 3 lines.
    const int perLine = std::max(1, static_cast<int>(width) - 1);
    int lines = 0;
    // \r characters are skipped, so a \r\n break counts once, and an empty line still counts as
    // one line.
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        int units = 0;
        for (const QChar ch : line)
            if (ch != u'\r')
                units += ch.unicode() < 0x80 ? 1 : 2;
        lines += std::max(1, (units + perLine - 1) / perLine);
    }
    return lines;
}

} // namespace

AttachedTables readAttachedTables(db::Connection& conn, const QString& zoningKey,
                                  const QString& zoningType) {
    AttachedTables out;
    NameCache names;

    // 附表1: the zoning's row (the first one found).
    {
        const TableLayout& layout = zoningLayout();
        AttachedTable t;
        t.number = layout.number;
        t.columnCount = static_cast<int>(layout.columns.size());
        const QString sql = QStringLiteral("select ") + fieldsOf(layout).join(u',') +
                            QStringLiteral(" from ") + QLatin1String(common::kZoningTable) +
                            QStringLiteral(" where FAQ_UID=?");
        conn.readRows(sql, {zoningKey}, [&](const QVariant* v, int) {
            // Only the first row is used; further rows with the same key are ignored.
            if (out.zoningFound)
                return;
            out.zoningFound = true;
            out.zoningName = fieldText(v[0]);
            t.rows.push_back(rowCells(layout, false, v, 1, nullptr, names));
        });
        // Without a row, table 1 has no rows and an empty title, which the workbook writer leaves
        // unwritten. The right tables' titles then lack the zoning name.
        if (out.zoningFound)
            t.title = QStringLiteral("附表1 ") + out.zoningName + QString::fromUtf8(layout.titleTail);
        out.tables.push_back(std::move(t));
    }

    for (const RightTableLayout& r : rightLayouts()) {
        // Table 6 is built only when zoningType equals kIntegratedArea. Otherwise no table
        // numbered 6 exists and nothing is written for it.
        if (r.releasePlan && zoningType != QString::fromUtf8(kIntegratedArea))
            continue;
        const common::RightTableInfo& info = common::rightTable(r.kind);
        AttachedTable t;
        t.number = r.layout.number;
        t.columnCount = static_cast<int>(r.layout.columns.size());
        t.title = QStringLiteral("附表%1 ").arg(t.number) + out.zoningName +
                  QString::fromUtf8(r.layout.titleTail);

        // The same where clause and params feed both the summary subquery and the row query, so
        // both see the same rights.
        QString where =
            QStringLiteral(" where FAQ_UID=? and ") + QLatin1String(common::kMainRowCondition);
        QVariantList params{zoningKey};
        if (r.releasePlan) {
            where += QStringLiteral(" and NA_SETTING_TYPE=?");
            // Table 6 keeps only rows whose NA_SETTING_TYPE equals kBlankAreaNew.
            params << QString::fromUtf8(kBlankAreaNew);
        }
        QHash<QString, MineralSummary> summaries;
        if (usesSummary(r.layout))
            summaries = readSummaries(conn, info, where, params, names);

        // ITEM_UID comes first so that v[0] keys the summary and v + 1 lines up with fieldsOf.
        const QString sql = QStringLiteral("select ITEM_UID,") + fieldsOf(r.layout).join(u',') +
                            QStringLiteral(" from ") + info.table + where +
                            QStringLiteral(" order by NA_MAP_NO,") + info.nameField;
        int yearColumn = -1;
        if (r.releasePlan) {
            const QStringList f = fieldsOf(r.layout);
            // The added 1 allows for the leading ITEM_UID. In table 6, QT_INPUT_YEAR is field
            // index 2, so yearColumn is 3.
            yearColumn = static_cast<int>(f.indexOf(QStringLiteral("QT_INPUT_YEAR"))) + 1;
        }
        conn.readRows(sql, params, [&](const QVariant* v, int) {
            const auto s = summaries.constFind(fieldText(v[0]));
            const MineralSummary* summary = s == summaries.cend() ? nullptr : &*s;
            t.rows.push_back(rowCells(r.layout, info.mining(), v + 1,
                                      static_cast<int>(t.rows.size()) + 1, summary, names));
            // Any table-6 row with a non-empty year sets releasePlan, which makes the summary due
            // after a saved workbook.
            if (yearColumn > 0 && !fieldText(v[yearColumn]).isEmpty())
                out.releasePlan = true;
        });
        out.tables.push_back(std::move(t));
    }
    return out;
}

bool writeAttachedWorkbook(const AttachedTables& tables, const QString& templatePath,
                           const QString& target, QString& why) {
    wb::Workbook book;
    if (!book.open(templatePath)) {
        why = QStringLiteral("无法读取模板“%1”：%2")
                  .arg(QDir::toNativeSeparators(templatePath), book.errorString());
        return false;
    }
    for (const AttachedTable& t : tables.tables) {
        // The sheet index is the table number minus one. A template with too few sheets fails the
        // whole export before anything is saved.
        wb::Worksheet* ws = book.sheet(t.number - 1);
        if (!ws) {
            why = QStringLiteral("模板“%1”缺少第%2个工作表。")
                      .arg(QDir::toNativeSeparators(templatePath))
                      .arg(t.number);
            return false;
        }
        if (!t.title.isEmpty())
            ws->setText(1, 1, t.title);
        // Data rows start at row 3.
        int row = 3;
        for (const QStringList& cells : t.rows) {
            int lines = 1;
            for (int c = 0; c < cells.size(); ++c) {
                // Empty cells are neither written nor counted toward the row height.
                if (cells[c].isEmpty())
                    continue;
                ws->setText(row, c + 1, cells[c]);
                // Columns without a width count as 8.43 characters. A row needing 3 lines gets 3 ×
                // 13.5 + 2 = 42.5 points.
                lines = std::max(lines, cellLines(cells[c], ws->columnWidth(c + 1).value_or(8.43)));
            }
            // Readers do not grow a row to its wrapped text by themselves.
            if (lines > 1)
                ws->setRowHeight(row, lines * kLinePoints + 2);
            ++row;
        }
        ws->setPrintFitToWidth(true);
        // Borders, the text format "@", wrapping and top alignment cover only rows 3 to row - 1
        // and columns 1 to columnCount. A table with no rows gets none of them.
        if (!t.rows.empty()) {
            const wb::CellRange range(3, 1, row - 1, t.columnCount);
            ws->setBorders(range, wb::BorderLine::Thin);
            ws->setNumberFormat(range, QStringLiteral("@"));
            ws->setWrap(range, true);
            ws->setAlignment(range, std::nullopt, wb::VAlign::Top);
        }
    }
    // The target is written only after every sheet is filled, so any earlier failure leaves it
    // untouched.
    if (!book.save(target)) {
        why = QStringLiteral("无法保存“%1”：%2")
                  .arg(QDir::toNativeSeparators(target), book.errorString());
        return false;
    }
    return true;
}

bool writeAttachedTexts(const AttachedTables& tables, const QString& templatePath,
                        const QString& target, QString& why) {
    // The empty template under the target's name.
    {
        // The template is copied byte for byte through QSaveFile, so the target is replaced only
        // when the whole copy commits.
        QFile source(templatePath);
        QSaveFile copy(target);
        if (!source.open(QIODevice::ReadOnly)) {
            why = QStringLiteral("无法读取模板“%1”。").arg(QDir::toNativeSeparators(templatePath));
            return false;
        }
        if (!copy.open(QIODevice::WriteOnly) || copy.write(source.readAll()) < 0 ||
            !copy.commit()) {
            why = QStringLiteral("无法写入“%1”。").arg(QDir::toNativeSeparators(target));
            return false;
        }
    }
    // The text files 附表N.txt are placed in the target's folder.
    const QDir folder = QFileInfo(target).absoluteDir();
    for (const AttachedTable& t : tables.tables) {
        const QString path = folder.filePath(QStringLiteral("附表%1.txt").arg(t.number));
        QString text;
        for (const QStringList& cells : t.rows) {
            for (const QString& c : cells) {
                // Each cell is put in double quotes and followed by a tab; each row ends with
                // CRLF.
                text += u'"';
                text += c;
                text += QStringLiteral("\"\t");
            }
            text += kCrLf;
        }
        QString bad;
        // A character that GBK cannot encode stops the export with the table number and that
        // character. Files already written for earlier tables stay.
        const std::optional<QByteArray> bytes = common::toGbk(text, &bad);
        if (!bytes) {
            why = QStringLiteral("附表%1中的字符“%2”不能以GBK编码写入文本文件。")
                      .arg(t.number)
                      .arg(bad);
            return false;
        }
        QSaveFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(*bytes) != bytes->size() || !f.commit()) {
            why = QStringLiteral("无法写入“%1”。").arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    return true;
}

WorkbookExport exportTablesToWorkbook(db::Connection& conn, const QString& zoningKey,
                                      const QString& zoningType, const QString& templatePath,
                                      const QString& target, const ReleasePlanSummary& summary) {
    WorkbookExport out;
    AttachedTables tables;
    try {
        tables = readAttachedTables(conn, zoningKey, zoningType);
    } catch (const db::DbError& e) {
        // A database error returns with saved false and the error's text.
        out.why = e.error().boxText();
        return out;
    }
    out.saved = writeAttachedWorkbook(tables, templatePath, target, out.why);
    if (!out.saved)
        return out;
    // The summary is considered only after a saved workbook. With no callback, summaryWritten
    // stays false and summaryWhy says the summary cannot be written yet.
    out.summaryDue = tables.releasePlan;
    if (out.summaryDue) {
        if (summary)
            out.summaryWritten = summary(tables.zoningName, out.summaryWhy);
        else
            out.summaryWhy = QStringLiteral("投放计划汇总尚不能写出。");
    }
    return out;
}

bool exportTablesToText(db::Connection& conn, const QString& zoningKey, const QString& zoningType,
                        const QString& templatePath, const QString& target, QString& why) {
    AttachedTables tables;
    try {
        tables = readAttachedTables(conn, zoningKey, zoningType);
    } catch (const db::DbError& e) {
        // A database error while reading means no file is written at all.
        why = e.error().boxText();
        return false;
    }
    return writeAttachedTexts(tables, templatePath, target, why);
}

} // namespace reports
