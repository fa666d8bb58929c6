/*
 * Reads the two registration databases as lists of rows for the pickers, the import candidates and
 * the import. kNames maps each Column to its name in the mining or exploration tables, and
 * tableName picks the table. Each public reader only fills a Filter (kinds, zoning box, keys,
 * order) and hands it to readFiltered. readFiltered either builds a statement from condition()
 * with every value bound, or, when m_filterHere is set, reads the whole table and applies
 * Filter::accepts and a stable sort in memory by the same rules. Each Row handed to a callback
 * points into buffers that only last for that call.
 */
#include "pickers/registration/RegistrationSource.h"

#include "common/AppState.h"
#include "common/Runtime.h"
#include "common/SqlDialect.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <vector>

namespace pickers::registration {

using platform::db::Connection;
using platform::db::ConnectionPtr;
using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;

namespace {

// Kinds of act that matter to the lists.
constexpr int kExplorationCancel = 70;
// Both cancellation kinds have 7 as their tens digit, which kindWord reads as 注销.
constexpr int kMiningCancel = 1070;
// Mining candidates must have a kind strictly greater than this, so a kind of exactly 1000 is not
// a candidate.
constexpr int kMiningKindsAbove = 1000;

// Keys per statement: well below every engine's limit of bound values.
constexpr int kKeysPerStatement = 200;

// The name of one column in each database; an empty string means that database has no such column,
// and readers then give it index -1.
struct Names {
    const char* mining;
    const char* exploration;
};

// Indexed by Column.
constexpr Names kNames[kColumnCount] = {
    {"CK_GUID", "申请序号"},  {"许可证号", "许可证号"}, {"矿山名称", "项目名称"},
    {"申请人", "申请人"},     {"", "勘查单位"},         {"项目类型", "项目类型"},
    {"设计年限", ""},         {"设计规模", ""},         {"规模单位", ""},
    {"", "勘查阶段"},         {"有效期起", "有效期起"}, {"有效期止", "有效期止"},
    {"受理日期", "受理日期"}, {"矿区面积", "总面积"},   {"开采主矿种", "勘查矿种"},
    {"储量单位", ""},         {"区域坐标", "区域坐标"}, {"发证机关编码", ""},
    {"发证机关名称", ""},     {"东经起", "东经起"},     {"东经止", "东经止"},
    {"北纬起", "北纬起"},     {"北纬止", "北纬止"},
};

// Null or invalid gives none rather than 0, so the filters can fail a comparison the way a
// statement does with Null.
std::optional<double> number(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return common::ToNumber(v);
}

std::optional<QDateTime> date(const QVariant& v) {
    if (v.isNull() || !v.isValid())
        return std::nullopt;
    return common::CDate(v);
}

// Later dates first, a row without one after every row with one (the
// registration system's own engine sorts Null lowest).
int compareDesc(const QVariant& a, const QVariant& b) {
    // A negative result means a comes first. Example: a dated and b Null gives -1, so the dated
    // row sorts ahead.
    const auto da = date(a), db = date(b);
    if (!da && !db)
        return 0;
    if (!da)
        return 1;
    if (!db)
        return -1;
    if (*da == *db)
        return 0;
    return *da > *db ? -1 : 1;
}

} // namespace

// Both registrations read their archive from a table of the same name.
QString tableName(Registration which, Source source) {
    if (source == Source::Archive)
        return QStringLiteral("项目档案");
    return which == Registration::Mining ? QStringLiteral("采矿申请登记")
                                         : QStringLiteral("勘查项目登记");
}

QString sourceCaption(Source source) {
    return source == Source::Archive ? QStringLiteral("历史档案项目") : QStringLiteral("登记项目");
}

QString columnName(Registration which, Column column) {
    const Names& n = kNames[size_t(column)];
    return QString::fromUtf8(which == Registration::Mining ? n.mining : n.exploration);
}

// The tens digit is the second-to-last character of the trimmed text: "1070" gives '7' (注销) and
// "20" gives '2' (变更). Text shorter than two characters gives a null QChar and so 不详.
QString kindWord(Registration which, const QString& kindText) {
    const QString t = kindText.trimmed();
    const QChar digit = t.size() >= 2 ? t.at(t.size() - 2) : QChar();
    switch (digit.unicode()) {
    case u'1':
        return QStringLiteral("新立");
    case u'2':
        return QStringLiteral("变更");
    case u'3':
        return QStringLiteral("延续");
    case u'4':
        return which == Registration::Mining ? QStringLiteral("换证") : QStringLiteral("保留");
    case u'7':
        return QStringLiteral("注销");
    default:
        return QStringLiteral("不详");
    }
}

// Example with zone 105..110: a row of 100..120 covers it strictly, a row of 100..105 ends on its
// edge, and a row of 105..110 starts on it; all three qualify.
bool axisQualifies(double rowStart, double rowEnd, double zoneStart, double zoneEnd) {
    const auto inside = [&](double v) { return v >= zoneStart && v <= zoneEnd; };
    return (rowStart < zoneStart && rowEnd > zoneEnd) || inside(rowStart) || inside(rowEnd);
}

// Only the first matching row is read. With no row the box keeps its zero defaults.
Box zoningBox(Connection& plan, const QString& faqUid) {
    Box box;
    Recordset rs;
    rs.open(QStringLiteral("select QT_LONGEAST_START,QT_LONGEAST_END,QT_LATNORTH_START,"
                           "QT_LATNORTH_END from DB_FORMULA_AREA_MESS where FAQ_UID=?"),
            plan, CursorType::ForwardOnly, LockType::ReadOnly, {faqUid});
    if (!rs.eof()) {
        const auto get = [&](int i) { return number(rs.value(i)).value_or(0.0); };
        box = {get(0), get(1), get(2), get(3)};
    }
    rs.close();
    return box;
}

// An index of -1 means the table lacks the column; the result is then an invalid QVariant.
QVariant Row::value(Column c) const {
    const int i = m_index[size_t(c)];
    return i < 0 ? QVariant() : m_values[i];
}

QString Row::text(Column c) const {
    const int i = m_index[size_t(c)];
    if (i < 0 || m_values[i].isNull())
        return QString();
    return common::CStr(m_values[i]);
}

QString Row::dateText(Column c) const {
    const int i = m_index[size_t(c)];
    if (i < 0 || m_values[i].isNull())
        return QString();
    return common::Format(m_values[i], QStringLiteral("YYYY/MM/DD"));
}

// Which rows a list takes.
struct RegistrationSource::Filter {
    // Kinds must be strictly above this value; none means no lower bound.
    std::optional<int> kindAbove;
    std::vector<int> kindNot;
    std::optional<Box> zone;
    // Not owned; it must outlive the readFiltered call that uses it.
    const QStringList* keys = nullptr;
    bool ordered = false;

