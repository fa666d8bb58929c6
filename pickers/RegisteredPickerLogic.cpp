/*
 * Turns registration rows into picker records, and picked records into the values a right writes.
 * The columns, chooser and search functions describe the list for mining or exploration.
 * loadRegisteredRows streams each row from RegistrationAccess through registeredRecord, which
 * fills fixed record slots and rewrites dates and areas with regDate and regNumber. One RegTexts
 * per load caches dictionary names and pinyin initials across rows. registeredRight maps the slots
 * of a picked record to plan column names.
 */
#include "pickers/RegisteredPickerLogic.h"

#include "common/Dict.h"
#include "common/Pinyin.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "pickers/registration/RegistrationSource.h"

namespace pickers {

namespace {

bool mining(Registration which) {
    return which == Registration::Mining;
}

} // namespace

std::vector<common::PickColumn> registeredColumns(Registration which) {
    using A = common::CellAlign;
    // The last value of each column is the record slot it shows, one that registeredRecord fills;
    // the first column has no slot (-1). Columns of width 0 carry the coordinates, authority and
    // mineral code that registeredRight needs.
    if (mining(which))
        return {{"序号", 600, A::Centre, -1},       {"许可证号", 2200, A::Centre, 2},
                {"矿山名称", 2500, A::Left, 3},     {"申请人", 2500, A::Left, 8},
                {"项目类型", 900, A::Centre, 7},    {"服务年限", 1300, A::Centre, 0},
                {"设计规模", 1300, A::Centre, 10},  {"规模单位", 1300, A::Centre, 12},
                {"有效期起", 1300, A::Centre, 13},  {"有效期止", 1300, A::Centre, 14},
                {"总面积", 1000, A::Centre, 15},    {"开采主矿种", 1000, A::Centre, 16},
                {"区域坐标", 0, A::Centre, 29},     {"发证机关编码", 0, A::Centre, 30},
                {"发证机关名称", 0, A::Centre, 31}, {"矿种代码", 0, A::Centre, 32},
                {"储量单位", 0, A::Centre, 19}};
    return {{"序号", 600, A::Centre, -1},       {"申请序号", 900, A::Centre, 0},
            {"许可证号", 2200, A::Centre, 2},   {"项目名称", 2500, A::Left, 3},
            {"申请人", 2500, A::Left, 8},       {"勘查单位", 2500, A::Left, 10},
            {"项目类型", 900, A::Centre, 7},    {"勘查阶段", 1300, A::Centre, 12},
            {"有效期起", 1300, A::Centre, 13},  {"有效期止", 1300, A::Centre, 14},
            {"总面积", 1000, A::Centre, 15},    {"勘查矿种", 1000, A::Centre, 16},
            {"区域坐标", 0, A::Centre, 29},     {"发证机关编码", 0, A::Centre, 30},
            {"发证机关名称", 0, A::Centre, 31}, {"矿种代码", 0, A::Centre, 32}};
}

QStringList registeredChooser(Registration which) {
    // Chooser entries pair by position with the entries of registeredSearch, so both keep the same
    // order and length: five for mining, seven for exploration.
    if (mining(which))
        return {QStringLiteral("全部内容"), QStringLiteral("矿山名称"), QStringLiteral("许可证号"),
                QStringLiteral("申请人"), QStringLiteral("开采主矿种")};
    return {QStringLiteral("全部内容"), QStringLiteral("项目名称"), QStringLiteral("申请序号"),
            QStringLiteral("许可证号"), QStringLiteral("申请人"),   QStringLiteral("勘查单位"),
            QStringLiteral("勘查矿种")};
}

common::SearchTable registeredSearch(Registration which) {
    // The first list gives the slots matched. The second pairs each of them with a counterpart:
    // for 8, 10 and 16 this is the initials slot that registeredRecord fills (9, 11, 17), while 0,
    // 2 and 7 repeat themselves.
    const common::SearchEntry all{{0, 2, 3, 8, 10, 16, 7}, {0, 2, 4, 9, 11, 17, 7}};
    if (mining(which))
        return {all, {{3}, {4}}, {{2}, {2}}, {{8}, {9}}, {{16}, {17}}};
    return {all, {{3}, {4}}, {{0}, {0}}, {{2}, {2}}, {{8}, {9}}, {{10}, {11}}, {{16}, {17}}};
}

namespace {

// Callers make sure every index from `from` to from+count-1 exists.
bool digits(const QString& s, qsizetype from, qsizetype count) {
    for (qsizetype i = from; i < from + count; ++i)
        if (s[i] < u'0' || s[i] > u'9')
            return false;
    return true;
}

// Reads digits without checking them. In regDate each call comes after the digits test of the same
// span in the && chain, and short-circuiting keeps it away from non-digits.
int number(const QString& s, qsizetype from, qsizetype count) {
    int n = 0;
    for (qsizetype i = from; i < from + count; ++i)
        n = n * 10 + (s[i].unicode() - u'0');
    return n;
}

} // namespace

QString regDate(const QString& value) {
    // A database date reads as "YYYY-MM-DD", with " HH:MM:SS" when it holds a
    // time: rewritten in place, as the general parse would give it.
    if ((value.size() == 10 || (value.size() == 19 && value[10] == u' ')) && value[4] == u'-' &&
        value[7] == u'-' && digits(value, 0, 4) && digits(value, 5, 2) && digits(value, 8, 2) &&
        (value.size() == 10 ||
         (value[13] == u':' && value[16] == u':' && digits(value, 11, 2) && digits(value, 14, 2) &&
          digits(value, 17, 2) && number(value, 11, 2) < 24 && number(value, 14, 2) < 60 &&
          number(value, 17, 2) < 60)) &&
        QDate::isValid(number(value, 0, 4), number(value, 5, 2), number(value, 8, 2))) {
        // Only the date part is kept: "2021-03-05 14:30:00" gives "2021/03/05". "2021-02-30" fails
        // QDate::isValid and goes to common::Format instead.
        QString out = value.left(10);
        out[4] = u'/';
        out[7] = u'/';
        return out;
    }
    // Every other text, including the empty one, goes to common::Format with the same pattern.
    return common::Format(QVariant(value), QStringLiteral("YYYY/MM/DD"));
}

QString regNumber(const QString& value, const QString& pattern) {
    return common::Format(QVariant(value), pattern);
}

QString RegTexts::fieldText(const QString& field, const QString& value) {
    // The unit separator keeps field and value apart in the key, so ("ab","c") and ("a","bc") are
    // cached separately.
    const QString key = field + QLatin1Char('\x1f') + value;
    auto it = m_names.constFind(key);
    if (it == m_names.cend())
        it = m_names.insert(key, common::Trans_FieldText(field, value));
    return *it;
}

QString RegTexts::initials(const QString& text) {
    auto it = m_initials.constFind(text);
    if (it == m_initials.cend())
        it = m_initials.insert(text, common::Get_PYCode(text));
    return *it;
}

common::Pick_Row_Rec registeredRecord(Registration which, const RegRow& row,
                                      const Authority& authority, RegTexts& texts) {
    // Column names as static texts: no conversion per row and field.
    auto f = [&row](const QString& column) { return row.text(column); };
    // Slots left unset stay empty; which slots get filled depends on `which`.
    common::Pick_Row_Rec r;
    r[2] = f(QStringLiteral("许可证号"));
    r[common::kNameIndex] = common::Clean_CellText(
        f(mining(which) ? QStringLiteral("矿山名称") : QStringLiteral("项目名称")));
    // Names hardly repeat: their initials are worked out, not kept.
    r[common::kInitialsIndex] = common::Get_PYCode(r[common::kNameIndex]);
    r[7] = registration::kindWord(which, f(QStringLiteral("项目类型")));
    r[8] = common::Clean_CellText(f(QStringLiteral("申请人")));
    // The applicant's initials go through the cache, unlike the name's, because holders repeat.
    r[9] = texts.initials(r[8]);
    r[13] = regDate(f(QStringLiteral("有效期起")));
    r[14] = regDate(f(QStringLiteral("有效期止")));
    r[29] = f(QStringLiteral("区域坐标"));
    if (mining(which)) {
        // Slot 0 holds 设计年限 for mining and 申请序号 for exploration; registeredRight reads it back as
        // QT_SERVICE_YEAR only for mining.
        r[0] = f(QStringLiteral("设计年限"));
        r[10] = f(QStringLiteral("设计规模"));
        // Some registration databases have no scale unit column.
        if (row.has(QStringLiteral("规模单位")))
            r[12] = f(QStringLiteral("规模单位"));
        // Mining reads 矿区面积 and exploration reads 总面积. Both land in slot 15 in the pattern "#.00".
        r[15] = regNumber(f(QStringLiteral("矿区面积")), QStringLiteral("#.00"));
        r[32] = f(QStringLiteral("开采主矿种"));
        // The mineral code stays in slot 32 for registeredRight, slot 16 shows its dictionary
        // name, and slot 17 below takes that name's initials.
        r[16] = texts.fieldText(QStringLiteral("开采主矿种"), r[32]);
        r[19] = f(QStringLiteral("储量单位"));
        r[30] = f(QStringLiteral("发证机关编码"));
        r[31] = f(QStringLiteral("发证机关名称"));
    } else {
        r[0] = f(QStringLiteral("申请序号"));
        r[10] = common::Clean_CellText(f(QStringLiteral("勘查单位")));
        r[11] = texts.initials(r[10]);
        // The phase is stored as its dictionary name only; the raw code is not kept.
        r[12] = texts.fieldText(QStringLiteral("勘查阶段"), f(QStringLiteral("勘查阶段")));
        r[15] = regNumber(f(QStringLiteral("总面积")), QStringLiteral("#.00"));
        r[32] = f(QStringLiteral("勘查矿种"));
        r[16] = texts.fieldText(QStringLiteral("勘查矿种"), r[32]);
        // Exploration rows take the database-wide authority passed in; mining rows take their own
        // columns.
        r[30] = authority.code;
        r[31] = authority.name;
    }
    r[17] = texts.initials(r[16]);
    return r;
}

std::vector<common::Pick_Row_Rec> loadRegisteredRows(RegistrationAccess& access, Registration which,
                                                     RegSource source) {
    // Stays empty for mining, whose records read the authority from each row.
    Authority authority;
    if (!mining(which))
        authority = access.authority();
    // One cache is shared by every row of this load and dropped with it.
    RegTexts texts;
    std::vector<common::Pick_Row_Rec> rows;
    // Rows are kept in the order pickerRows delivers them.
    access.pickerRows(which, source, [&](const RegRow& row) {
        rows.push_back(registeredRecord(which, row, authority, texts));
    });
    return rows;
}

std::optional<common::RegisteredRight> registeredRight(Registration which,
                                                       const common::Pick_Row_Rec& row) {
    // A nameless record writes nothing; RegisteredPicker::take then closes without calling apply.
    if (row[common::kNameIndex].isEmpty())
        return std::nullopt;
    common::RegisteredRight right;
    auto& v = right.values;
    // The name and area keys differ by kind; the remaining common keys take the same slots for
    // both.
    v.insert(mining(which) ? QStringLiteral("NA_MINE_NAME") : QStringLiteral("NA_ITEM_NAME"),
             row[common::kNameIndex]);
    v.insert(mining(which) ? QStringLiteral("QT_DIGINGS_AREA") : QStringLiteral("QT_TOTAL_AREA"),
             row[15]);
    v.insert(QStringLiteral("ID_LICENCEID"), row[2]);
    v.insert(QStringLiteral("NA_APPLY_PERSON"), row[8]);
    v.insert(QStringLiteral("DT_USEFULLIFE_START"), row[13]);
    v.insert(QStringLiteral("DT_USEFULLIFE_END"), row[14]);
    v.insert(QStringLiteral("NA_GOV_CODE"), row[30]);
    v.insert(QStringLiteral("NA_GOV_NAME"), row[31]);
    v.insert(QStringLiteral("NA_AREA_COORDINATE"), row[29]);
    if (mining(which)) {
        v.insert(QStringLiteral("QT_DESIGN_SCOPE"), row[10]);
        v.insert(QStringLiteral("QT_SERVICE_YEAR"), row[0]);
        v.insert(QStringLiteral("QT_MAIN_MINE"), row[32]);
        v.insert(QStringLiteral("NA_RESERVES_UNIT1"), row[19]);
        if (!row[12].isEmpty())
            v.insert(QStringLiteral("NA_SCOPE_UNIT"), row[12]);
    } else {
        v.insert(QStringLiteral("QT_PERAMBULATE_MINE"), row[32]);
        if (!row[12].isEmpty())
            v.insert(QStringLiteral("NA_PERAMBULATE_PHASE"), row[12]);
    }
    return right;
}

} // namespace pickers
