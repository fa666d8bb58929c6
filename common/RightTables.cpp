/*
 * Builds the catalogue of the four right tables once, on first use, in a function-local static
 * array, and hands out read-only references and pointers into it. Each table's field list is
 * assembled in column order from shared pieces: the four keys, the reserve columns, the
 * kind-specific columns, and the box and coordinate columns. make then derives captions, titles
 * and layout flags from the kind. rightTable indexes the array by the enum value, so the array's
 * order must follow RightKind. rightTables and rightTablesByLayer point into the same array, and
 * rightKindOfTable searches it by table name.
 */
#include "common/RightTables.h"

namespace common {

namespace {

using K = FieldKind;

// Column names are Latin-1 literals and captions are UTF-8. mineralRow marks the columns that
// mineral rows 2 to 10 also carry; it stays false for columns that only the main row has.
RightField f(const char* name, const char* caption, FieldKind kind, bool mineralRow = false) {
    return {QString::fromLatin1(name), QString::fromUtf8(caption), kind, mineralRow};
}

// Every table starts with these four columns, and mineral rows carry all four.
std::vector<RightField> keys() {
    return {f("ITEM_UID", "项目标识", K::Key, true), f("FAQ_UID", "区划标识", K::Key, true),
            f("QT_SEQUENCE", "序号", K::Number, true),
            f("ID_MINE_NO", "矿种序号", K::Number, true)};
}

// Appends in the given order, so the call order inside each builder fixes the table's column
// order.
void add(std::vector<RightField>& to, std::initializer_list<RightField> more) {
    to.insert(to.end(), more);
}

// Adds the metal and ore quantities, each followed by its unit. Only the two existing tables and
// planned mining call this, which matches mineralReserves as make sets it.
void addReserves(std::vector<RightField>& to) {
    add(to, {f("NA_RESOURCE_RESERVES1", "金属量", K::Number, true),
             f("NA_RESERVES_UNIT1", "金属量单位", K::Text, true),
             f("NA_RESOURCE_RESERVES2", "矿石量", K::Number, true),
             f("NA_RESERVES_UNIT2", "矿石量单位", K::Text, true)});
}

// These are always a table's last columns, and mineral rows carry none of them.
void addBoxAndCoordinates(std::vector<RightField>& to) {
    add(to, {f("QT_LONGEAST_START", "东经起", K::Number), f("QT_LONGEAST_END", "东经止", K::Number),
             f("QT_LATNORTH_START", "北纬起", K::Number), f("QT_LATNORTH_END", "北纬止", K::Number),
             f("NA_AREA_COORDINATE", "区域坐标", K::LongText)});
}

// Mining builders add QT_MAIN_MINE and NA_MINE_TYPE as mineral-row columns before the reserves.
// Exploration builders add only QT_PERAMBULATE_MINE.
std::vector<RightField> settedMiningFields() {
    auto v = keys();
    add(v, {f("QT_MAIN_MINE", "开采主矿种", K::Number, true),
            f("NA_MINE_TYPE", "矿产类型", K::Text, true)});
    addReserves(v);
    add(v,
        {f("NA_MINE_NAME", "矿山名称", K::Text), f("QT_DIGINGS_AREA", "矿区面积", K::Number),
         f("ID_LICENCEID", "许可证号", K::Text), f("DT_USEFULLIFE_START", "有效期起", K::Date),
         f("DT_USEFULLIFE_END", "有效期止", K::Date), f("NA_APPLY_PERSON", "申请人", K::Text),
         f("NA_GOV_CODE", "登记发证机关代码", K::Text), f("NA_GOV_NAME", "登记发证机关", K::Text),
         f("NA_MAP_NO", "图面号", K::Text), f("NA_APPENDIX", "备注", K::LongText),
         f("QT_DESIGN_SCOPE", "开采设计规模", K::Number), f("NA_SCOPE_UNIT", "规模单位", K::Text),
         f("QT_FACT_SCOPE", "实际产能", K::Number), f("QT_SERVICE_YEAR", "服务年限", K::Number)});
    addBoxAndCoordinates(v);
    return v;
}

std::vector<RightField> planMiningFields() {
    auto v = keys();
    add(v, {f("QT_MAIN_MINE", "开采主矿种", K::Number, true),
            f("NA_MINE_TYPE", "矿产类型", K::Text, true)});
    addReserves(v);
    add(v, {f("NA_MINE_NAME", "矿区名称", K::Text), f("QT_DIGINGS_AREA", "矿区面积", K::Number),
            f("NA_SETTING_TYPE", "设置类型", K::Text),
            f("NA_CONTROL_MINE", "涉及开采总量控制矿种", K::Text),
            f("NA_MAP_NO", "图面号", K::Text), f("NA_APPENDIX", "备注", K::LongText)});
    addBoxAndCoordinates(v);
    return v;
}

std::vector<RightField> settedExplorationFields() {
    auto v = keys();
    add(v, {f("QT_PERAMBULATE_MINE", "勘查矿种", K::Number, true)});
    addReserves(v);
    add(v,
        {f("NA_ITEM_NAME", "项目名称", K::Text), f("QT_TOTAL_AREA", "面积", K::Number),
         f("NA_PERAMBULATE_PHASE", "勘查阶段", K::Text), f("ID_LICENCEID", "许可证号", K::Text),
         f("DT_USEFULLIFE_START", "有效期起", K::Date), f("DT_USEFULLIFE_END", "有效期止", K::Date),
         f("NA_APPLY_PERSON", "申请人", K::Text), f("NA_GOV_CODE", "登记发证机关代码", K::Text),
         f("NA_GOV_NAME", "登记发证机关", K::Text), f("NA_MAP_NO", "图面号", K::Text),
         f("NA_APPENDIX", "备注", K::LongText)});
    addBoxAndCoordinates(v);
    return v;
}

// This is the only builder without reserve columns. Its mineral code comes right after the keys,
// followed by the planning columns.
std::vector<RightField> planExplorationFields() {
    auto v = keys();
    add(v,
        {f("QT_PERAMBULATE_MINE", "勘查矿种", K::Number, true),
         f("NA_ITEM_NAME", "区块名称", K::Text), f("QT_TOTAL_AREA", "面积", K::Number),
         f("NA_PERAMBULATE_PHASE", "勘查阶段", K::Text),
         f("NA_PERAMBULATE_GRADE", "勘查程度", K::Text), f("NA_HAZARD_TYPE", "风险类别", K::Text),
         f("NA_SETTING_TYPE", "设置类型", K::Text),
         f("NA_CONTROL_MINE", "涉及开采总量控制矿种", K::Text), f("NA_MAP_NO", "图面号", K::Text),
         f("NA_APPENDIX", "备注", K::LongText), f("QT_INPUT_YEAR", "计划投放年度", K::Number),
         f("NA_SELL_TREAMENT", "拟出让方式", K::Text),
         f("IN_CONTRIBUTION_KIND", "出资性质", K::Text)});
    addBoxAndCoordinates(v);
    return v;
}

// Derives the texts from the caption. For 已设采矿权 with attached 3, the kind text is 已设采矿权项目, the
// layer name 已设采矿权区 and the title 附表3 已设采矿权基本情况表. Mining kinds get the digging-area and
// main-mineral columns and set both miningLayout and mineralType. Existing kinds show the licence
// column; planned kinds show the setting type.
RightTableInfo make(RightKind kind, const char* table, const char* caption, int layerIndex,
                    int attached, const char* nameField, const char* nameCaption,
                    std::vector<RightField> fields) {
    const bool mining = isMining(kind);
    const QString cap = QString::fromUtf8(caption);
    RightTableInfo t{
        kind,
        QString::fromLatin1(table),
        cap,
        cap + QStringLiteral("项目"),
        cap + QStringLiteral("区"),
        layerIndex,
        attached,
        QStringLiteral("附表%1 %2基本情况表").arg(attached).arg(cap),
        QString::fromLatin1(nameField),
        QString::fromUtf8(nameCaption),
        isSetted(kind) ? QStringLiteral("ID_LICENCEID") : QStringLiteral("NA_SETTING_TYPE"),
        mining ? QStringLiteral("QT_DIGINGS_AREA") : QStringLiteral("QT_TOTAL_AREA"),
        mining ? QStringLiteral("QT_MAIN_MINE") : QStringLiteral("QT_PERAMBULATE_MINE"),
        mining,
        mining,
        kind != RightKind::PlannedExploration,
        std::move(fields)};
    return t;
}

const std::array<RightTableInfo, 4>& all() {
    // Entries are in RightKind order, 0 to 3, because rightTable casts the kind to the index. In
    // every entry the layer index equals the attached table number.
    static const std::array<RightTableInfo, 4> tables{
        make(RightKind::SettedMining, "DB_SETTED_MINING", "已设采矿权", 3, 3, "NA_MINE_NAME",
             "矿山名称", settedMiningFields()),
        make(RightKind::SettedExploration, "DB_SETTED_PERAMBULATE", "已设探矿权", 2, 2,
             "NA_ITEM_NAME", "项目名称", settedExplorationFields()),
        make(RightKind::PlannedMining, "DB_PLAN_MINING", "拟设采矿权", 5, 5, "NA_MINE_NAME",
             "矿区名称", planMiningFields()),
        make(RightKind::PlannedExploration, "DB_PLAN_PERAMBULATE", "拟设探矿权", 4, 4,
             "NA_ITEM_NAME", "区块名称", planExplorationFields()),
    };
    return tables;
}

} // namespace

// A linear, case-insensitive search. The pointer points into this object's fields and is valid as
// long as the object, so field(u"na_mine_name") finds NA_MINE_NAME in both mining tables.
const RightField* RightTableInfo::field(QStringView name) const {
    for (const RightField& x : fields)
        if (name.compare(x.name, Qt::CaseInsensitive) == 0)
            return &x;
    return nullptr;
}

// Existing mining gives six columns: QT_MAIN_MINE, NA_MINE_TYPE and the four reserve columns.
// Existing exploration gives five, and planned exploration gives only QT_PERAMBULATE_MINE.
QStringList RightTableInfo::mineralColumns() const {
    QStringList c{mineralField};
    if (mineralType)
        c << QStringLiteral("NA_MINE_TYPE");
    if (mineralReserves)
        c << QStringLiteral("NA_RESOURCE_RESERVES1") << QStringLiteral("NA_RESERVES_UNIT1")
          << QStringLiteral("NA_RESOURCE_RESERVES2") << QStringLiteral("NA_RESERVES_UNIT2");
    return c;
}

// The order matters: putBoundary pairs these names with the box values by index 0 to 3.
QStringList boxFields() {
    return {QStringLiteral("QT_LONGEAST_START"), QStringLiteral("QT_LONGEAST_END"),
            QStringLiteral("QT_LATNORTH_START"), QStringLiteral("QT_LATNORTH_END")};
}

const RightTableInfo& rightTable(RightKind kind) {
    return all()[static_cast<std::size_t>(kind)];
}

const std::array<const RightTableInfo*, 4>& rightTables() {
    // Built once from the same static array, so each pointer equals &rightTable(kind) for its
    // kind.
    static const std::array<const RightTableInfo*, 4> v{&all()[0], &all()[1], &all()[2], &all()[3]};
    return v;
}

const std::array<const RightTableInfo*, 4>& rightTablesByLayer() {
    // Exploration comes before mining in each group, which puts the layer indexes in ascending
    // order: 2, 3, 4, 5.
    static const std::array<const RightTableInfo*, 4> v{
        &rightTable(RightKind::SettedExploration), &rightTable(RightKind::SettedMining),
        &rightTable(RightKind::PlannedExploration), &rightTable(RightKind::PlannedMining)};
    return v;
}

// The comparison is exact and case-sensitive, so 'db_plan_mining' gives no kind.
std::optional<RightKind> rightKindOfTable(QStringView table) {
    for (const RightTableInfo& t : all())
        if (table == t.table)
            return t.kind;
    return std::nullopt;
}

} // namespace common
