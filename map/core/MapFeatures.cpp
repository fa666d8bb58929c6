#include "map/core/MapFeatures.h"

#include "common/AppState.h"
#include "common/Coordinates.h"
#include "common/Dict.h"
#include "common/RightTables.h"
#include "common/Runtime.h"
#include "common/RuntimeDetail.h"

#include <QVariant>

#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>

namespace map {

namespace {

// One value of a coordinate text: its number and, when the value is a
// plain decimal, its packed degrees read from its own digits (NaN when they
// are to be read the long way).
struct Value {
    double v = 0;
    double packed = std::numeric_limits<double>::quiet_NaN();
    QStringView token;
};

Value readValue(QStringView token) {
    Value r;
    r.token = token;
    common::PlainNumber d;
    if (common::plainNumber(token, d)) {
        std::from_chars(d.text, d.text + d.len, r.v);
        if (d.intDigits <= 3)
            r.packed = common::packedOfPlain(d);
    } else {
        r.v = common::Val(token);
    }
    return r;
}

// Reads the comma-separated values of a coordinate text from left to right.
class ValueReader {
public:
    explicit ValueReader(QStringView text) : m_text(text) {}

    // The next value before a ","; false when no "," is left.
    bool take(Value& v) {
        const qsizetype comma = m_text.indexOf(u',', m_pos);
        if (comma < 0)
            return false;
        v = readValue(m_text.sliced(m_pos, comma - m_pos));
        m_pos = comma + 1;
        return true;
    }
    // Steps over the next value; false when no "," is left.
    bool skip() {
        const qsizetype comma = m_text.indexOf(u',', m_pos);
        if (comma < 0)
            return false;
        m_pos = comma + 1;
        return true;
    }
    bool commaLeft() const { return m_text.indexOf(u',', m_pos) >= 0; }
    qsizetype left() const { return m_text.size() - m_pos; }

private:
    QStringView m_text;
    qsizetype m_pos = 0;
};

struct Raw_Point {
    Value x, y;
};

// Reads the rings into raw points, each ring closed and followed by (0,0);
// false when the text cannot be read to its end.
bool readRings(QStringView text, bool mining, std::vector<Raw_Point>& raw) {
    ValueReader r(text);
    if (!r.skip()) // the ring count, not used
        return false;
    Value count, x, y;
    while (r.commaLeft()) {
        r.take(count);
        const double n = common::RoundHalfEven(count.v);
        if (n <= 0)
            return false;
        const std::size_t first = raw.size();
        for (double k = 0; k < n; ++k) {
            if (mining && !r.skip())
                return false;
            if (!r.take(x) || !r.take(y))
                return false;
            raw.push_back({x, y});
        }
        const Raw_Point start = raw[first];
        if (raw.back().x.v != start.x.v || raw.back().y.v != start.y.v)
            raw.push_back(start);
        raw.push_back({});
        // The ring's end values; the text's very last one may lack its ",".
        for (int k = 0; k < (mining ? 4 : 3); ++k)
            if (!r.skip()) {
                if (r.left() > 2)
                    return false;
                break;
            }
    }
    return true;
}

// Packed degrees of a value as its shortest decimal text reads them.
double packedDegrees(const Value& value) {
    if (!std::isnan(value.packed))
        return value.packed;
    char buf[48];
    const auto res = std::to_chars(buf, buf + sizeof buf, value.v, std::chars_format::general, 15);
    return common::dmsToDegreeAscii(buf, int(res.ptr - buf));
}

std::int32_t units(double degrees) {
    return common::CInt(degrees * 100000.0);
}

void parseText(Map_Feature_Rec& f, QStringView text, bool mining, Map_Extent& extent,
               std::vector<Raw_Point>& raw) {
    f.Min_Lon = f.Max_Lon = f.Min_Lat = f.Max_Lat = -1;
    f.Min_X = f.Max_X = f.Min_Y = f.Max_Y = 0;
    f.Points.clear();
    raw.clear();
    if (!text.contains(u',') || !readRings(text, mining, raw))
        return;

    std::vector<Map_Point> pts;
    pts.reserve(raw.size());
    bool firstSeparator = true, firstPoint = true;
    for (const Raw_Point& rp : raw) {
        const double px = rp.x.v, py = rp.y.v;
        if (px == 0 || py == 0) {
            pts.push_back(mining || firstSeparator ? Ring_Separator : Hole_Separator);
            firstSeparator = false;
            continue;
        }
        double lon, lat;
        if (px < 1000 && py < 1000) {
            lon = packedDegrees(rp.x);
            lat = packedDegrees(rp.y);
        } else {
            // A plane point whose Y names no zone cannot be placed: the
            // feature is left without points rather than drawn wrong.
            const double width = common::zoneWidthOfY(py, common::ZoneBound::Inclusive24);
            bool ok = false;
            const common::XY_Pair d = common::planeToDegreeQuiet(width, {px, py}, &ok);
            if (width == 0 || !ok)
                return;
            lon = d.X;
            lat = d.Y;
        }
        const Map_Point m{units(lon), units(lat)};
        pts.push_back(m);
        if (firstPoint) {
            f.Min_Lon = f.Max_Lon = lon;
            f.Min_Lat = f.Max_Lat = lat;
            firstPoint = false;
        } else {
            f.Min_Lon = std::min(f.Min_Lon, lon);
            f.Max_Lon = std::max(f.Max_Lon, lon);
            f.Min_Lat = std::min(f.Min_Lat, lat);
            f.Max_Lat = std::max(f.Max_Lat, lat);
        }
        if (extent.Empty()) {
            extent = {m.x, m.x, m.y, m.y};
        } else {
            extent.Min_X = std::min(extent.Min_X, m.x);
            extent.Max_X = std::max(extent.Max_X, m.x);
            extent.Min_Y = std::min(extent.Min_Y, m.y);
            extent.Max_Y = std::max(extent.Max_Y, m.y);
        }
    }
    f.Points = std::move(pts);
    f.Min_X = units(f.Min_Lon);
    f.Max_X = units(f.Max_Lon);
    f.Min_Y = units(f.Min_Lat);
    f.Max_Y = units(f.Max_Lat);
}

} // namespace

void Parse_Feature_Coordinates(Map_Feature_Rec& f, bool mining, Map_Extent& extent) {
    std::vector<Raw_Point> raw;
    parseText(f, f.Coord_Text, mining, extent, raw);
}

namespace {

using platform::db::ConnectionPtr;

// Columns read for a layer's features: key, three label texts (a column
// name or "" for none), attribute texts.
struct Layer_Columns {
    QString key;
    std::array<QString, 3> notes;
    QStringList attrs;
    QString coord = QString::fromLatin1(common::kCoordinateField);
};

Layer_Columns rightColumns(int layer) {
    const common::RightTableInfo* t = common::rightTablesByLayer()[std::size_t(layer - 2)];
    Layer_Columns c;
    c.key = QString::fromLatin1(common::kRightKeyField);
    const QString licence = QStringLiteral("ID_LICENCEID"), mapNo = QStringLiteral("NA_MAP_NO");
    if (t->setted())
        c.notes = {t->nameField, licence, mapNo};
    else
        c.notes = {t->nameField, mapNo, QString()};
    switch (layer) {
    case Layer_Setted_Explore:
        c.attrs = {QStringLiteral("QT_PERAMBULATE_MINE"), QStringLiteral("NA_PERAMBULATE_PHASE")};
        break;
    case Layer_Setted_Mining:
        c.attrs = {QStringLiteral("QT_MAIN_MINE")};
        break;
    case Layer_Plan_Explore:
        c.attrs = {QStringLiteral("QT_PERAMBULATE_MINE"),  QStringLiteral("NA_SETTING_TYPE"),
                   QStringLiteral("NA_PERAMBULATE_GRADE"), QStringLiteral("NA_PERAMBULATE_PHASE"),
                   QStringLiteral("NA_HAZARD_TYPE"),       QStringLiteral("QT_INPUT_YEAR"),
                   QStringLiteral("NA_SELL_TREAMENT"),     QStringLiteral("IN_CONTRIBUTION_KIND")};
        break;
    default:
        c.attrs = {QStringLiteral("QT_MAIN_MINE"), QStringLiteral("NA_SETTING_TYPE")};
        break;
    }
    return c;
}

QString text(const QVariant& v) {
    return common::CStr(v);
}

// Where the features of one statement go: the layer's list, read in the
// layer's layout, widening the load's extent.
struct Feature_Sink {
    std::vector<Map_Feature_Rec>& out;
    bool mining;
    Map_Extent& extent;
};

// Reads the rows of one statement as features; rows without a coordinate
// text are no features. Each text is read into points as its row comes and
// is not kept: the texts take several times the memory of their points.
// `onRow` sees every taken row's values.
void readFeatures(platform::db::Connection& conn, const QString& from, const QVariantList& params,
                  const Layer_Columns& c, const Feature_Sink& sink,
                  const std::function<void(const QVariant*)>& onRow = {}) {
    QStringList cols{c.key, c.coord};
    for (const QString& n : c.notes)
        if (!n.isEmpty())
            cols << n;
    cols << c.attrs;
    QStringList quoted;
    for (const QString& n : cols)
        quoted << platform::db::quoteIdentifier(n);
    const QString sql = QStringLiteral("SELECT %1 FROM %2").arg(quoted.join(u','), from);
    std::vector<Raw_Point> raw;
    // The extent takes the statement's points only once it has read them all.
    Map_Extent extent;
    conn.readRows(sql, params, [&](const QVariant* v, int) {
        const QString coord = text(v[1]);
        if (coord.isEmpty())
            return;
        Map_Feature_Rec f;
        f.UID = text(v[0]);
        parseText(f, coord, sink.mining, extent, raw);
        int i = 2;
        for (std::size_t k = 0; k < 3; ++k)
            if (!c.notes[k].isEmpty())
                f.Note_Text[k] = text(v[i++]);
        for (qsizetype k = 0; k < c.attrs.size() && k < 9; ++k)
            f.Attr_Text[std::size_t(k)] = text(v[i++]);
        if (onRow)
            onRow(v);
        sink.out.push_back(std::move(f));
    });
    if (extent.Empty())
        return;
    Map_Extent& e = sink.extent;
    if (e.Empty()) {
        e = extent;
        return;
    }
    e.Min_X = std::min(e.Min_X, extent.Min_X);
    e.Max_X = std::max(e.Max_X, extent.Max_X);
    e.Min_Y = std::min(e.Min_Y, extent.Min_Y);
    e.Max_Y = std::max(e.Max_Y, extent.Max_Y);
}

QString distinctValues(platform::db::Connection& conn, const QString& table, const QString& column,
                       const QString& faqUid, bool withNames) {
    const QString col = platform::db::quoteIdentifier(column);
    QString list;
    conn.readRows(QStringLiteral("SELECT %1 FROM %2 WHERE FAQ_UID=? AND %3 GROUP BY %1")
                      .arg(col, table, QString::fromLatin1(common::kMainRowCondition)),
                  {faqUid}, [&](const QVariant* v, int) {
                      const QString value = text(v[0]);
                      if (value.isEmpty())
                          return;
                      list += value;
                      if (withNames)
                          list += u' ' + common::Codes_To_Names(value);
                      list += u';';
                  });
    return list;
}

void fixedValues(Map_Layer_Rec& l, int layer) {
    const auto set = [&](int j, const char16_t* v) { l.Filter_Values[j] = QString::fromUtf16(v); };
    switch (layer) {
    case Layer_Setted_Explore:
        set(1, u"预查;普查;详查;勘探（勘查区）;");
        break;
    case Layer_Plan_Explore:
        set(1, u"空白区新设;已设探矿权保留;已设探矿权调整;已设探矿权整合;");
        set(2, u"调查评价;预查;普查;详查;勘探;");
        set(3, u"预查;普查;详查;勘探（勘查区）;");
        set(4, u"高风险;低风险;无风险;");
        set(6, u"申请在先;招标;拍卖;挂牌;协议出让;");
        set(7, u"国家财政出资;社会出资;");
        break;
    case Layer_Plan_Mining:
        set(1, u"空白区新设;探矿权转采矿权;已设采矿权保留;已设采矿权调整;已设采矿权整合;");
        break;
    default:
        break;
    }
}

} // namespace

QString Load_Map_Data(Map_Layer_Table& table, const Map_Load_Source& src) {
    Init_Layer_Filter_Fields(table);
    for (Map_Layer_Rec& l : table.Layers)
        l.Features.clear();
    table.Extent = Map_Extent{};
    QString firstError;
    const auto failed = [&](const platform::db::DbError& e) {
        if (firstError.isEmpty())
            firstError = e.error().boxText();
    };

    QString majorKey, zoningType;
    if (src.main && !src.faqUid.isEmpty()) {
        platform::db::Connection& conn = *src.main;
        // The zoning area, remembering its major area and type.
        try {
            Layer_Columns c;
            c.key = QStringLiteral("FAQ_UID");
            c.notes = {QStringLiteral("NA_AREA_NAME"), QString(), QString()};
            c.attrs = {QStringLiteral("DQ_UID"), QStringLiteral("NA_AREA_TYPE")};
            auto& zf = table[Layer_Zoning_Area].Features;
            readFeatures(conn, QStringLiteral("DB_FORMULA_AREA_MESS WHERE FAQ_UID=?"), {src.faqUid},
                         c, {zf, false, table.Extent}, [&](const QVariant* v) {
                             majorKey = text(v[3]);
                             zoningType = text(v[4]);
                         });
            // The two remembered values are no attributes of the layer.
            for (Map_Feature_Rec& f : zf)
                f.Attr_Text = {};
        } catch (const platform::db::DbError& e) {
            failed(e);
        }
        for (int layer = Layer_Setted_Explore; layer <= Layer_Plan_Mining; ++layer) {
            Map_Layer_Rec& l = table[layer];
            const common::RightTableInfo* t = common::rightTablesByLayer()[std::size_t(layer - 2)];
            try {
                readFeatures(conn,
                             QStringLiteral("%1 WHERE FAQ_UID=? AND %2")
                                 .arg(t->table, QString::fromLatin1(common::kMainRowCondition)),
                             {src.faqUid}, rightColumns(layer),
                             {l.Features, Is_Mining_Layout(layer), table.Extent});
            } catch (const platform::db::DbError& e) {
                l.Features.clear();
                failed(e);
            }
            try {
                l.Filter_Values[0] =
                    distinctValues(conn, t->table, t->mineralField, src.faqUid, true);
                if (layer == Layer_Plan_Explore)
                    l.Filter_Values[5] = distinctValues(
                        conn, t->table, QStringLiteral("QT_INPUT_YEAR"), src.faqUid, false);
            } catch (const platform::db::DbError& e) {
                failed(e);
            }
            fixedValues(l, layer);
        }
    }

    // The major area: a reference area of dict.sys for the two types that
    // take theirs from there, else the plan's own major areas.
    if (!majorKey.isEmpty()) {
        try {
            Layer_Columns c;
            auto& mf = table[Layer_Major_Area].Features;
            if (zoningType == u"国家规划矿区" || zoningType == u"整装勘查区") {
                if (src.dict) {
                    c.key = QStringLiteral("序号");
                    c.coord = QStringLiteral("区域坐标");
                    c.notes = {QStringLiteral("区域名称"), QString(), QString()};
                    const QString t = zoningType == u"国家规划矿区" ? QStringLiteral("国家规划区域")
                                                                    : QStringLiteral("整装勘查区");
                    readFeatures(*src.dict,
                                 QStringLiteral("%1 WHERE %2=?")
                                     .arg(platform::db::quoteIdentifier(t),
                                          platform::db::quoteIdentifier(c.key)),
                                 {majorKey}, c, {mf, false, table.Extent});
                }
            } else if (src.main) {
                c.key = QStringLiteral("DQ_UID");
                c.notes = {QStringLiteral("NA_AREA_NAME"), QString(), QString()};
                readFeatures(*src.main, QStringLiteral("DB_MAIN_AREA_MESS WHERE DQ_UID=?"),
                             {majorKey}, c, {mf, false, table.Extent});
            }
        } catch (const platform::db::DbError& e) {
            table[Layer_Major_Area].Features.clear();
            failed(e);
        }
    }

    return firstError;
}

QString Load_Map_Data(Map_Layer_Table& table) {
    const common::AppState& app = common::App();
    return Load_Map_Data(table, {app.Main_Conn, app.Dict_Conn, app.Cur_FAQ_UID});
}

} // namespace map
