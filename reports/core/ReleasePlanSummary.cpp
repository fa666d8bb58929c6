/*
 * Builds and writes the narrative release-plan summary. readReleasePlanRights reads one zoning's
 * blank-area rights as field texts. releasePlanSummaryText tallies them into six ValueTables and
 * renders a header line plus one line per section. writeReleasePlanSummary empties the file,
 * builds the text, encodes it as GBK and writes it in one piece. Write_Release_Plan_Summary binds
 * that writer to the application's main connection, current zoning and program folder, and every
 * failure is reported through `why`.
 */
#include "reports/core/ReleasePlanSummary.h"

#include "common/AppState.h"
#include "common/Dict.h"
#include "common/RecordHelpers.h"
#include "common/RightTables.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFile>

namespace reports {

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One attribute's distinct values in the order they first occur, each with
// its count of rights and their summed area.
struct ValueTable {
    // One distinct value with the number of rights that carry it and their summed area in km².
    struct Entry {
        QString value;
        int count = 0;
        double area = 0;
    };
    std::vector<Entry> entries;
    int withValue = 0; // rights that have a value: the base of the count shares

    // A linear search keeps first-occurrence order: adding 2015 (area 3), 2016 (area 2) and 2015
    // (area 1) gives 2015 with count 2 and area 4, then 2016 with count 1 and area 2, and
    // withValue 3, always the sum of the counts.
    void add(const QString& value, double area) {
        auto it = std::find_if(entries.begin(), entries.end(),
                               [&](const Entry& e) { return e.value == value; });
        if (it == entries.end())
            it = entries.insert(entries.end(), Entry{value});
        ++it->count;
        it->area += area;
        ++withValue;
    }
};

// "0.##" without a trailing point: 12 gives 12, 12.5 gives 12.5.
QString shortNumber(double v) {
    return common::Trim_Dot(common::Format(v, QStringLiteral("0.##")));
}

enum class Section { Year, Funding, Mineral, Other };

// Count shares are taken of withValue, but area shares of totalArea, which also holds rights
// without a value in this attribute, so area shares can sum to less than 100.
QString sectionBody(Section s, const ValueTable& t, double totalArea) {
    const int k = static_cast<int>(t.entries.size());
    // With one value no shares are given, only a single sentence beginning with 均.
    if (k == 0)
        return QStringLiteral("无。");
    if (k == 1) {
        const auto& e = t.entries.front();
        if (s == Section::Year)
            return QStringLiteral("均在") + e.value + QStringLiteral("年投放，涉及项目") +
                   QString::number(e.count) + QStringLiteral("个。");
        return QStringLiteral("均为") + e.value + QStringLiteral("，涉及项目") +
               QString::number(e.count) + QStringLiteral("个。");
    }
    QString body = s == Section::Year      ? QStringLiteral("分%1年投放。").arg(k)
                   : s == Section::Mineral ? QStringLiteral("包含%1个矿种。").arg(k)
                                           : QStringLiteral("包含%1类。").arg(k);
    // With two or more entries withValue is at least 2, so the count share below never divides by
    // zero; counts 2 and 1 give 66.67% and 33.33%.
    for (int i = 0; i < k; ++i) {
        const auto& e = t.entries[static_cast<size_t>(i)];
        const QString n = QString::number(e.count);
        const QString p = shortNumber(e.count * 100.0 / t.withValue);
        const QString area = common::Format(e.area, QStringLiteral("0.00"));
        // With no area at all there is nothing to share out.
        const QString q = shortNumber(totalArea != 0 ? e.area * 100.0 / totalArea : 0.0);
        const QString tail =
            QStringLiteral("，面积") + area + QStringLiteral("平方公里，占") + q + u'%';
        if (s == Section::Year) {
            // Years after 2014 stand out in brackets.
            body += (common::Val(e.value) <= 2014
                         ? e.value + QStringLiteral("年")
                         : QStringLiteral("【") + e.value + QStringLiteral("年】")) +
                    QStringLiteral("投放项目") + n + QStringLiteral("个，占") + p + u'%' + tail;
        } else if (s == Section::Funding && e.value == QStringLiteral("社会出资")) {
            body += e.value + QStringLiteral("项目") + n + QStringLiteral("个，占总数【") + p +
                    QStringLiteral("%】") + tail;
        } else {
            body += e.value + QStringLiteral("项目") + n + QStringLiteral("个，占总数") + p +
                    u'%' + tail;
        }
        // Clauses are separated by ；and the last one ends the sentence with 。.
        body += i + 1 < k ? QStringLiteral("；") : QStringLiteral("。");
    }
    return body;
}

} // namespace

