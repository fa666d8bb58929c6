/*
 * Loads the existing rights of one zoning into memory, filters and ticks them there, and copies
 * the ticked ones into the planned table. Form_Load first reads the planned names so that each
 * entry can be marked as read in. It then reads the source rows in QT_SEQUENCE order and ends with
 * an empty Text1_Change, which puts every index into m_shown. Filtering, rowCells and
 * MEDFLEX_Click all go through m_shown, so shown row r is entries()[shown()[r]], and ticks stay on
 * the entries across filters. confirm counts the ticks, asks, and then runs Copy_Setted_To_Plan,
 * which keeps the created keys.
 */
#include "records/rights/CopySettedLogic.h"

#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "common/RecordHelpers.h"
#include "common/RightWriter.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/ui/MessageBox.h"
#include "records/rights/RightStore.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace records::rights {

using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

namespace {

// An entry counts as ticked exactly when its tick equals this text, and a toggle either sets it or
// clears it to empty.
const QString kTick = QStringLiteral("√");

// "YYYY/MM/DD" of a stored date without the runtime's local-time round
// trip, which would cost more than the rest of an entry.
QString slashDate(const QVariant& v) {
    QDate d;
    if (v.typeId() == QMetaType::QDate)
        d = v.toDate();
    else if (v.typeId() == QMetaType::QDateTime)
        d = v.toDateTime().date();
    // An invalid date would not give the fixed digits, and neither would a year outside four
    // digits, so both go to the runtime's Format instead. An invalid date covers Null and any type
    // other than QDate or QDateTime.
    if (!d.isValid() || d.year() < 1000 || d.year() > 9999)
        return common::Format(v, QStringLiteral("YYYY/MM/DD"));
    // The buffer holds ten characters with no terminator, since fromLatin1 is given the length.
    // For example, year 1987 gives 1, 9, 8, 7 from /1000, /100%10, /10%10 and %10, and month 3
    // gives "03".
    char buf[10];
    const int y = d.year(), m = d.month(), day = d.day();
    buf[0] = char('0' + y / 1000);
    buf[1] = char('0' + y / 100 % 10);
    buf[2] = char('0' + y / 10 % 10);
    buf[3] = char('0' + y % 10);
    buf[4] = '/';
    buf[5] = char('0' + m / 10);
    buf[6] = char('0' + m % 10);
    buf[7] = '/';
    buf[8] = char('0' + day / 10);
    buf[9] = char('0' + day % 10);
    return QString::fromLatin1(buf, 10);
}

// Each planned name reversed, in order: an existing right's name is "read
// in" when some planned name ends with it (equal names included), found by
// one binary search for its reversed name as a prefix.
class PlannedNames {
public:
    void add(const QString& name) { m_reversed.push_back(reversed(name)); }
    // Must run after the last add and before any endsOneOf, because lower_bound needs the keys in
    // sorted order.
    void ready() { std::sort(m_reversed.begin(), m_reversed.end()); }
    bool endsOneOf(const QString& name) const {
        const QString r = reversed(name);
        // Every key that has r as a prefix sorts at or after r, and no key without that prefix can
        // sit between r and them. So the first key not less than r is the only candidate. For
        // example, 大金矿 is stored as 矿金大, and 金矿 searches for 矿金, which is a prefix of it. An empty
        // name matches whenever any planned name exists.
        const auto it = std::lower_bound(m_reversed.begin(), m_reversed.end(), r);
        return it != m_reversed.end() && it->startsWith(r);
    }

private:
    static QString reversed(const QString& s) {
        // By code unit: a surrogate pair reversed stays a unique key, and
        // a suffix of the name remains a prefix of the key.
        QString r(s.size(), Qt::Uninitialized);
        for (qsizetype i = 0, n = s.size(); i < n; ++i)
            r[n - 1 - i] = s[i];
        return r;
    }
    std::vector<QString> m_reversed;
};

} // namespace

// The connection is held by reference, so it must outlive this object.
CopySettedLogic::CopySettedLogic(platform::db::Connection& conn, QString faqUid,
                                 CopySettedSetup setup)
    : m_conn(conn), m_faqUid(std::move(faqUid)), m_setup(std::move(setup)) {}

