/*
 * Merges the six zoning tables of a submission database into the working database.
 * Import_Submit_DB opens the source, and checkStructure checks its version and its column names
 * position by position, building one Layout per table. Inside one transaction, each table with an
 * ID_MINE_NO column is merged by mergeRights and every other table by mergePlain. Overwrite_Same
 * decides whether a matching working row is replaced or kept. Layout holds the column positions
 * and the copy and text flags that the insert, update and fill code all share. A stop or a DbError
 * zeroes the counts and leaves the transaction uncommitted.
 */
#include "reports/submit/SubmitImportLogic.h"

#include "common/RightTables.h"
#include "common/RightWriter.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/db/HotJournal.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <map>

namespace reports {

using platform::db::Connection;
using platform::db::DataType;
using platform::db::DbError;

const QStringList& importTables() {
    // The same order as submitTables() without DB_SYSTEM. Index t here is the index of counts in
    // ImportOutcome and of the lines in summaryText.
    static const QStringList t{
        QStringLiteral("DB_FORMULA_AREA_MESS"), QStringLiteral("DB_SETTED_PERAMBULATE"),
        QStringLiteral("DB_SETTED_MINING"),     QStringLiteral("DB_PLAN_PERAMBULATE"),
        QStringLiteral("DB_PLAN_MINING"),       QStringLiteral("DB_MAIN_AREA_MESS")};
    return t;
}

namespace {

// A working column of one of these types takes a source value of any type; Layout::value turns it
// into text.
bool isText(DataType t) {
    switch (t) {
    case DataType::Char:
    case DataType::WChar:
    case DataType::VarChar:
    case DataType::LongVarChar:
    case DataType::VarWChar:
    case DataType::LongVarWChar:
        return true;
    default:
        return false;
    }
}

// A date-typed working column also takes a source value of any type, as set in checkStructure.
bool isDate(DataType t) {
    return t == DataType::Date || t == DataType::DBDate || t == DataType::DBTime ||
           t == DataType::DBTimeStamp;
}

using Values = QVariantList;

} // namespace

// Built once per table by checkStructure and then only read. Positions k are source column
// positions, which are also the working table's positions.
struct SubmitImport::Layout {
    QString table;
    int count = 0;          // source columns, carried to the same positions
    QStringList names;      // the working table's names of those columns
    std::vector<bool> copy; // false: types differ, the field is not written
    std::vector<bool> text; // the working field is text: the value goes as text
    int keyAt = -1;         // ITEM_UID, FAQ_UID or DQ_UID
    int noAt = -1;          // ID_MINE_NO of a right table
    int zoningAt = -1;      // FAQ_UID of a right table
    int seqAt = -1;         // QT_SEQUENCE of a right table

