#include "overlap/OverlapCheck.h"

#include "common/CoordText.h"
#include "common/RightTables.h"
#include "common/TextUtil.h"
#include "overlap/Overlap.h"

#include <QHash>
#include <QVariant>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

namespace overlap {

const std::array<OverlapLayer, 4>& overlapLayers() {
    static const std::array<OverlapLayer, 4> layers{{
        {QStringLiteral("已设探矿权区"), QStringLiteral("已设探矿权项目")},
        {QStringLiteral("已设采矿权区"), QStringLiteral("已设采矿权项目")},
        {QStringLiteral("拟设探矿权区"), QStringLiteral("拟设探矿权项目")},
        {QStringLiteral("拟设采矿权区"), QStringLiteral("拟设采矿权项目")},
    }};
    return layers;
}

namespace {

const common::RightTableInfo* tableOfLayer(const QString& layerName) {
    for (const common::RightTableInfo* t : common::rightTablesByLayer())
        if (t->layerName == layerName)
            return t;
    return nullptr;
}

// Stored boxes are rounded to whole seconds: look a second farther out so
// that a right touching the ring is not lost to the rounding.
constexpr double kBoxSlack = 1.0 / 3600;

} // namespace

struct OverlapCheck::Impl {
    platform::db::ConnectionPtr conn;
    QString zoningUid;
    Engine engine;
    // Widest stored box of each table in this zoning (west-east extent), read
    // once per check: candidates start at most that far west of the ring.
    QHash<QString, std::optional<double>> widest;
    // The zoning's rights read once, when checking many rights in a row.
    std::unique_ptr<ZoningIndex> index;
    std::vector<const CandidateRow*> found;

    std::optional<double> widestBox(const QString& table) {
        auto it = widest.find(table);
        if (it != widest.end())
            return *it;
        // Answered from the width index of the table, not from its rows:
        // the engine walks the index from its widest entry and stops at the
        // first of the zoning (its MAX would read every entry). "+FAQ_UID"
        // keeps the zoning index from serving the query instead.
        const QString width = QStringLiteral("QT_LONGEAST_END - QT_LONGEAST_START");
        const QVariant v =
            conn->isOdbc()
                ? conn->scalar(
                      QStringLiteral("SELECT MAX(%1) FROM %2 WHERE FAQ_UID = ?").arg(width, table),
                      {zoningUid})
                : conn->scalar(QStringLiteral("SELECT %1 FROM %2 WHERE +FAQ_UID = ? ORDER BY "
                                              "%1 DESC LIMIT 1")
                                   .arg(width, table),
                               {zoningUid}); // Null sorts last: Null only when all are
        const std::optional<double> w = storedNumber(v);
        widest.insert(table, w);
        return w;
    }

    // The candidate query of one table: the main rows of the zoning whose
    // stored box meets the box, in candidateBefore order. Throws DbError.
    std::vector<CandidateRow> queryRows(const common::RightTableInfo& t, double west, double east,
                                        double south, double north) {
        std::vector<CandidateRow> rows;
        const std::optional<double> wide = widestBox(t.table);
        if (!wide)
            return rows; // no right with a box in this table
        // A box meets the ring's box when the intervals meet in both
        // directions; its west end then lies within the widest box's width
        // west of the ring, which keeps the index range short.
        const QString sql =
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND QT_LONGEAST_START BETWEEN ? AND ? "
                           "AND QT_LONGEAST_END >= ? "
                           "AND QT_LATNORTH_START <= ? AND QT_LATNORTH_END >= ? AND ID_MINE_NO < 2")
                .arg(candidateColumns(t), t.table,
                     // SQLite: the box index, not the zoning's, serves the query.
                     conn->isOdbc() ? QStringLiteral("FAQ_UID") : QStringLiteral("+FAQ_UID"));
        conn->readRows(sql, {zoningUid, west - std::max(0.0, *wide), east, west, north, south},
                       [&](const QVariant* v, int) { rows.push_back(candidateFromRow(v)); });
        // The database's order depends on the index that served the query;
        // the one order makes both ways of checking list hits alike.
        std::stable_sort(rows.begin(), rows.end(), candidateBefore);
        return rows;
    }