void CopySettedLogic::Form_Load() {
    // Both the list and the flag are reset, so the pinyin keys are rebuilt for the newly read
    // entries.
    m_entries.clear();
    m_keysMade = false;
    try {
        // The planned rights by name: an existing right counts as read in
        // when a planned right bears its name, or a longer one ending in it
        // (金矿 against 大金矿), so that copying it again is asked about.
        PlannedNames planned;
        Recordset p;
        // Only rows numbered below 2 are read. A row with a Null ID_MINE_NO fails the comparison,
        // so it adds no name here and no entry below.
        p.open(QStringLiteral("select %1 from %2 where FAQ_UID=? and ID_MINE_NO<2")
                   .arg(m_setup.nameColumn, m_setup.targetTable),
               m_conn, CursorType::ForwardOnly, LockType::ReadOnly, {m_faqUid});
        for (; !p.eof(); p.moveNext())
            planned.add(common::Clean_CellText(common::Get_FieldStr(p.field(0))));
        p.close();
        planned.ready();

        QStringList cols{QStringLiteral("ITEM_UID"),
                         QStringLiteral("NA_MAP_NO"),
                         QStringLiteral("ID_LICENCEID"),
                         m_setup.nameColumn,
                         QStringLiteral("NA_APPLY_PERSON"),
                         QStringLiteral("DT_USEFULLIFE_START"),
                         QStringLiteral("DT_USEFULLIFE_END"),
                         m_setup.areaColumn,
                         m_setup.mineralColumn};
        // With nine fixed columns the extras start at field 9; with two extras, for example, they
        // are read from fields 9 and 10.
        const int extraAt = static_cast<int>(cols.size());
        cols << m_setup.extraColumns;
        Recordset rs;
        rs.open(QStringLiteral("select %1 from %2 where FAQ_UID=? and ID_MINE_NO<2 order by "
                               "QT_SEQUENCE")
                    .arg(cols.join(QStringLiteral(", ")), m_setup.sourceTable),
                m_conn, CursorType::ForwardOnly, LockType::ReadOnly, {m_faqUid});
        for (; !rs.eof(); rs.moveNext()) {
            Entry e;
            e.key = common::Get_FieldStr(rs.field(0));
            e.mapNo = common::Get_FieldStr(rs.field(1));
            e.licence = common::Get_FieldStr(rs.field(2));
            e.name = common::Clean_CellText(common::Get_FieldStr(rs.field(3)));
            e.holder = common::Clean_CellText(common::Get_FieldStr(rs.field(4)));
            // The raw value is passed rather than the field string, so slashDate can see a real
            // date type.
            e.validFrom = slashDate(rs.value(5));
            e.validTo = slashDate(rs.value(6));
            e.area = common::Format(rs.value(7), m_setup.areaFormat);
            e.mineral =
                common::Trans_FieldText(m_setup.mineralLabel, common::Get_FieldStr(rs.field(8)));
            for (int i = 0; i < m_setup.extraColumns.size(); ++i)
                e.extra << common::Get_FieldStr(rs.field(extraAt + i));
            e.readIn =
                planned.endsOneOf(e.name) ? QStringLiteral("已读入") : QStringLiteral("否");
            m_entries.push_back(std::move(e));
        }
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(dbErrorText(QStringLiteral("错误代码: "), e), Icon::Critical,
                             QStringLiteral("错误"));
    }
    // An empty filter shows every entry and calls onChanged when it is set.
    Text1_Change(QString());
}

// Every word must occur, uppercased, in either the plain texts or the same texts with pinyin keys
// in place of name, holder and mineral. The tick and read-in marks are part of both texts, so √ or
// 已读入 filter on them. Fields are joined without a separator, so a word can also span the end of
// one field and the start of the next. The area, the dates and the extras are never searched.
bool CopySettedLogic::matches(const Entry& e, const QStringList& words) const {
    const QString a =
        (e.mapNo + e.licence + e.name + e.holder + e.mineral + e.readIn + e.tick).toUpper();
    const QString b =
        (e.mapNo + e.licence + e.nameKey + e.holderKey + e.mineralKey + e.readIn + e.tick)
            .toUpper();
    for (const QString& w : words) {
        const QString u = w.toUpper();
        if (!a.contains(u) && !b.contains(u))
            return false;
    }
    return true;
}