    // Null stays null and strings pass as they are. Any other value becomes text only when the
    // working field is text: an integer 5 bound to a text column is passed on as "5".
    QVariant value(const QVariant& v, int k) const {
        if (text[std::size_t(k)] && !v.isNull() && v.typeId() != QMetaType::QString)
            return common::CStr(v);
        return v;
    }
    // Lists only the columns marked for copying. With count 4 and copy {true,false,true,true} it
    // gives "insert into T (a,c,d) values (?,?,?)".
    QString insertSql() const {
        QStringList cols, marks;
        for (int k = 0; k < count; ++k)
            if (copy[std::size_t(k)]) {
                cols << platform::db::quoteIdentifier(names[k]);
                marks << QStringLiteral("?");
            }
        return QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(platform::db::quoteIdentifier(table), cols.join(QLatin1Char(',')),
                 marks.join(QLatin1Char(',')));
    }
    // The caller appends the rowid after bound(row), so the last placeholder gets the row to
    // update.
    QString updateSql() const {
        QStringList sets;
        for (int k = 0; k < count; ++k)
            if (copy[std::size_t(k)])
                sets << platform::db::quoteIdentifier(names[k]) + QStringLiteral("=?");
        return QStringLiteral("update %1 set %2 where rowid=?")
            .arg(platform::db::quoteIdentifier(table), sets.join(QLatin1Char(',')));
    }
    // Yields the copied columns in the same order as insertSql and updateSql, so the values match
    // the placeholders one by one.
    Values bound(const Values& row) const {
        Values out;
        out.reserve(count);
        for (int k = 0; k < count; ++k)
            if (copy[std::size_t(k)])
                out << value(row[k], k);
        return out;
    }
    // Writes the copied fields into a right's row that the writer is adding
    // or editing. Key, zoning and sequence stay the writer's, and so does a
    // main row's number: the rows of one right must agree on them.
    void fillRight(platform::db::Recordset& rs, const Values& row, bool mainRow) const {
        for (int k = 0; k < count; ++k)
            if (copy[std::size_t(k)] && k != keyAt && k != zoningAt && k != seqAt &&
                !(mainRow && k == noAt))
                rs.field(k).setValue(value(row[k], k));
    }
};

SubmitImport::SubmitImport(Connection& work, QString workVersion)
    : m_work(work), m_version(std::move(workVersion)) {}

// With no callback set, the import always goes on.
bool SubmitImport::progress(int t, long long done, long long total) const {
    return !onProgress || onProgress(t, done, total);
}

// A table with no entry in counts shows 0 imported rows.
QString SubmitImport::summaryText(const std::vector<long long>& counts) {
    QString s = QStringLiteral("数据库导入完成！\r\n");
    const QStringList& tables = importTables();
    for (int i = 0; i < tables.size(); ++i)
        s += QStringLiteral("[") + tables[i] + QStringLiteral("]导入记录：") +
             QString::number(i < int(counts.size()) ? counts[std::size_t(i)] : 0) +
             QStringLiteral("条\r\n");
    return s;
}

// Returns the first mismatch found as a message, or an empty string when the source fits. layouts
// then holds one Layout per importTables() entry, in that order.
QString SubmitImport::checkStructure(Connection& src, std::vector<Layout>& layouts) const {
    const QStringList srcTables = src.tableNames();
    if (!srcTables.contains(QStringLiteral("DB_SYSTEM")))
        return QStringLiteral("它没有DB_SYSTEM表，不是规划数据库。");
    // Only the first row by rowid carries the version. A null version is rejected here only when
    // DB_SYSTEM has no rows; otherwise it goes on to the comparison with m_version.
    const QVariant ver =
        src.scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM order by rowid"));
    if (ver.isNull() && src.scalar(QStringLiteral("select count(*) from DB_SYSTEM")).toInt() == 0)
        return QStringLiteral("它的DB_SYSTEM表没有记录，看不出结构版本。");
    const QString version = common::CStr(ver);
    if (version != m_version)
        return QStringLiteral("它的结构版本是“%1”，工作数据库的是“%2”。").arg(version, m_version);
    for (const QString& t : importTables()) {
        if (!srcTables.contains(t))
            return QStringLiteral("它没有%1表。").arg(t);
        const auto have = src.columns(t);
        const auto want = m_work.columns(t);
        // The source may have fewer columns than the working table but never more, so each source
        // column has a working column at the same position.
        if (have.size() > want.size())
            return QStringLiteral("它的%1表有%2列，工作数据库的只有%3列。")
                .arg(t)
                .arg(have.size())
                .arg(want.size());
        Layout lay;
        lay.table = t;
        lay.count = int(have.size());
        for (int k = 0; k < lay.count; ++k) {
            const auto& s = have[std::size_t(k)];
            const auto& w = want[std::size_t(k)];
            if (s.name.compare(w.name, Qt::CaseInsensitive) != 0)
                return QStringLiteral("它的%1表第%2列是%3，工作数据库的是%4。")
                    .arg(t)
                    .arg(k + 1)
                    .arg(s.name, w.name);
            lay.names << w.name;
            lay.text.push_back(isText(w.type));
            // A field is written when the working column is text or a date, or when both types
            // agree. Otherwise the inserted row leaves that column out, and an update leaves it as
            // it was.
            lay.copy.push_back(isText(w.type) || isDate(w.type) || s.type == w.type);
            const QString up = w.name.toUpper();
            if (up == QLatin1String("ID_MINE_NO"))
                lay.noAt = k;
            else if (up == QLatin1String("FAQ_UID"))
                lay.zoningAt = k;
            else if (up == QLatin1String("QT_SEQUENCE"))
                lay.seqAt = k;
        }
        // The merge key is ITEM_UID for right tables, DQ_UID for DB_MAIN_AREA_MESS and FAQ_UID for
        // the rest.
        const bool right = common::rightKindOfTable(t).has_value();
        const QString key = right                                     ? QStringLiteral("ITEM_UID")
                            : t == QLatin1String("DB_MAIN_AREA_MESS") ? QStringLiteral("DQ_UID")
                                                                      : QStringLiteral("FAQ_UID");
        for (int k = 0; k < lay.count; ++k)
            if (lay.names[k].compare(key, Qt::CaseInsensitive) == 0)
                lay.keyAt = k;
        // Right tables need all four positions, because mergeRights reads the key, the row number,
        // the zoning and the sequence from them.
        if (lay.keyAt < 0 || (right && (lay.noAt < 0 || lay.zoningAt < 0 || lay.seqAt < 0)))
            return QStringLiteral("它的%1表缺少键字段%2。").arg(t, key);
        layouts.push_back(std::move(lay));
    }
    return {};
}

// Matches each source row with the working row of the same key. With no match, the row is
// inserted. With a match, it is updated in place only when Overwrite_Same is set, and otherwise
// skipped and not counted.
long long SubmitImport::mergePlain(Connection& src, int t, const Layout& lay) {
    const long long total = src.scalar(QStringLiteral("select count(*) from %1")
                                           .arg(platform::db::quoteIdentifier(lay.table)))
                                .toLongLong();
    const QString find = QStringLiteral("select rowid from %1 where %2=? order by rowid limit 1")
                             .arg(platform::db::quoteIdentifier(lay.table),
                                  platform::db::quoteIdentifier(lay.names[lay.keyAt]));
    const QString insert = lay.insertSql();
    const QString update = lay.updateSql();
    long long n = 0, done = 0;
    std::vector<Values> rows;
    src.readRows(QStringLiteral("select * from %1").arg(platform::db::quoteIdentifier(lay.table)),
                 {}, [&](const QVariant* v, int) { rows.emplace_back(v, v + lay.count); });
    for (const Values& row : rows) {
        // When several working rows share a key, only the one with the lowest rowid is found, so
        // only that one is updated.
        const QVariant id = m_work.scalar(find, {row[lay.keyAt]});
        if (id.isNull()) {
            m_work.execute(insert, lay.bound(row));
            ++n;
        } else if (Overwrite_Same) {
            Values b = lay.bound(row);
            b << id;
            m_work.execute(update, b);
            ++n;
        }
        // Progress counts source rows, every 256th row, against the source's count(*).
        if ((++done % 256) == 0 && !progress(t, done, total))
            throw Stopped{};
    }
    return n;
}

long long SubmitImport::mergeRights(Connection& src, int t, const Layout& lay) {
    // The source rows are grouped by ITEM_UID into rights. Rights the working table does not hold,
    // or holds with a main row, go through RightTableWriter. Rights that lack a main row on either
    // side are merged row by row like plain rows.
    const common::RightTableInfo& info = common::rightTable(*common::rightKindOfTable(lay.table));
    const QString table = platform::db::quoteIdentifier(lay.table);

    // The source's rows, right by right in the order of their first row.
    std::vector<Values> rows;
    src.readRows(QStringLiteral("select * from %1").arg(table), {},
                 [&](const QVariant* v, int) { rows.emplace_back(v, v + lay.count); });
    struct Right {
        QString key;
        int main = -1;
        std::map<int, int> byNo; // mineral row number -> source row
        std::vector<int> others;
    };
    std::vector<Right> rights;
    QHash<QString, int> byKey;
    std::vector<int> numbers;
    numbers.reserve(rows.size());
    for (const Values& row : rows) {
        const QVariant& v = row[lay.noAt];
        bool ok = false;
        const int n = v.toInt(&ok);
        // A row number that is not an integer value is parsed from its text, so that a number
        // stored as text groups the same way as a numeric one.
        numbers.push_back(ok ? n : common::CInt(common::Val(common::CStr(v))));
    }
    auto no = [&](int r) { return numbers[std::size_t(r)]; };
    for (int r = 0; r < int(rows.size()); ++r) {
        const QString key = common::CStr(rows[std::size_t(r)][lay.keyAt]);
        auto it = byKey.constFind(key);
        if (it == byKey.constEnd()) {
            it = byKey.insert(key, int(rights.size()));
            rights.push_back({key, -1, {}, {}});
        }
        // One row per key and row number, as the merge key matches them: a
        // repeated one replaces the earlier only where duplicates are
        // overwritten.
        Right& right = rights[std::size_t(*it)];
        // A row number below 2 (0 or 1) marks the main row. Each larger number is a mineral row
        // kept in byNo.
        if (no(r) < 2) {
            if (right.main < 0 || Overwrite_Same)
                right.main = r;
        } else {
            const auto [at, fresh] = right.byNo.try_emplace(no(r), r);
            if (!fresh && Overwrite_Same)
                at->second = r;
        }
    }
    // byNo is ordered by number, so others come out ascending: source numbers 5, 2, 3 give others
    // 2, 3, 5.
    for (Right& right : rights)
        for (const auto& entry : right.byNo)
            right.others.push_back(entry.second);

    // What the working table holds of these rights: row numbers and zoning.
    struct Held {
        QString zoning;
        bool main = false;
        QSet<int> nos;
    };
    QHash<QString, Held> held;
    // Only keys found in the source are kept. The zoning is taken from the first main row met, and
    // nos collects every row number held, main ones included.
    m_work.readRows(QStringLiteral("select ITEM_UID, ID_MINE_NO, FAQ_UID from %1").arg(table), {},
                    [&](const QVariant* v, int) {
                        const QString key = common::CStr(v[0]);
                        if (!byKey.contains(key))
                            return;
                        Held& h = held[key];
                        const int n = common::CInt(common::Val(common::CStr(v[1])));
                        h.nos.insert(n);
                        if (n < 2 && !h.main) {
                            h.main = true;
                            h.zoning = common::CStr(v[2]);
                        }
                    });

    const QString insert = lay.insertSql();
    const QString update = lay.updateSql();
    const QString findRow =
        QStringLiteral(
            "select rowid from %1 where ITEM_UID=? and ID_MINE_NO=? order by rowid limit 1")
            .arg(table);
    // A row on its own, as the merge key finds it: for rows that belong to
    // no main row on one side or the other.
    auto plainRow = [&](int r) -> bool {
        const Values& row = rows[std::size_t(r)];
        const QVariant id = m_work.scalar(findRow, {row[lay.keyAt], row[lay.noAt]});
        if (id.isNull()) {
            m_work.execute(insert, lay.bound(row));
            return true;
        }
        if (!Overwrite_Same)
            return false;
        Values b = lay.bound(row);
        b << id;
        m_work.execute(update, b);
        return true;
    };
    auto fillFrom = [&](const Values* row, bool mainRow) -> common::RowFill {
        return [&lay, row, mainRow](platform::db::Recordset& rs) {
            lay.fillRight(rs, *row, mainRow);
            return true;
        };
    };
    // A working row written back as it stood, every column of it.
    auto keep = [](const Values* row) -> common::RowFill {
        return [row](platform::db::Recordset& rs) {
            for (int k = 0; k < int(row->size()); ++k)
                rs.field(k).setValue((*row)[k]);
            return true;
        };
    };

    // The merge's one transaction keeps each right whole: any failure rolls
    // all of it back.
    common::RightTableWriter writer(m_work, info, common::RightTableWriter::Levels::CallersOnly);
    auto write = [&](const common::RightRows& w) {
        if (!writer.write(w))
            throw DbError({platform::db::ErrGeneric, QStringLiteral("Zenvora"),
                           QStringLiteral("[%1]表的项目%2没有写入。").arg(lay.table, w.key)});
    };
    long long n = 0, done = 0;
    const long long total = static_cast<long long>(rows.size());
    for (std::size_t i = 0; i < rights.size(); ++i) {
        Right& right = rights[i];
        const auto h = held.constFind(right.key);
        // The source rows of this right: a main row with 3 mineral rows gives 4, and 3 mineral
        // rows without a main row give 3.
        const long long size = 1 + static_cast<long long>(right.others.size()) - (right.main < 0);
        // Without a main row on the side that has the right, the writer cannot treat it as one
        // right, so each row is merged on ITEM_UID and ID_MINE_NO alone.
        if (right.main < 0 || (h != held.constEnd() && !h->main)) {
            if (right.main >= 0 && plainRow(right.main))
                ++n;
            for (int r : right.others)
                if (plainRow(r))
                    ++n;
        } else if (h == held.constEnd()) {
            // A new right: added whole under its own key and sequence.
            const Values& main = rows[std::size_t(right.main)];
            common::RightRows w;
            w.faqUid = common::CStr(main[lay.zoningAt]);
            // The new right keeps the source's key and sequence, and its zoning is taken from the
            // source's main row.
            w.addAs = common::StoredRight{right.key,
                                          common::CInt(common::Val(common::CStr(main[lay.seqAt])))};
            w.main = fillFrom(&main, true);
            std::vector<common::RowFill> minerals;
            for (int r : right.others)
                minerals.push_back(fillFrom(&rows[std::size_t(r)], false));
            w.mineralRows = std::move(minerals);
            write(w);
            n += size;
        } else {
            // A right the working table holds: rows of the source replace
            // theirs only when asked; rows it lacks are added.
            std::vector<int> added;
            for (int r : right.others)
                if (!h->nos.contains(no(r)))
                    added.push_back(r);
            // Nothing is written when duplicates are kept and the working right already has every
            // source row number.
            if (Overwrite_Same || !added.empty()) {
                common::RightRows w;
                w.key = right.key;
                w.faqUid = h->zoning;
                if (Overwrite_Same)
                    w.main = fillFrom(&rows[std::size_t(right.main)], true);
                if (!right.others.empty()) {
                    // Rows 2 onward are written anew: the kept ones as they
                    // stand, the source's in place of theirs or beside them.
                    std::map<int, std::pair<Values, bool>> minerals; // row, kept as it stood
                    // The working right's mineral rows under its zoning, keyed by row number and
                    // marked as kept as they stood.
                    m_work.readRows(QStringLiteral("select * from %1 where ITEM_UID=? and "
                                                   "+FAQ_UID=? and ID_MINE_NO>1")
                                        .arg(table),
                                    {right.key, h->zoning}, [&](const QVariant* v, int c) {
                                        Values kept(v, v + c);
                                        const int at =
                                            common::CInt(common::Val(common::CStr(kept[lay.noAt])));
                                        minerals.emplace(at, std::make_pair(std::move(kept), true));
                                    });
                    // Source rows replace the kept row of the same number only under
                    // Overwrite_Same; otherwise they only fill numbers that the working right
                    // lacks.
                    for (int r : right.others)
                        if (Overwrite_Same || !minerals.count(no(r)))
                            minerals[no(r)] = {rows[std::size_t(r)], false};
                    std::vector<common::RowFill> fills;
                    for (const auto& entry : minerals) {
                        const auto& [row, kept] = entry.second;
                        fills.push_back(kept ? keep(&row) : fillFrom(&row, false));
                    }
                    // The fills point into `minerals`, alive through the write.
                    w.mineralRows = std::move(fills);
                    write(w);
                } else {
                    write(w);
                }
                // Under Overwrite_Same the whole source right counts as imported; otherwise only
                // the mineral rows that were added count.
                n += Overwrite_Same ? size : static_cast<long long>(added.size());
            }
        }
        done += size;
        // Progress is checked after every 64th right, and `done` counts source rows, so it ends at
        // `total`.
        if ((i % 64) == 63 && !progress(t, done, total))
            throw Stopped{};
    }
    return n;
}

ImportOutcome SubmitImport::Import_Submit_DB(const QString& path) {
    ImportOutcome out;
    // One zeroed count per table, so that every return path below gives summaryText a full list.
    out.counts.assign(std::size_t(importTables().size()), 0);
    const QString fileName = common::Get_FileName(path);
    auto src = Connection::create();
    try {
        src->openFile(path, QString(), true);
    } catch (const DbError& e) {
        // A hot journal is no fault of the structure; the layer's text names it.
        out.message =
            platform::db::hasHotJournal(path)
                ? e.description()
                : fileName + QStringLiteral("数据库结构不正确！\r\n不能打开：") + e.description();
        out.status = ImportOutcome::Status::Structure;
        return out;
    }
    std::vector<Layout> layouts;
    try {
        const QString wrong = checkStructure(*src, layouts);
        if (!wrong.isEmpty()) {
            out.message = fileName + QStringLiteral("数据库结构不正确！\r\n") + wrong;
            out.status = ImportOutcome::Status::Structure;
            return out;
        }
        // Every table is merged in this one transaction, and it is committed only after all six. A
        // throw leaves it uncommitted.
        platform::db::Transaction tx(m_work);
        for (int t = 0; t < int(layouts.size()); ++t) {
            const Layout& lay = layouts[std::size_t(t)];
            // Calling before each table with 0 of 0 lets the caller show which table comes next
            // and stop between tables.
            if (!progress(t, 0, 0))
                throw Stopped{};
            out.counts[std::size_t(t)] =
                lay.noAt >= 0 ? mergeRights(*src, t, lay) : mergePlain(*src, t, lay);
        }
        tx.commit();
    } catch (const Stopped&) {
        // Counts are cleared because the uncommitted merge keeps none of the rows they counted.
        out.counts.assign(out.counts.size(), 0);
        out.status = ImportOutcome::Status::Stopped;
        out.message = QStringLiteral("数据库导入已停止，工作数据库保持原样。");
        return out;
    } catch (const DbError& e) {
        out.counts.assign(out.counts.size(), 0);
        out.status = ImportOutcome::Status::Failed;
        out.message = QString::number(e.number()) + QLatin1Char(':') + e.description() +
                      QStringLiteral("\r\n数据库导入没有完成，工作数据库保持原样。");
        return out;
    }
    out.status = ImportOutcome::Status::Done;
    return out;
}

} // namespace reports