    // Each candidate tested against grid A; hits go to the result and the list.
    void testRows(const std::vector<const CandidateRow*>& rows, const Degree_Box& box,
                  const common::RightTableInfo& t, const QString& testedUid, Check_Area_List* list,
                  TableCheckResult& r) {
        r.candidatesRead = int(rows.size());
        const bool mining = t.mining();
        for (const CandidateRow* row : rows) {
            if (row->coord.isEmpty() || row->name.isEmpty() || row->uid == testedUid)
                continue;
            const CandidateRow::Rings& rings = row->rings(mining, engine);
            engine.Fill_Grid_A(); // the ring's cells, at its first candidate
            int answer = -1;
            if (mining) {
                if (rings.ringCount > 0) {
                    answer = 0;
                    for (const Parsed_Area& ring : rings.parsed) {
                        const int a = engine.Grid_Overlap_Test(ring);
                        if (a == 1) {
                            answer = 1;
                            break;
                        }
                        if (a < 0)
                            answer = -1;
                    }
                }
            } else if (!rings.parsed.empty()) {
                const Degree_Box cand{row->w.value_or(0), row->e.value_or(0), row->s.value_or(0),
                                      row->n.value_or(0)};
                const Parsed_Area& area = rings.parsed.front();
                answer = engine.Overlap_Pre_Check(box, cand, area) == 1
                             ? 1
                             : engine.Grid_Overlap_Test(area);
            }
            if (answer < 0) {
                r.untested << row->name;
                continue;
            }
            if (answer == 0)
                continue;
            r.overlaps = true;
            r.hits << row->hitEntry(mining);
            if (list)
                list->push_back({t.layerName, row->coord, row->name, row->mapNo, row->uid,
                                 row->attr, kCandidateColour, mining});
        }
    }

    // Overlap_Table_Check of layer li; `known` holds its candidates when the
    // zoning's index has already found them for this ring.
    TableCheckResult tableCheck(const Degree_Box& box, std::size_t li, const QString& testedUid,
                                Check_Area_List* list,
                                const std::vector<const CandidateRow*>* known = nullptr) {
        TableCheckResult r;
        const common::RightTableInfo& t = *layerTables()[li];
        engine.Scan_Directions = 2;
        engine.Scan_Density = 2;
        if (index && !index->error(li).isEmpty()) {
            r.queryFailed = true;
            r.error = index->error(li);
            return r;
        }
        if (known) {
            testRows(*known, box, t, testedUid, list, r);
            return r;
        }
        const double west = box[0] - kBoxSlack, east = box[1] + kBoxSlack;
        const double south = box[2] - kBoxSlack, north = box[3] + kBoxSlack;
        if (index) {
            index->query(li, west, east, south, north, found);
            testRows(found, box, t, testedUid, list, r);
            return r;
        }
        std::vector<CandidateRow> rows;
        try {
            rows = queryRows(t, west, east, south, north);
        } catch (const platform::db::DbError& e) {
            r.queryFailed = true;
            r.error = e.description();
            return r;
        }
        std::vector<const CandidateRow*> ptrs;
        ptrs.reserve(rows.size());
        for (const CandidateRow& row : rows)
            ptrs.push_back(&row);
        testRows(ptrs, box, t, testedUid, list, r);
        return r;
    }

    // The tables of the four layers, in the layers' order.
    static const std::array<const common::RightTableInfo*, 4>& layerTables() {
        static const std::array<const common::RightTableInfo*, 4> tables = [] {
            std::array<const common::RightTableInfo*, 4> t{};
            for (std::size_t i = 0; i < t.size(); ++i)
                t[i] = tableOfLayer(overlapLayers()[i].layerName);
            return t;
        }();
        return tables;
    }
};

OverlapCheck::OverlapCheck(platform::db::ConnectionPtr conn, QString zoningUid)
    : d(std::make_unique<Impl>()) {
    d->conn = std::move(conn);
    d->zoningUid = std::move(zoningUid);
    attachProgramServices(d->engine);
}

OverlapCheck::~OverlapCheck() = default;

Engine& OverlapCheck::engine() {
    return d->engine;
}

void OverlapCheck::loadZoning() {
    auto index = std::make_unique<ZoningIndex>();
    index->load(*d->conn, d->zoningUid, d->engine);
    d->index = std::move(index);
}

const ZoningIndex* OverlapCheck::zoningIndex() const {
    return d->index.get();
}

TableCheckResult OverlapCheck::Overlap_Table_Check(const Degree_Box& box, const QString& layerName,
                                                   const QString& testedUid,
                                                   Check_Area_List* list) {
    const auto& layers = overlapLayers();
    for (std::size_t li = 0; li < layers.size(); ++li)
        if (layers[li].layerName == layerName)
            return d->tableCheck(box, li, testedUid, list);
    TableCheckResult r;
    r.queryFailed = true;
    r.error = layerName;
    return r;
}

Check_Area_Rec testedRight(const CandidateRow& row, const QString& layerName, bool mining) {
    // As the map's Check command hands it over: no licence or setting type.
    return {layerName, row.coord, row.name, row.mapNo, row.uid, QString(), kTestedColour, mining};
}