void CopySettedLogic::makeKeys() {
    if (m_keysMade)
        return;
    // Pinyin keys only once a filter needs them: most openings never filter.
    for (Entry& e : m_entries) {
        e.nameKey = common::Get_PYCode(e.name);
        e.holderKey = common::Get_PYCode(e.holder);
        e.mineralKey = common::Get_PYCode(e.mineral);
    }
    m_keysMade = true;
}

void CopySettedLogic::Text1_Change(const QString& filter) {
    m_shown.clear();
    const QString f = common::Trim(filter);
    // The keys must exist before matching, because the second text in matches is built from them.
    if (!f.isEmpty())
        makeKeys();
    // The text is split on single spaces. Two spaces in a row give an empty word, which every text
    // contains, so it narrows nothing.
    const QStringList words = f.split(QLatin1Char(' '));
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        if (f.isEmpty() || matches(m_entries[static_cast<size_t>(i)], words))
            m_shown.push_back(i);
    if (onChanged)
        onChanged();
}

QStringList CopySettedLogic::rowCells(int r) const {
    // r must be a valid shown row; it is not checked here.
    const Entry& e = m_entries[static_cast<size_t>(m_shown[static_cast<size_t>(r)])];
    // The number is r + 1, so numbering follows the filtered view rather than the entry's place in
    // the list.
    QStringList cells{QString::number(r + 1),
                      e.tick,
                      e.readIn,
                      e.mapNo,
                      e.licence,
                      e.name,
                      e.mineral,
                      e.area,
                      e.holder};
    // The extras sit between the holder's columns and the dates, and the key comes last, matching
    // the order of setup.headers.
    cells << e.extra << e.validFrom << e.validTo << e.key;
    return cells;
}

void CopySettedLogic::MEDFLEX_Click(int column, int fromRow, int toRow) {
    // Only column 1 toggles ticks; a negative row means no row was pressed or released.
    if (column != 1 || fromRow < 0 || toRow < 0)
        return;
    // A drag works in either direction. For example, pressing on row 5 and releasing on row 2
    // toggles rows 2 to 5 inclusive.
    const int lo = std::min(fromRow, toRow), hi = std::max(fromRow, toRow);
    // Rows past the end of the shown list stop the loop instead of indexing past m_shown.
    for (int r = lo; r <= hi && r < static_cast<int>(m_shown.size()); ++r) {
        Entry& e = m_entries[static_cast<size_t>(m_shown[static_cast<size_t>(r)])];
        // Each row is flipped on its own, so a range with mixed ticks swaps every tick rather than
        // setting them all alike.
        e.tick = e.tick == kTick ? QString() : kTick;
    }
    if (onChanged)
        onChanged();
}

int CopySettedLogic::tickedCount() const {
    int n = 0;
    // Every entry is counted, including ticked entries the current filter hides.
    for (const Entry& e : m_entries)
        n += e.tick == kTick;
    return n;
}

bool CopySettedLogic::confirm() {
    const int n = tickedCount();
    bool readIn = false;
    // The question is about any ticked entry not marked 否, including entries hidden by the filter.
    for (const Entry& e : m_entries)
        if (e.tick == kTick && e.readIn != QStringLiteral("否"))
            readIn = true;
    if (n == 0) {
        platform::ui::msgBox(QStringLiteral("至少选择一个读入的项目..."), Icon::Warning,
                             QStringLiteral("提示"));
        return false;
    }
    // When one ticked right is already read in, the warning about existing planned rights replaces
    // the count question.
    const QString q = readIn ? QStringLiteral("选择读入的项目中，拟设矿权中已经存在，继续吗？")
                             : QStringLiteral("执行") + QString::number(n) +
                                   QStringLiteral("个已设矿权读入拟设矿权操作，确认吗？");
    if (platform::ui::msgBox(q, Icon::Question, QStringLiteral("提示"), Buttons::YesNo) !=
        Answer::Yes)
        return false;
    try {
        Copy_Setted_To_Plan();
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(dbErrorText(QStringLiteral("读入失败，未读入任何项目。错误代码: "), e),
                             Icon::Critical, QStringLiteral("错误"));
        return false;
    }
    // Dlg_Return is set only after the copy returns without an error.
    common::App().Dlg_Return = 1;
    return true;
}