    // The in-memory twin of condition(). keySet is null when no key filter applies.
    bool accepts(const Row& row, const QSet<QString>* keySet) const {
        if (kindAbove || !kindNot.empty()) {
            // Null or no number fails every comparison, as in a statement.
            const auto kind = number(row.value(Column::Kind));
            if (!kind)
                return false;
            if (kindAbove && !(*kind > *kindAbove))
                return false;
            for (int k : kindNot)
                if (*kind == k)
                    return false;
        }
        if (zone) {
            const auto w = number(row.value(Column::West)), e = number(row.value(Column::East)),
                       s = number(row.value(Column::South)), n = number(row.value(Column::North));
            // A Null bound only fails the comparisons it takes part in.
            const auto inside = [](const std::optional<double>& v, double lo, double hi) {
                return v && *v >= lo && *v <= hi;
            };
            const auto axis = [&](const std::optional<double>& a, const std::optional<double>& b,
                                  double lo, double hi) {
                // A row that covers the zone needs both bounds, as with the SQL "a<? and b>?".
                return (a && b && *a<lo&& * b> hi) || inside(a, lo, hi) || inside(b, lo, hi);
            };
            if (!axis(w, e, zone->west, zone->east) || !axis(s, n, zone->south, zone->north))
                return false;
        }
        // Keys are compared as text, so a row is taken only when its key text equals a picked key
        // exactly.
        if (keySet && !keySet->contains(row.text(Column::Key)))
            return false;
        return true;
    }
};

// Set for an ODBC connection opened on a file. setFiltersHere can change it afterwards.
RegistrationSource::RegistrationSource(Registration which, ConnectionPtr conn)
    : m_which(which), m_conn(std::move(conn)) {
    // A legacy Access file goes through the MDBTools driver, whose SQL knows
    // no parameters and hardly any conditions.
    m_filterHere = m_conn->isOdbc() && !m_conn->filePath().isEmpty();
}

// The link is looked up by int(which), so 0 for mining and 1 for exploration.
std::optional<RegistrationSource> RegistrationSource::fromLink(Registration which) {
    ConnectionPtr conn = common::registrationLink(int(which));
    if (!conn)
        return std::nullopt;
    return RegistrationSource(which, std::move(conn));
}

// Compared without case, as the statement path does through its upper-cased lookup.
bool RegistrationSource::hasColumn(Source source, Column column) const {
    const QString name = columnName(m_which, column);
    if (name.isEmpty())
        return false;
    for (const auto& c : m_conn->columns(tableName(m_which, source)))
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Both paths call fn once per accepted row, in the order they settle on.
void RegistrationSource::readFiltered(Source source, const Filter& filter, const RowFn& fn) const {
    const QString table = tableName(m_which, source);
    QSet<QString> keySet;
    if (filter.keys)
        keySet = QSet<QString>(filter.keys->cbegin(), filter.keys->cend());
    // A key filter with no keys lists nothing; without this return the statement path would build
    // "in ()".
    if (filter.keys && keySet.isEmpty())
        return;

    if (m_filterHere) {
        // The whole table, then the same rules as the statements below.
        Recordset rs;
        // The driver gets no conditions, so every row comes in and is filtered below.
        rs.open(QStringLiteral("select * from ") + table, m_conn);
        Row row;
        for (int c = 0; c < kColumnCount; ++c) {
            const QString name = columnName(m_which, Column(c));
            row.m_index[size_t(c)] = name.isEmpty() ? -1 : rs.fieldIndex(name);
        }
        const int width = rs.fieldCount();
        // Accepted rows lie one after another in this buffer, fieldCount values each. A rejected
        // row is cut off again at once, so only kept rows stay.
        std::vector<QVariant> values;
        std::vector<size_t> kept; // row starts in values
        for (; !rs.eof(); rs.moveNext()) {
            const size_t start = values.size();
            for (int i = 0; i < width; ++i)
                values.push_back(rs.value(i));
            // Reset on every row because push_back may move the buffer, which would leave an
            // earlier pointer invalid.
            row.m_values = values.data() + start;
            if (filter.accepts(row, filter.keys ? &keySet : nullptr))
                kept.push_back(start);
            else
                values.resize(start);
        }
        rs.close();
        if (filter.ordered) {
            const auto at = [&](size_t start, Column c) {
                const int i = row.m_index[size_t(c)];
                return i < 0 ? QVariant() : values[start + size_t(i)];
            };
            // Stable, so rows with equal dates keep the table's order; a negative compareDesc puts
            // a first.
            std::stable_sort(kept.begin(), kept.end(), [&](size_t a, size_t b) {
                const int byStart = compareDesc(at(a, Column::ValidFrom), at(b, Column::ValidFrom));
                if (byStart != 0)
                    return byStart < 0;
                return compareDesc(at(a, Column::Accepted), at(b, Column::Accepted)) < 0;
            });
        }
        // The buffer no longer grows, so pointers taken from here on stay valid for each callback.
        for (size_t start : kept) {
            row.m_values = values.data() + start;
            fn(row);
        }
        return;
    }

    // The columns this table has, selected by their schema names.
    Row row;
    // Needed because m_index starts at zero; without it every unselected column would read the
    // first selected value.
    row.m_index.fill(-1);
    QStringList selected;
    {
        // Lets a name in kNames match a schema name that differs only in case, while the schema's
        // spelling goes into the statement.
        QHash<QString, QString> present; // upper-cased name → name
        for (const auto& c : m_conn->columns(table))
            present.insert(c.name.toUpper(), c.name);
        for (int c = 0; c < kColumnCount; ++c) {
            const QString name = columnName(m_which, Column(c));
            if (name.isEmpty() || !present.contains(name.toUpper()))
                continue;
            // The index is the position in the select list, which is how readRows lays out each
            // row's values.
            row.m_index[size_t(c)] = int(selected.size());
            selected << name;
        }
    }
    // None of the known columns exist, and a select with no columns cannot be run.
    if (selected.isEmpty())
        return;
    QVariantList params;
    // params now holds the values of the kind and zone placeholders; any key values must come
    // after them to match positional marks.
    const QString where = condition(m_which, filter, params);
    QString order;
    if (filter.ordered) {
        const QString from = columnName(m_which, Column::ValidFrom);
        const QString accepted = columnName(m_which, Column::Accepted);
        // Rows without a date last, whatever the engine does with Null.
        order = QStringLiteral(" order by case when %1 is null then 1 else 0 end,%1 desc,"
                               "case when %2 is null then 1 else 0 end,%2 desc")
                    .arg(from, accepted);
    }
    const QString head =
        QStringLiteral("select ") + selected.join(u',') + QStringLiteral(" from ") + table;
    const auto run = [&](const QString& w, const QVariantList& p) {
        m_conn->readRows(common::Trans_SQL(head + w + order), p, [&](const QVariant* values, int) {
            row.m_values = values;
            fn(row);
        });
    };
    if (!filter.keys) {
        run(where, params);
        return;
    }
    // Keys in groups, each as bound values; a key given twice is read once.
    const QStringList keys(keySet.cbegin(), keySet.cend());
    const QString keyCol = columnName(m_which, Column::Key);
    // Example: 450 keys run three statements, with 200, 200 and 50 marks.
    for (qsizetype i = 0; i < keys.size(); i += kKeysPerStatement) {
        const QStringList group = keys.mid(i, kKeysPerStatement);
        QStringList marks;
        // A fresh copy for each group, so one group's keys never carry into the next statement.
        QVariantList p = params;
        for (const QString& k : group) {
            marks << QStringLiteral("?");
            p << k;
        }
        const QString cond = keyCol + QStringLiteral(" in (") + marks.join(u',') + u')';
        // The filter's own condition comes first, then the key list joined by " where " or " and
        // ".
        run(where + (where.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ")) + cond,
            p);
    }
}

// Values are appended in the same order as their placeholders appear in the text.
QString RegistrationSource::condition(Registration which, const Filter& filter,
                                      QVariantList& params) {
    QString where;
    const auto add = [&](const QString& text) {
        where += where.isEmpty() ? QStringLiteral(" where ") : QStringLiteral(" and ");
        where += text;
    };
    const QString kind = columnName(which, Column::Kind);
    if (filter.kindAbove) {
        add(kind + QStringLiteral(">?"));
        params << *filter.kindAbove;
    }
    for (int k : filter.kindNot) {
        add(kind + QStringLiteral("<>?"));
        params << k;
    }
    if (filter.zone) {
        // On each axis: covers the zoning's range, or starts or ends inside it.
        const auto axis = [&](Column startCol, Column endCol, double lo, double hi) {
            const QString a = columnName(which, startCol), b = columnName(which, endCol);
            add(QStringLiteral("((%1<? and %2>?) or (%1 between ? and ?) or (%2 between ? and ?))")
                    .arg(a, b));
            params << lo << hi << lo << hi << lo << hi;
        };
        axis(Column::West, Column::East, filter.zone->west, filter.zone->east);
        axis(Column::South, Column::North, filter.zone->south, filter.zone->north);
    }
    return where;
}

// Counts by reading every accepted row; this is used on the in-memory path only.
long long RegistrationSource::countFiltered(Source source, const Filter& filter) const {
    long long n = 0;
    readFiltered(source, filter, [&](const Row&) { ++n; });
    return n;
}

// Both sources always drop the cancellation kind of their own registration. Only the mining
// archive also drops 70.
void RegistrationSource::readPickerRows(Source source, const RowFn& fn) const {
    Filter f;
    f.ordered = true;
    if (m_which == Registration::Mining) {
        f.kindNot.push_back(kMiningCancel);
        if (source == Source::Archive)
            f.kindNot.insert(f.kindNot.begin(), kExplorationCancel);
    } else {
        f.kindNot.push_back(kExplorationCancel);
    }
    readFiltered(source, f, fn);
}

namespace {

// Mining registered rows keep 1070, since only the above-1000 rule applies to them; the mining
// archive drops it. Exploration drops both 70 and 1070 and has no lower bound.
void candidateKinds(Registration which, Source source, std::optional<int>& above,
                    std::vector<int>& kindNot) {
    if (which == Registration::Mining) {
        above = kMiningKindsAbove;
        // The registered list keeps cancellations, the archive drops them.
        if (source == Source::Archive)
            kindNot.push_back(kMiningCancel);
    } else {
        kindNot = {kExplorationCancel, kMiningCancel};
    }
}

} // namespace

long long RegistrationSource::countCandidates(Source source, const Box& zone) const {
    Filter f;
    candidateKinds(m_which, source, f.kindAbove, f.kindNot);
    f.zone = zone;
    // The in-memory path has to read the rows to count them; otherwise the engine counts under the
    // same condition.
    if (m_filterHere)
        return countFiltered(source, f);
    // The count alone, without reading the rows.
    QVariantList params;
    const QString sql = QStringLiteral("select count(*) from ") + tableName(m_which, source) +
                        condition(m_which, f, params);
    return m_conn->scalar(sql, params).toLongLong();
}

void RegistrationSource::readCandidates(Source source, const Box& zone, const RowFn& fn) const {
    Filter f;
    candidateKinds(m_which, source, f.kindAbove, f.kindNot);
    f.zone = zone;
    readFiltered(source, f, fn);
}

void RegistrationSource::readKeys(Source source, const QStringList& keys, const RowFn& fn) const {
    Filter f;
    f.keys = &keys;
    readFiltered(source, f, fn);
}

// The authority comes from the first row only; a missing table row leaves both fields empty.
Authority RegistrationSource::authority() const {
    Authority a;
    Recordset rs;
    rs.open(QStringLiteral("select * from ") + QString::fromUtf8(kParameterTable), m_conn);
    if (!rs.eof()) {
        // By name where the columns are named so, else the first two.
        const int code = rs.fieldIndex(QStringLiteral("发证机关编码"));
        const int name = rs.fieldIndex(QStringLiteral("发证机关名称"));
        const auto text = [&](int i) {
            return i >= 0 && i < rs.fieldCount() ? common::CStr(rs.value(i)) : QString();
        };
        // Example: a 发证机关编码 column at index 3 is used; without such a column, column 0 is read.
        // text() gives "" for an index beyond the row's width.
        a.code = text(code >= 0 ? code : 0);
        a.name = text(name >= 0 ? name : 1);
    }
    rs.close();
    return a;
}

} // namespace pickers::registration