void OverlapCheck::checkEveryRight(
    const std::function<void(const Check_Area_Rec&, const OverlapReport&)>& each) {
    if (!d->index)
        loadZoning();
    const auto& layers = overlapLayers();
    for (std::size_t li = 0; li < layers.size(); ++li) {
        const bool mining = Impl::layerTables()[li]->mining();
        for (const CandidateRow& row : d->index->rows(li)) {
            const Check_Area_Rec tested = testedRight(row, layers[li].layerName, mining);
            each(tested, runRings(tested, row.rings(mining, d->engine)));
        }
    }
}

OverlapReport OverlapCheck::run(const Check_Area_Rec& tested) {
    return runRings(tested, readRings(tested.Coord_Text, tested.Mine_Layout, d->engine));
}

OverlapReport OverlapCheck::runRings(const Check_Area_Rec& tested,
                                     const CandidateRow::Rings& rings) {
    // The report's fixed lines, made once.
    struct Lines {
        std::array<QString, 4> clear, hit;
    };
    static const Lines lines = [] {
        Lines l;
        const auto& layers = overlapLayers();
        for (std::size_t li = 0; li < layers.size(); ++li) {
            const QString head = QStringLiteral("\n  ") + Get_Circled_No(int(li)) +
                                 QStringLiteral(" 与") + layers[li].label;
            l.clear[li] = head + QStringLiteral("不重叠");
            l.hit[li] = head + QStringLiteral("重叠：\n  ");
        }
        return l;
    }();

    OverlapReport rep;
    rep.areas.push_back(tested);
    d->widest.clear();
    QString out;
    out.reserve(160 + tested.Area_Name.size());
    out += QStringLiteral("***执行区划区域重叠检查***  \n\n被检查区域：");
    out += tested.Area_Name;
    out += QLatin1Char('(');
    out += tested.Map_No;
    out += QStringLiteral(")  【");
    out += tested.Layer_Name;
    out += QStringLiteral("】\n");

    const auto& layers = overlapLayers();
    std::array<QString, 4> hitText;
    std::array<bool, 4> layerHit{};

    if (rings.texts.empty())
        rep.untested << QStringLiteral("被检查区域的坐标无法读取");

    d->engine.Scan_Directions = 2;
    d->engine.Scan_Density = 2;
    std::array<std::vector<const CandidateRow*>, 4> candidates;
    for (std::size_t ri = 0; ri < rings.texts.size(); ++ri) {
        // Area_To_Grid in two steps: most rings of a zoning meet no other
        // right, and their cells are made only when a candidate needs them.
        if (!d->engine.Frame_Grid_A(rings.parsed[ri]) || !rings.boxes[ri]) {
            rep.untested << QStringLiteral("被检查区域第%1圈的坐标无法检验").arg(ri + 1);
            continue;
        }
        const common::ZB_Box& b = *rings.boxes[ri];
        const Degree_Box box{b[0], b[1], b[2], b[3]};
        // With the zoning in memory one search finds the candidates of all
        // four tables.
        if (d->index)
            d->index->query(box[0] - kBoxSlack, box[1] + kBoxSlack, box[2] - kBoxSlack,
                            box[3] + kBoxSlack, candidates);
        for (std::size_t li = 0; li < layers.size(); ++li) {
            const TableCheckResult r = d->tableCheck(box, li, tested.Item_UID, &rep.areas,
                                                     d->index ? &candidates[li] : nullptr);
            if (r.queryFailed) {
                rep.untested << layers[li].label + QStringLiteral("查询失败：") + r.error;
                continue;
            }
            for (const QString& name : r.untested)
                rep.untested << layers[li].label + QStringLiteral("“") + name +
                                    QStringLiteral("”的坐标无法检验");
            if (r.overlaps) {
                layerHit[li] = true;
                for (const QString& h : r.hits) {
                    hitText[li] += QStringLiteral("\n  ");
                    hitText[li] += h;
                }
            }
        }
    }

    for (std::size_t li = 0; li < layers.size(); ++li) {
        if (!hitText[li].isEmpty()) {
            out += lines.hit[li];
            out += hitText[li];
        } else {
            out += lines.clear[li];
        }
    }
    const bool anyHit = layerHit[0] || layerHit[1] || layerHit[2] || layerHit[3];
    rep.untested.removeDuplicates();
    if (!rep.untested.isEmpty()) {
        out += QStringLiteral("\n\n  未能检验：");
        for (const QString& u : rep.untested)
            out += QStringLiteral("\n  ") + u;
        out += QLatin1Char('\n');
    }
    if (anyHit) {
        rep.verdict = Verdict::Failed;
        out += QStringLiteral("\n-------检验未通过\n");
    } else if (!rep.untested.isEmpty()) {
        rep.verdict = Verdict::Incomplete;
        out += QStringLiteral("\n-------检验未完成\n");
    } else {
        rep.verdict = Verdict::Passed;
        out += QStringLiteral("\n-------检验通过\n");
    }
    rep.text = std::move(out);
    return rep;
}