void CopySettedLogic::Copy_Setted_To_Plan() {
    // Cleared first, and assigned again only after the commit, so created() is left empty when the
    // copy throws.
    m_created.clear();
    // A target table that is not a known right table throws before any row is read.
    const auto kind = common::rightKindOfTable(m_setup.targetTable);
    if (!kind)
        throw platform::db::DbError(
            {platform::db::ErrFileNotFound, QStringLiteral("Zenvora"), m_setup.targetTable});
    const common::RightTableInfo& target = common::rightTable(*kind);
    std::vector<std::pair<QString, int>> created;
    // Every right through the one writer, all of them in one transaction.
    platform::db::Transaction tx(m_conn);
    // Only ticked entries are copied, whether or not the current filter shows them.
    for (const Entry& e : m_entries) {
        if (e.tick != kTick)
            continue;
        // The source rows' values, main row first; a row without a number
        // is a mineral row of the same right, never the start of another.
        // "+FAQ_UID": the key's index finds the rows, the zoning only
        // confirms them (else the planner may walk the whole zoning).
        std::vector<QVariantMap> source;
        Recordset src;
        // Rows come in this order: number 1 first, then the other numbers ascending, then the rows
        // with a Null number. That puts the main row at source.front().
        src.open(QStringLiteral("select * from %1 where ITEM_UID=? and +FAQ_UID=? "
                                "order by case when ID_MINE_NO=1 then 0 else 1 end, "
                                "ID_MINE_NO is null, ID_MINE_NO")
                     .arg(m_setup.sourceTable),
                 m_conn, CursorType::ForwardOnly, LockType::ReadOnly, {e.key, m_faqUid});
        for (; !src.eof(); src.moveNext()) {
            QVariantMap row;
            for (const auto& [to, from] : m_setup.mainFields)
                row.insert(from, src.value(from));
            for (const QString& f : m_setup.rowFields)
                row.insert(f, src.value(f));
            source.push_back(std::move(row));
        }
        src.close();
        // An entry whose source rows are no longer found is skipped without a message.
        if (source.empty())
            continue;
        // Each row gets its own callback holding a copy of that row's values; it writes the row
        // fields to whatever record writeRight gives it.
        auto rowFill = [this](const QVariantMap& row) {
            return [this, row](Recordset& rs) {
                for (const QString& f : m_setup.rowFields)
                    rs.field(f).setValue(row.value(f));
                return true;
            };
        };
        common::RightRows rows;
        rows.faqUid = m_faqUid;
        // The main callback writes the mapped main fields, then the setting type, and last the row
        // fields. A column named in both mainFields and rowFields therefore ends up with its
        // row-field value.
        rows.main = [this, main = source.front(), fill = rowFill(source.front())](Recordset& rs) {
            for (const auto& [to, from] : m_setup.mainFields)
                rs.field(to).setValue(main.value(from));
            rs.field(QStringLiteral("NA_SETTING_TYPE")).setValue(m_setup.settingType);
            return fill(rs);
        };
        // Box and boundary are copied as they stand, never recomputed.
        rows.mineralRows.emplace();
        // Starts at 1 because source[0] is the main row, already written by rows.main.
        for (size_t i = 1; i < source.size(); ++i)
            rows.mineralRows->push_back(rowFill(source[i]));
        // When writeRight returns nothing, the right is left out of created and the loop goes on.
        const auto stored = common::writeRight(m_conn, target, rows);
        if (stored)
            created.emplace_back(stored->key, stored->seq);
    }
    // Reached only when every ticked right was written without throwing.
    tx.commit();
    m_created = std::move(created);
}

} // namespace records::rights
