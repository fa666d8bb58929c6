/*
 * Checks the working database's rows for one FAQ_UID and builds the findings into a text report.
 * run walks a fixed list of blocks, each one a table with a set of tests, and reads that table's
 * rows through readRows. For each row it collects the missing and unreasonable entries into three
 * group texts: main, warnings and reserves. The reserve tests ask Get_Reserve_Flags, which reads
 * the unit table of the optional dict connection and caches the result per code. writeCheckReport
 * then stores the text GBK-encoded through QSaveFile.
 */
#include "reports/submit/SubmitCheckLogic.h"

#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"

#include <QDateTime>
#include <QSaveFile>

#include <vector>

namespace reports {

using platform::db::Connection;
using platform::db::DbError;

namespace {

// Lines of the report end in CR LF.
const QString kCrLf = QStringLiteral("\r\n");

enum class Group { Main, Warnings, Reserves };

struct Labels {
    const char* missing;
    const char* unreasonable;
};

// Each group has its own pair of line prefixes. Reserves, and any value that falls past the
// switch, gets the reserve pair.
Labels labels(Group g) {
    switch (g) {
    case Group::Main:
        return {"    重要数据未填写：", "    数值不合理："};
    case Group::Warnings:
        return {"    重要数据未填写（警告）：", "    数值不合理（警告）："};
    case Group::Reserves:
        break;
    }
    return {"    储量数据未填写：", "    储量数值不合理："};
}

// One row of a block, its fields by name.
class Row {
public:
    // A Row holds only pointers into the current row and into the block's name-to-column map, so
    // it is valid only inside the readRows callback.
    Row(const QVariant* v, const QHash<QString, int>& at) : m_v(v), m_at(at) {}
    // Names must be given in upper case, as run stores the column names upper-cased. A name
    // missing from the map would give index 0, so run first makes sure every name a block reads is
    // present.
    QVariant value(const char* name) const { return m_v[m_at.value(QString::fromLatin1(name))]; }
    QString text(const char* name) const {
        const QVariant x = value(name);
        // Null reads as an empty text, so empty() is true for a null field and for an empty one
        // alike.
        return x.isNull() ? QString() : common::CStr(x);
    }
    bool empty(const char* name) const { return text(name).isEmpty(); }
    double val(const char* name) const { return common::Val(text(name)); }
    std::optional<QDateTime> date(const char* name) const {
        const QVariant x = value(name);
        // A null gives no date, and for a value that is not a date CDate's own result decides.
        // Callers test empty first to tell the two cases apart.
        return x.isNull() ? std::nullopt : common::CDate(x);
    }

private:
    const QVariant* m_v;
    const QHash<QString, int>& m_at;
};

struct Lists {
    QStringList m, u;
    // m collects the missing entries and u the unreasonable ones. Each entry is added only when
    // its condition holds.
    void missing(bool when, const char* entry) {
        if (when)
            m << QString::fromUtf8(entry);
    }
    void unreasonable(bool when, const char* entry) {
        if (when)
            u << QString::fromUtf8(entry);
    }
};

// The five tests of a validity period, in their order.
void validity(const Row& r, Lists& l) {
    const auto start = r.date("DT_USEFULLIFE_START");
    const auto end = r.date("DT_USEFULLIFE_END");
    // The start-before-end test runs only when the start is filled and both values are dates. For
    // a start and an end both of 2020/5/1, the >= makes the pair unreasonable.
    if (r.empty("DT_USEFULLIFE_START"))
        l.missing(true, "[有效期起]");
    else if (!start)
        l.unreasonable(true, "[有效期起]非日期型");
    else if (end && *start >= *end)
        l.unreasonable(true, "[有效期起、止]不合理");
    if (r.empty("DT_USEFULLIFE_END"))
        l.missing(true, "[有效期止]");
    else if (!end)
        l.unreasonable(true, "[有效期止]非日期型");
}

// Describes one pass of run: its report group and header, the table it reads, the name field that
// heads each row's findings, and the fields that must exist in the table before any row is read.
struct Block {
    Group group;
    const char* header;
    const char* table;
    bool mainRows; // ID_MINE_NO<2 only
    const char* nameField;
    std::vector<const char*> fields; // the fields the tests read
};

} // namespace

SubmitCheck::SubmitCheck(Connection& work, Connection* dict, QString faqUid, QString areaType,
                         QString controlCodes)
    : m_work(work), m_dict(dict), m_faq(std::move(faqUid)), m_areaType(std::move(areaType)),
      m_controlCodes(std::move(controlCodes)) {}

QString SubmitCheck::Get_Reserve_Flags(const QString& code) {
    // Results are cached per code, empty ones too, so each code is looked up at most once per
    // SubmitCheck.
    const auto cached = m_flags.constFind(code);
    if (cached != m_flags.constEnd())
        return *cached;
    QString flags;
    const auto number = common::ToNumber(code);
    // Without a dict connection or a numeric code the flags stay empty. The reserve blocks then
    // make no missing tests, only the negative-value ones.
    if (m_dict && number) {
        platform::db::Recordset rs;
        rs.open(QStringLiteral("select 金属量单位, 矿石量单位 from 储量单位词表 where 矿产代码=?"),
                *m_dict, platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly,
                {*number});
        if (!rs.eof()) {
            const bool metal = !common::Get_FieldStr(rs.field(0)).isEmpty();
            const bool ore = !common::Get_FieldStr(rs.field(1)).isEmpty();
            // Two characters, the metal unit then the ore unit; a code with only a metal unit
            // gives "10".
            flags = QLatin1String(metal ? "1" : "0") + QLatin1String(ore ? "1" : "0");
        }
    }
    m_flags.insert(code, flags);
    return flags;
}

std::optional<CheckOutcome> SubmitCheck::run() {
    // The position of each block is the case number that testRow switches on: 0 to 4 are main, 5
    // and 6 are warnings, and 7 to 9 are reserves. Block 7 is the only one that reads
    // QT_PERAMBULATE_MINE, so reordering the list means changing both places.
    const std::vector<Block> blocks{
        {Group::Main,
         "【附表1 区划基本情况表】检查...",
         "DB_FORMULA_AREA_MESS",
         false,
         "NA_AREA_NAME",
         {"NA_MAIN_MINE", "NA_AREA_COORDINATE", "QT_TOTAL_AREA", "NA_AREA_TYPE", "DQ_UID",
          "NA_CP_GOV_CODE", "DT_APPROVE_DATE"}},
        {Group::Main,
         "【附表2 已设探矿权项目基本情况表】检查...",
         "DB_SETTED_PERAMBULATE",
         true,
         "NA_ITEM_NAME",
         {"NA_MAP_NO", "ID_LICENCEID", "NA_APPLY_PERSON", "QT_PERAMBULATE_MINE",
          "NA_AREA_COORDINATE", "QT_TOTAL_AREA", "NA_PERAMBULATE_PHASE", "NA_GOV_CODE",
          "DT_USEFULLIFE_START", "DT_USEFULLIFE_END"}},
        {Group::Main,
         "【附表3 已设采矿权项目基本情况表】检查...",
         "DB_SETTED_MINING",
         true,
         "NA_MINE_NAME",
         {"NA_MAP_NO", "ID_LICENCEID", "NA_APPLY_PERSON", "QT_MAIN_MINE", "NA_AREA_COORDINATE",
          "QT_DIGINGS_AREA", "QT_SERVICE_YEAR", "QT_DESIGN_SCOPE", "NA_SCOPE_UNIT", "NA_GOV_CODE",
          "DT_USEFULLIFE_START", "DT_USEFULLIFE_END"}},
        {Group::Main,
         "【附表4 拟设探矿权项目基本情况表】检查...",
         "DB_PLAN_PERAMBULATE",
         true,
         "NA_ITEM_NAME",
         {"NA_MAP_NO", "QT_PERAMBULATE_MINE", "NA_AREA_COORDINATE", "QT_TOTAL_AREA",
          "NA_PERAMBULATE_GRADE", "NA_HAZARD_TYPE", "NA_SETTING_TYPE", "NA_PERAMBULATE_PHASE",
          "QT_INPUT_YEAR", "NA_SELL_TREAMENT", "IN_CONTRIBUTION_KIND"}},
        {Group::Main,
         "【附表5 拟设采矿权项目基本情况表】检查...",
         "DB_PLAN_MINING",
         true,
         "NA_MINE_NAME",
         {"NA_MAP_NO", "QT_MAIN_MINE", "NA_AREA_COORDINATE", "QT_DIGINGS_AREA", "NA_SETTING_TYPE"}},
        {Group::Warnings,
         "【附表3 已设采矿权项目基本情况表】产能检查...",
         "DB_SETTED_MINING",
         true,
         "NA_MINE_NAME",
         {"QT_FACT_SCOPE"}},
        {Group::Warnings,
         "【附表5 拟设采矿权项目基本情况表】控制矿种检查...",
         "DB_PLAN_MINING",
         true,
         "NA_MINE_NAME",
         {"QT_MAIN_MINE", "NA_SETTING_TYPE"}},
        {Group::Reserves,
         "【附表2 已设探矿权项目基本情况表】资源储量检查...",
         "DB_SETTED_PERAMBULATE",
         false,
         "NA_ITEM_NAME",
         {"QT_PERAMBULATE_MINE", "NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1",
          "NA_RESOURCE_RESERVES2", "NA_RESERVES_UNIT2"}},
        {Group::Reserves,
         "【附表3 已设采矿权项目基本情况表】资源储量检查...",
         "DB_SETTED_MINING",
         false,
         "NA_MINE_NAME",
         {"QT_MAIN_MINE", "NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1", "NA_RESOURCE_RESERVES2",
          "NA_RESERVES_UNIT2"}},
        {Group::Reserves,
         "【附表5 拟设采矿权项目基本情况表】资源储量检查...",
         "DB_PLAN_MINING",
         false,
         "NA_MINE_NAME",
         {"QT_MAIN_MINE", "NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1", "NA_RESOURCE_RESERVES2",
          "NA_RESERVES_UNIT2"}},
    };

    const QDateTime now = QDateTime::currentDateTime();
    // Approval dates before this or after the current time are unreasonable.
    const QDateTime earliest = *common::CDate(QStringView(u"2010/1/1"));
    // The extra tests of block 3 apply only for this area type, and only to rows whose setting
    // type is 空白区新设.
    const bool releaseZoning = m_areaType == QStringLiteral("整装勘查区");

    auto testRow = [&](int b, const Row& r, Lists& l) {
        switch (b) {
        case 0: {
            l.missing(r.empty("NA_AREA_NAME"), "[区域名称]");
            l.missing(r.val("NA_MAIN_MINE") == 0, "[主要矿种]");
            l.missing(r.empty("NA_AREA_COORDINATE"), "[区域坐标]");
            l.missing(r.val("QT_TOTAL_AREA") == 0, "[总面积]");
            l.missing(r.empty("NA_AREA_TYPE"), "[区域类别]");
            // 大区 is required only when the row's own area type is 整装勘查区.
            l.missing(r.empty("DQ_UID") && r.text("NA_AREA_TYPE") == QStringLiteral("整装勘查区"),
                      "[大区]");
            l.missing(r.empty("NA_CP_GOV_CODE"), "[编制机关编码]");
            if (!r.empty("DT_APPROVE_DATE")) {
                const auto d = r.date("DT_APPROVE_DATE");
                if (!d)
                    l.unreasonable(true, "[批准时间]非日期型");
                else
                    l.unreasonable(*d < earliest || *d > now, "[批准时间]不合理");
            }
            break;
        }
        case 1:
            l.missing(r.empty("NA_ITEM_NAME"), "[项目名称]");
            l.missing(r.empty("NA_MAP_NO"), "[图面号]");
            l.missing(r.empty("ID_LICENCEID"), "[许可证号]");
            l.missing(r.empty("NA_APPLY_PERSON"), "[申请人]");
            l.missing(r.val("QT_PERAMBULATE_MINE") == 0, "[勘查矿种]");
            l.missing(r.empty("NA_AREA_COORDINATE"), "[区域坐标]");
            l.missing(r.val("QT_TOTAL_AREA") == 0, "[总面积]");
            l.missing(r.empty("NA_PERAMBULATE_PHASE"), "[勘查阶段]");
            l.missing(r.empty("NA_GOV_CODE"), "[登记发证机关编码]");
            validity(r, l);
            break;
        case 2:
            l.missing(r.empty("NA_MINE_NAME"), "[矿山名称]");
            l.missing(r.empty("NA_MAP_NO"), "[图面号]");
            l.missing(r.empty("ID_LICENCEID"), "[许可证号]");
            l.missing(r.empty("NA_APPLY_PERSON"), "[申请人]");
            l.missing(r.val("QT_MAIN_MINE") == 0, "[开采矿种]");
            l.missing(r.empty("NA_AREA_COORDINATE"), "[区域坐标]");
            l.missing(r.val("QT_DIGINGS_AREA") == 0, "[矿区面积]");
            l.missing(r.val("QT_SERVICE_YEAR") == 0, "[服务年限]");
            l.missing(r.val("QT_DESIGN_SCOPE") == 0, "[开采设计规模]");
            l.missing(r.empty("NA_SCOPE_UNIT"), "[规模单位]");
            l.missing(r.empty("NA_GOV_CODE"), "[登记发证机关编码]");
            validity(r, l);
            break;
        case 3: {
            l.missing(r.empty("NA_ITEM_NAME"), "[区块名称]");
            l.missing(r.empty("NA_MAP_NO"), "[图面号]");
            l.missing(r.val("QT_PERAMBULATE_MINE") == 0, "[勘查矿种]");
            l.missing(r.empty("NA_AREA_COORDINATE"), "[区域坐标]");
            l.missing(r.val("QT_TOTAL_AREA") == 0, "[总面积]");
            l.missing(r.empty("NA_PERAMBULATE_GRADE"), "[勘查程度]");
            l.missing(r.empty("NA_HAZARD_TYPE"), "[风险类别]");
            l.missing(r.empty("NA_SETTING_TYPE"), "[设置类型]");
            l.missing(r.empty("NA_PERAMBULATE_PHASE"), "[勘查阶段]");
            if (releaseZoning && r.text("NA_SETTING_TYPE") == QStringLiteral("空白区新设")) {
                l.missing(r.val("QT_INPUT_YEAR") == 0, "[计划投放年度]");
                l.missing(r.empty("NA_SELL_TREAMENT"), "[拟出让方式]");
                l.missing(r.empty("IN_CONTRIBUTION_KIND"), "[出资类型]");
            }
            break;
        }
        case 4:
            l.missing(r.empty("NA_MINE_NAME"), "[矿区名称]");
            l.missing(r.empty("NA_MAP_NO"), "[图面号]");
            l.missing(r.val("QT_MAIN_MINE") == 0, "[开采矿种]");
            l.missing(r.empty("NA_AREA_COORDINATE"), "[区域坐标]");
            l.missing(r.val("QT_DIGINGS_AREA") == 0, "[矿区面积]");
            l.missing(r.empty("NA_SETTING_TYPE"), "[设置类型]");
            break;
        case 5:
            l.missing(r.val("QT_FACT_SCOPE") == 0, "[实际产能]");
            break;
        case 6: {
            const QString type = r.text("NA_SETTING_TYPE");
            const QString code = r.text("QT_MAIN_MINE");
            // Flagged only when the main mineral is non-zero, the setting type is one of the two
            // listed, and the code occurs in the m_controlCodes text. contains here is a substring
            // test.
            l.unreasonable(r.val("QT_MAIN_MINE") != 0 &&
                               (type == QStringLiteral("空白区新设") ||
                                type == QStringLiteral("探矿权转采矿权")) &&
                               m_controlCodes.contains(code),
                           "新设采矿权开采主矿种不应为开采总量控制矿种");
            break;
        }
        default: {
            const char* mineral = b == 7 ? "QT_PERAMBULATE_MINE" : "QT_MAIN_MINE";
            // Rows without a positive mineral value skip all reserve tests.
            if (r.val(mineral) <= 0)
                break;
            const QString flags = Get_Reserve_Flags(r.text(mineral));
            if (flags.startsWith(QLatin1Char('1'))) {
                l.missing(r.val("NA_RESOURCE_RESERVES1") == 0, "[金属量]");
                l.missing(r.empty("NA_RESERVES_UNIT1"), "[金属量单位]");
            }
            // The size test guards the read of the second flag when the flags are empty.
            if (flags.size() > 1 && flags[1] == QLatin1Char('1')) {
                l.missing(r.val("NA_RESOURCE_RESERVES2") == 0, "[矿石量]");
                l.missing(r.empty("NA_RESERVES_UNIT2"), "[矿石量单位]");
            }
            l.unreasonable(r.val("NA_RESOURCE_RESERVES1") < 0, "[金属量]");
            l.unreasonable(r.val("NA_RESOURCE_RESERVES2") < 0, "[矿石量]");
            break;
        }
        }
    };

    QString texts[3];
    for (int b = 0; b < int(blocks.size()); ++b) {
        const Block& block = blocks[std::size_t(b)];
        // Progress is reported once per block before its rows, as block b+1 of ten, and again
        // every 512 rows. A false ends the check with no outcome.
        if (onProgress && !onProgress(b + 1, int(blocks.size())))
            return std::nullopt;
        const QString table = QString::fromLatin1(block.table);
        QHash<QString, int> at;
        const auto cols = m_work.columns(table);
        for (int i = 0; i < int(cols.size()); ++i)
            at.insert(cols[std::size_t(i)].name.toUpper(), i);
        std::vector<const char*> need = block.fields;
        need.push_back(block.nameField);
        // A missing column throws DbError, naming the table and the field, before any row is read.
        for (const char* f : need)
            if (!at.contains(QString::fromLatin1(f)))
                throw DbError(
                    {platform::db::ErrItemNotFound, QStringLiteral("Zenvora"),
                     QStringLiteral("[%1]表中没有字段%2。").arg(table, QString::fromLatin1(f))});
        const Labels lab = labels(block.group);
        QString text;
        bool stopped = false;
        long long n = 0;
        QString sql = QStringLiteral("select * from %1 where FAQ_UID=?").arg(table);
        // Blocks marked mainRows skip rows whose ID_MINE_NO is 2 or more. Block 0 and the reserve
        // blocks read every row of the FAQ_UID.
        if (block.mainRows)
            sql += QStringLiteral(" and ID_MINE_NO<2");
        m_work.readRows(sql, {m_faq}, [&](const QVariant* v, int) {
            // Once stopped, every remaining row returns at once, and the check then ends after
            // this block.
            if (stopped)
                return;
            const Row r(v, at);
            Lists l;
            testRow(b, r, l);
            const QString name = r.text(block.nameField);
            // Example: a row named X that lacks [图面号] and [总面积] adds X, CR LF, the missing prefix,
            // [图面号]、[总面积] and CR LF. Unreasonable entries get a second such pair of lines.
            if (!l.m.isEmpty())
                text += name + kCrLf + QString::fromUtf8(lab.missing) +
                        l.m.join(QStringLiteral("、")) + kCrLf;
            if (!l.u.isEmpty())
                text += name + kCrLf + QString::fromUtf8(lab.unreasonable) +
                        l.u.join(QStringLiteral("、")) + kCrLf;
            if (onProgress && (++n % 512) == 0 && !onProgress(b + 1, int(blocks.size())))
                stopped = true;
        });
        if (stopped)
            return std::nullopt;
        if (!text.isEmpty())
            texts[int(block.group)] += kCrLf + QString::fromUtf8(block.header) + kCrLf + text;
    }

    const QString t20(20, QLatin1Char(' '));
    const QString mainTitle = t20 + QStringLiteral("----------数据检查结果----------") + kCrLf;
    const QString warnTitle =
        t20 + QStringLiteral("----------产能、控制矿种数据检查结果----------") + kCrLf;
    const QString reserveTitle =
        t20 + QStringLiteral("----------资源储量数据检查结果----------") + kCrLf;
    const QString& mainText = texts[0];
    const QString& warnText = texts[1];
    const QString& reserveText = texts[2];
    CheckOutcome out;
    // With main findings the report holds only the main and reserve parts. Warnings are left out,
    // and mainClean stays false.
    if (!mainText.isEmpty()) {
        out.report = mainTitle + mainText;
        if (!reserveText.isEmpty())
            out.report += kCrLf + reserveTitle + reserveText;
        return out;
    }
    // mainClean is set whenever the main group is empty, even when warnings or reserves have
    // findings. The report is then made of those parts, or is empty.
    out.mainClean = true;
    if (!warnText.isEmpty() && !reserveText.isEmpty())
        out.report = warnTitle + warnText + kCrLf + reserveTitle + reserveText;
    else if (!reserveText.isEmpty())
        out.report = reserveTitle + reserveText;
    else if (!warnText.isEmpty())
        out.report = warnTitle + warnText;
    return out;
}

QString writeCheckReport(const QString& path, const QString& text) {
    QByteArray bytes;
    // Empty text writes an empty file. Otherwise a CR LF is appended and the whole text is encoded
    // as GBK; a character GBK lacks returns a message naming it, and nothing is written.
    if (!text.isEmpty()) {
        QString bad;
        const auto gbk = common::toGbk(text + kCrLf, &bad);
        if (!gbk)
            return QStringLiteral("字符“%1”不能以中文编码(GBK)写入报告。").arg(bad);
        bytes = *gbk;
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves an existing report as it was. The return is "" on success, and the error text
    // otherwise.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return f.errorString();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return f.errorString();
    }
    if (!f.commit())
        return f.errorString();
    return {};
}

} // namespace reports