QString releasePlanSummaryText(const QString& zoningName,
                               const std::vector<ReleasePlanRight>& rights,
                               const MineralNames& names) {
    // An empty function object falls back to common::Codes_To_Names.
    const MineralNames toNames = names ? names : MineralNames(&common::Codes_To_Names);
    int total = 0;
    double totalArea = 0;
    ValueTable year, funding, mineral, transfer, phase, hazard;
    // Every right counts towards total and totalArea, even when some of its attributes are empty.
    for (const ReleasePlanRight& r : rights) {
        const double area = common::Val(r.area);
        ++total;
        totalArea += area;
        // Empty texts are left out of a table, so such a right adds nothing to that table's
        // withValue.
        auto addText = [area](ValueTable& t, const QString& v) {
            if (!v.isEmpty())
                t.add(v, area);
        };
        addText(year, r.year);
        addText(funding, r.funding);
        // The mineral table is keyed by the translated names, and only rights whose codes text has
        // a nonzero common::Val are tallied.
        if (common::Val(r.minerals) != 0)
            mineral.add(toNames(r.minerals), area);
        addText(transfer, r.transfer);
        addText(phase, r.phase);
        addText(hazard, r.hazard);
    }

    QString text = QStringLiteral("    ") + zoningName + QStringLiteral("拟空白区新设探矿权") +
                   QString::number(total) + QStringLiteral("个,总面积") + shortNumber(totalArea) +
                   QStringLiteral("平方公里。其投放计划汇总信息如下：") + kCrLf;
    // References into the six local tables; the headings are UTF-8 literals, converted with
    // fromUtf8 below.
    const struct {
        const char* heading;
        Section section;
        const ValueTable& table;
    } sections[] = {
        {"    【计划投放年度】  ", Section::Year, year},
        {"    【出资性质】  ", Section::Funding, funding},
        {"    【勘查主矿种】  ", Section::Mineral, mineral},
        {"    【拟出让方式】  ", Section::Other, transfer},
        {"    【拟设勘查阶段】  ", Section::Other, phase},
        {"    【风险类别】  ", Section::Other, hazard},
    };
    for (const auto& s : sections)
        text += QString::fromUtf8(s.heading) + sectionBody(s.section, s.table, totalArea) + kCrLf;
    // The trailing CR LF adds the empty last line after the six section lines.
    return text + kCrLf;
}

std::vector<ReleasePlanRight> readReleasePlanRights(platform::db::Connection& conn,
                                                    const QString& zoningUid) {
    const common::RightTableInfo& t = common::rightTable(common::RightKind::PlannedExploration);
    // The sequence and key only make rights of one year come out the same
    // way every time.
    platform::db::Recordset rs;
    // The table name and the main-row condition are spliced into the SQL text; the zoning key and
    // the setting type are bound to the two placeholders in that order.
    rs.open(QStringLiteral("select QT_INPUT_YEAR, IN_CONTRIBUTION_KIND, QT_PERAMBULATE_MINE, "
                           "NA_SELL_TREAMENT, NA_PERAMBULATE_PHASE, NA_HAZARD_TYPE, QT_TOTAL_AREA "
                           "from %1 where FAQ_UID=? and %2 and NA_SETTING_TYPE=? "
                           "order by QT_INPUT_YEAR, QT_SEQUENCE, ITEM_UID")
                .arg(t.table, QLatin1String(common::kMainRowCondition)),
            conn, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
            {zoningUid, QStringLiteral("空白区新设")});
    std::vector<ReleasePlanRight> rights;
    for (; !rs.eof(); rs.moveNext()) {
        auto f = [&rs](int i) { return common::Get_FieldStr(rs.field(i)); };
        // The brace order must follow both the select list and the member order of
        // ReleasePlanRight; reordering either one moves values into the wrong fields.
        rights.push_back({f(0), f(1), f(2), f(3), f(4), f(5), f(6)});
    }
    return rights;
}

bool writeReleasePlanSummary(platform::db::Connection& conn, const QString& zoningUid,
                             const QString& zoningName, const QString& folder, QString* why) {
    // Stores the reason only when the caller passed a `why` pointer, and always yields false.
    auto fail = [why](const QString& reason) {
        if (why)
            *why = reason;
        return false;
    };
    const QString path = QDir(folder).filePath(QString::fromLatin1(kReleasePlanFile));
    QFile file(path);
    // Emptied before anything is read: a failure leaves no summary of an
    // earlier run that could be taken for this one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return fail(QStringLiteral("无法写入文件“%1”：%2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    QString text;
    try {
        // Only database errors are turned into a failure; any other exception leaves this function
        // with the file already emptied.
        text = releasePlanSummaryText(zoningName, readReleasePlanRights(conn, zoningUid));
    } catch (const platform::db::DbError& e) {
        return fail(e.error().description);
    }
    QString unencodable;
    // On failure the optional is empty and `unencodable` holds the text that GBK cannot represent.
    const auto bytes = common::toGbk(text, &unencodable);
    if (!bytes)
        return fail(QStringLiteral("文字“%1”无法以GBK编码写入。").arg(unencodable));
    if (file.write(*bytes) != bytes->size() || !file.flush()) {
        // The error text is taken before resize(0), which may replace it, and the resize leaves an
        // empty file rather than a partial one.
        const QString reason = file.errorString();
        file.resize(0);
        return fail(QStringLiteral("无法写入文件“%1”：%2")
                        .arg(QDir::toNativeSeparators(path), reason));
    }
    return true;
}

bool Write_Release_Plan_Summary(const QString& zoningName, QString* why) {
    const common::AppState& app = common::App();
    // Without a connection nothing is opened, so an existing summary file is left as it was.
    if (!app.Main_Conn) {
        if (why)
            *why = QStringLiteral("没有打开的规划数据库。");
        return false;
    }
    return writeReleasePlanSummary(*app.Main_Conn, app.Cur_FAQ_UID, zoningName,
                                   common::programDir(), why);
}

} // namespace reports