// --- listings ---------------------------------------------------------------

namespace {

// Values of a text one at a time, each up to the next comma; a value missing
// at the end reads as "".
class Tokens {
public:
    explicit Tokens(const QString& text) : m_text(text) {}
    QString next() {
        QString t;
        if (m_pos < 0)
            return {};
        m_pos = common::Get_NextToken(m_text, m_pos, t);
        if (m_pos < 0)
            return {};
        return t;
    }

private:
    const QString& m_text;
    int m_pos = 1;
};

} // namespace

QString Format_Mine_Coord(const QString& text) {
    Tokens tk(text);
    bool ok = false;
    const int rings = tk.next().trimmed().toInt(&ok);
    if (!ok || rings < 1)
        return {};
    QString out;
    for (int r = 0; r < rings; ++r) {
        const int n = tk.next().trimmed().toInt();
        for (int i = 0; i < n; ++i) {
            const QString a = tk.next(), b = tk.next(), c = tk.next();
            out += QStringLiteral("    ") + a + QLatin1Char(',') + b + QLatin1Char(',') + c +
                   QLatin1Char('\n');
        }
        const QString e1 = tk.next(), e2 = tk.next();
        out += QStringLiteral("    ") + e1 + QLatin1Char(',') + e2 + QLatin1Char('\n');
        tk.next(); // ore-body mark
        tk.next(); // kind
    }
    return out;
}

QString Format_Area_Coord(const QString& text) {
    Tokens tk(text);
    int rings = tk.next().trimmed().toInt();
    if (rings == 0)
        rings = Count_Area_Rings(text);
    if (rings < 1)
        return {};
    QString out;
    for (int r = 0; r < rings; ++r) {
        const int n = tk.next().trimmed().toInt();
        for (int i = 0; i < n; ++i) {
            const QString a = tk.next(), b = tk.next();
            out += QStringLiteral("    ") + a + QLatin1Char(',') + b + QLatin1Char('\n');
        }
        for (int k = 0; k < 3; ++k)
            tk.next();
        out += r == 0 ? QStringLiteral("    0,0\n") : QStringLiteral("    -1,0\n");
    }
    return out;
}

int Count_Area_Rings(const QString& text) {
    const QString t = common::Del_CRLF(text);
    int comma = t.indexOf(QLatin1Char(','));
    if (comma < 0)
        return 0;
    int pos = comma + 1;
    int count = 0;
    for (;;) {
        comma = t.indexOf(QLatin1Char(','), pos);
        if (comma < 0)
            return count;
        const int n = t.mid(pos, comma - pos).trimmed().toInt();
        if (n < 3)
            return 0;
        pos = comma + 1;
        for (int i = 0; i < 2 * n; ++i) {
            comma = t.indexOf(QLatin1Char(','), pos);
            if (comma < 0)
                return 0;
            pos = comma + 1;
        }
        for (int k = 0; k < 3; ++k) {
            comma = t.indexOf(QLatin1Char(','), pos);
            if (comma < 0)
                return k == 2 ? count + 1 : 0;
            pos = comma + 1;
        }
        ++count;
    }
}

QString Get_Circled_No(int n) {
    return QString(QChar(char16_t(0x2460 + n)));
}

QString Overlap_Report_Text(const QString& report, const std::array<double, 4>& range,
                            const QDateTime& when) {
    const QString crlf = QStringLiteral("\r\n");
    auto f4 = [](double x) { return QString::number(x, 'f', 4); };
    QString body = report;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\n'), crlf);
    const QDate d = when.date();
    return QStringLiteral("重叠检查时间:") +
           QStringLiteral("%1/%2/%3").arg(d.year()).arg(d.month()).arg(d.day()) +
           QStringLiteral("  ") + when.time().toString(QStringLiteral("HH:mm:ss")) + crlf +
           QStringLiteral("重叠检查范围: 东经") + f4(range[0]) + QStringLiteral(" 至 ") +
           f4(range[1]) + crlf + QStringLiteral("              北纬") + f4(range[2]) +
           QStringLiteral(" 至 ") + f4(range[3]) + crlf + crlf + QStringLiteral("重叠检查结果:") +
           crlf + body + crlf;
}

QString Overlap_Print_Text(const QString& report) {
    QString t = report;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(QLatin1Char('\n'), QStringLiteral("\n      "));
    return QStringLiteral("      ") + t;
}

} // namespace overlap
