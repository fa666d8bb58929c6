// The registration pickers' and import dialogs' logic over a registration
// database in memory: the rows they list, what the words find, what a
// picked row hands to the window, the collected list's rules and the boxes
// an import ends with.
#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "common/Runtime.h"
#include "pickers/RegisteredPickerLogic.h"
#include "pickers/RegistrationImportLogic.h"
#include "tests/pickers/FakeRegistration.h"
#include "tests/support/ScopedAppState.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

namespace {

using common::Pick_Row_Rec;
using common::Registration;
using pickers::RegSource;
using testsupport::FakeRow;

// Decodes each literal as UTF-8.
QString s(const char* t) {
    return QString::fromUtf8(t);
}

// A full mining row. The end of validity, the area 0.5, the scale and reserves units, the
// coordinates and the authority's code and name are the same in every row.
FakeRow miningRow(const char* key, const char* licence, const char* name, const char* holder,
                  const char* kind, const char* years, const char* scale, const char* from,
                  const char* mineral) {
    return {{s("CK_GUID"), s(key)},           {s("许可证号"), s(licence)},
            {s("矿山名称"), s(name)},         {s("申请人"), s(holder)},
            {s("项目类型"), s(kind)},         {s("设计年限"), s(years)},
            {s("设计规模"), s(scale)},        {s("规模单位"), s("万吨/年")},
            {s("有效期起"), s(from)},         {s("有效期止"), s("2030-06-30")},
            {s("矿区面积"), s("0.5")},        {s("开采主矿种"), s(mineral)},
            {s("储量单位"), s("万吨")},       {s("区域坐标"), s("1,4,…")},
            {s("发证机关编码"), s("130000")}, {s("发证机关名称"), s("河北省国土资源厅")}};
}

// An exploration row with an empty start of validity and an area of 12.345, which the lists round
// to 12.35. The licence, applicant, kind 30 and coordinates are shared by every row.
FakeRow explorationRow(const char* key, const char* name, const char* unit, const char* phase,
                       const char* mineral) {
    return {{s("申请序号"), s(key)},    {s("许可证号"), s("T13120080102001234")},
            {s("项目名称"), s(name)},   {s("申请人"), s("河北地勘局")},
            {s("勘查单位"), s(unit)},   {s("项目类型"), s("30")},
            {s("勘查阶段"), s(phase)},  {s("有效期起"), {}},
            {s("总面积"), s("12.345")}, {s("勘查矿种"), s(mineral)},
            {s("区域坐标"), s("1,4,…")}};
}

class RegistrationLogic : public ::testing::Test {
protected:
    void SetUp() override {
        common::App().Program_Dir = testsupport::programDir();
        ASSERT_TRUE(common::Load_Dict());
        ASSERT_TRUE(common::Load_ABIT());
        // G1 and G2 differ in kind (1030 and 1010), years, scale, start date and mineral. A2 has
        // no unit and phase 9, a code the dictionary lacks.
        reg.add(Registration::Mining, RegSource::Registered,
                miningRow("G1", "C1300002010011120001234", "迁安铁矿", "首钢矿业公司", "1030", "30",
                          "120", "2020-01-05", "22001"));
        reg.add(Registration::Mining, RegSource::Registered,
                miningRow("G2", "C1300002011011120005678", "张家口金矿", "紫金矿业", "1010", "12",
                          "30", "2019-03-01 00:00:00", "42200"));
        reg.add(Registration::Exploration, RegSource::Registered,
                explorationRow("A1", "承德铜矿普查", "河北省第四地质大队", "1", "11034"));
        reg.add(Registration::Exploration, RegSource::Registered,
                explorationRow("A2", "兴隆煤矿详查", "", "9", "11001"));
        reg.auth = {s("130000"), s("河北省国土资源厅")};
    }

    // Builds the same model stack a picker uses: rows from the registered source, the kind's
    // search, the chooser position and the words. It returns column 3, the name, of each row left.
    QStringList shownNames(Registration which, int position, const QString& words) {
        common::PickRowModel src(pickers::registeredColumns(which));
        src.setRows(pickers::loadRegisteredRows(reg, which, RegSource::Registered));
        common::PickFilterModel m(&src);
        m.setSearch(pickers::registeredSearch(which));
        m.setPosition(position);
        m.setBoxText(words);
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.record(r)[3];
        return out;
    }

    // Declared before reg, so it is built first and destroyed last.
    testsupport::ScopedAppState state;
    testsupport::FakeRegistration reg;
};

TEST(RegistrationTexts, DatesAndNumbers) {
    struct Text {
        const char* value;
        const char* pattern;
        const char* shown;
    } texts[] = {
        {"2020-01-05", "YYYY/MM/DD", "2020/01/05"},
        {"2019-03-01 00:00:00", "YYYY/MM/DD", "2019/03/01"},
        {"", "YYYY/MM/DD", ""},
        {"12.5", "#.00", "12.50"},
        {"0.5", "#.00", ".50"},
        {"0.5", "0.00", "0.50"},
        {"", "#.00", ""},
        {"约10", "0.00", "约10"},
    };
    for (const auto& t : texts) {
        const QString p = s(t.pattern);
        // Patterns starting with Y go to regDate and the rest to regNumber. 0.5 under #.00 loses
        // its leading zero (.50), under 0.00 it keeps it, and text that isn't a number, such as
        // 约10, passes through unchanged.
        const QString shown = p.startsWith(QLatin1Char('Y')) ? pickers::regDate(s(t.value))
                                                             : pickers::regNumber(s(t.value), p);
        EXPECT_EQ(shown, s(t.shown)) << t.value << " " << t.pattern;
    }
    // Dates off the plain database form read as the general parse reads them.
    for (const char* odd : {"2020-02-30", "2020-1-5", "2020-01-05T08:00:00", "2020-01-05 24:00:00",
                            "0000-01-01", "2020/01/05", "2020-01-05 08:30:00"})
        EXPECT_EQ(pickers::regDate(s(odd)), common::Format(QVariant(s(odd)), s("YYYY/MM/DD")))
            << odd;
}

TEST_F(RegistrationLogic, RowsCarryNamesInitialsKindsAndTheAuthority) {
    const auto mining =
        pickers::loadRegisteredRows(reg, Registration::Mining, RegSource::Registered);
    ASSERT_EQ(mining.size(), 2u);
    const common::Pick_Row_Rec& m = mining[0];
    EXPECT_EQ(m[0], s("30"));
    EXPECT_EQ(m[3], s("迁安铁矿"));
    EXPECT_EQ(m[4], s("qatk"));
    // Kind 1030 shows as 延续, the start date as 2020/01/05 and the area 0.5 as .50. Mineral 22001
    // shows as 铁矿 with initials tk, while column 32 keeps the code.
    EXPECT_EQ(m[7], s("延续"));
    EXPECT_EQ(m[9], s("sgkygs"));
    EXPECT_EQ(m[12], s("万吨/年"));
    EXPECT_EQ(m[13], s("2020/01/05"));
    EXPECT_EQ(m[15], s(".50"));
    EXPECT_EQ(m[16], s("铁矿"));
    EXPECT_EQ(m[17], s("tk"));
    EXPECT_EQ(m[30], s("130000"));
    EXPECT_EQ(m[32], s("22001"));
    EXPECT_EQ(reg.authorityReads, 0); // mining rows carry their own authority

    const auto expl =
        pickers::loadRegisteredRows(reg, Registration::Exploration, RegSource::Registered);
    ASSERT_EQ(expl.size(), 2u);
    // The authority is read once for both exploration rows, not once per row.
    EXPECT_EQ(reg.authorityReads, 1);
    EXPECT_EQ(expl[0][0], s("A1"));
    EXPECT_EQ(expl[0][11], s("hbsdsdzdd"));
    EXPECT_EQ(expl[0][12], s("普查"));
    EXPECT_EQ(expl[1][12], QString()); // a code the dictionary lacks
    EXPECT_EQ(expl[0][13], QString());
    // 12.345 rounds to 12.35.
    EXPECT_EQ(expl[0][15], s("12.35"));
    EXPECT_EQ(expl[0][16], s("石油天然气"));
    // The name comes from reg.auth, since exploration rows carry no authority of their own.
    EXPECT_EQ(expl[1][31], s("河北省国土资源厅"));
}

TEST_F(RegistrationLogic, EachChooserEntrySearchesItsOwnTexts) {
    struct Case {
        Registration which;
        int position;
        const char* words;
        QStringList names;
    } cases[] = {
        // 全部内容 also holds the service life and the design scale …
        {Registration::Mining, 0, "30", {s("迁安铁矿"), s("张家口金矿")}},
        {Registration::Mining, 0, "延续", {s("迁安铁矿")}},
        {Registration::Mining, 0, "zjky", {s("张家口金矿")}},
        // … but not the scale unit, the dates or the area.
        {Registration::Mining, 0, "万吨", {}},
        {Registration::Mining, 0, "2020", {}},
        {Registration::Mining, 1, "qa", {s("迁安铁矿")}},
        {Registration::Mining, 2, "c130000201101", {s("张家口金矿")}},
        {Registration::Mining, 2, "zjk", {}},
        {Registration::Mining, 3, "SGKY", {s("迁安铁矿")}},
        {Registration::Mining, 4, "金矿", {s("张家口金矿")}},
        {Registration::Mining, 4, "jk", {s("张家口金矿")}},
        {Registration::Exploration, 2, "A2", {s("兴隆煤矿详查")}},
        {Registration::Exploration, 5, "hbsd", {s("承德铜矿普查")}},
        {Registration::Exploration, 6, "syt", {s("承德铜矿普查")}},
        {Registration::Exploration, 0, "hbsd 延续", {s("承德铜矿普查")}},
    };
    // 30 matches both mines under 全部内容, G1 by its 30 years and G2 by its scale of 30. SGKY and
    // c130000201101 match despite their case. Under entry 2, zjk finds nothing because that entry
    // searches the licence. hbsd 延续 needs both words, so A2, which has no unit, drops out.
    for (const auto& c : cases)
        EXPECT_EQ(shownNames(c.which, c.position, s(c.words)), c.names)
            << c.words << " @" << c.position;
}

TEST_F(RegistrationLogic, APickedRowFillsTheBoxesOfItsPlanColumns) {
    auto rows = pickers::loadRegisteredRows(reg, Registration::Mining, RegSource::Registered);
    const auto mining = pickers::registeredRight(Registration::Mining, rows[0]);
    ASSERT_TRUE(mining);
    // Plan columns get the displayed forms: the area as .50 and both validity dates as YYYY/MM/DD.
    const QHash<QString, QString> want = {{s("NA_MINE_NAME"), s("迁安铁矿")},
                                          {s("QT_DIGINGS_AREA"), s(".50")},
                                          {s("ID_LICENCEID"), s("C1300002010011120001234")},
                                          {s("NA_APPLY_PERSON"), s("首钢矿业公司")},
                                          {s("DT_USEFULLIFE_START"), s("2020/01/05")},
                                          {s("DT_USEFULLIFE_END"), s("2030/06/30")},
                                          {s("NA_GOV_CODE"), s("130000")},
                                          {s("NA_GOV_NAME"), s("河北省国土资源厅")},
                                          {s("NA_AREA_COORDINATE"), s("1,4,…")},
                                          {s("QT_DESIGN_SCOPE"), s("120")},
                                          {s("QT_SERVICE_YEAR"), s("30")},
                                          {s("QT_MAIN_MINE"), s("22001")},
                                          {s("NA_RESERVES_UNIT1"), s("万吨")},
                                          {s("NA_SCOPE_UNIT"), s("万吨/年")}};
    EXPECT_EQ(mining->values, want);

    // No name: nothing is written. An empty phase leaves the window's choice
    // alone; an empty start of validity and authority empty their boxes.
    rows[0][3].clear();
    EXPECT_FALSE(pickers::registeredRight(Registration::Mining, rows[0]));
    reg.auth = {};
    auto expl = pickers::loadRegisteredRows(reg, Registration::Exploration, RegSource::Registered);
    const auto unknownPhase = pickers::registeredRight(Registration::Exploration, expl[1]);
    ASSERT_TRUE(unknownPhase);
    // A2's phase 9 has no dictionary name, so the phase key is left out rather than emptied. The
    // absent default shows that the start-date and authority keys are present but empty.
    EXPECT_FALSE(unknownPhase->values.contains(s("NA_PERAMBULATE_PHASE")));
    EXPECT_EQ(unknownPhase->values.value(s("DT_USEFULLIFE_START"), s("absent")), QString());
    EXPECT_EQ(unknownPhase->values.value(s("NA_GOV_CODE"), s("absent")), QString());
    EXPECT_EQ(unknownPhase->values.value(s("QT_PERAMBULATE_MINE")), s("11001"));
    const auto phase = pickers::registeredRight(Registration::Exploration, expl[0]);
    EXPECT_EQ(phase->values.value(s("NA_PERAMBULATE_PHASE")), s("普查"));
}

TEST_F(RegistrationLogic, CandidatesAreTheRowsWhoseBoxMeetsTheZoning) {
    reg.rows.clear();
    struct Box {
        const char* key;
        double w, e, s, n;
    } boxes[] = {
        {"inside", 115.2, 115.4, 39.2, 39.4}, {"covers", 114.0, 117.0, 38.0, 41.0},
        {"edge", 115.5, 116.0, 39.0, 39.5},   {"beside", 116.1, 117.0, 39.0, 39.5},
        {"below", 115.0, 115.5, 38.0, 38.9},
    };
    // The zoning is 115.0–115.5 east by 39.0–39.5 north. inside and covers overlap it, and edge
    // touches it at 115.5, which counts. beside starts at 116.1 and below ends at 38.9, so both
    // miss.
    for (const auto& b : boxes) {
        FakeRow r = miningRow(b.key, "L", b.key, "", "1010", "", "", "", "22001");
        r[s("东经起")] = QString::number(b.w);
        r[s("东经止")] = QString::number(b.e);
        r[s("北纬起")] = QString::number(b.s);
        r[s("北纬止")] = QString::number(b.n);
        reg.add(Registration::Mining, RegSource::Registered, r);
    }
    const auto rows = pickers::loadCandidates(reg, Registration::Mining, RegSource::Registered,
                                              {115.0, 115.5, 39.0, 39.5});
    QStringList keys;
    for (const auto& r : rows)
        keys << r[0];
    EXPECT_EQ(keys, (QStringList{s("inside"), s("covers"), s("edge")}));
    // Candidate rows show the area with a leading zero, 0.50, unlike the picker's .50.
    EXPECT_EQ(rows[0][15], s("0.50"));
    EXPECT_EQ(rows[0][16], s("铁矿"));
}

// Sets only the key (column 0) and the name (column 3), the two values the collected list checks.
common::Pick_Row_Rec candidate(const QString& key, const QString& name) {
    common::Pick_Row_Rec r;
    r[0] = key;
    r[3] = name;
    return r;
}

TEST(CollectedRows, DoubleClickByNameSelectByKeyAtMostEighty) {
    pickers::CollectedModel m(Registration::Mining);
    // Each row reads as its number followed by its key, from columns 0 and 6.
    auto numbers = [&m]() {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.index(r, 0).data().toString() + m.index(r, 6).data().toString();
        return out;
    };
    // A double click keeps the candidate's number and refuses a second row
    // of the same name even under another key.
    EXPECT_TRUE(m.addByDoubleClick(candidate(s("K5"), s("甲矿")), RegSource::Registered, 5));
    EXPECT_FALSE(m.addByDoubleClick(candidate(s("K6"), s("甲矿")), RegSource::Registered, 6));
    EXPECT_EQ(numbers(), (QStringList{s("5K5")}));
    // 选中 refuses a key already there, takes the same name under another
    // key and numbers the list 1, 2, ….
    EXPECT_EQ(m.addSelected({candidate(s("K5"), s("甲矿")), candidate(s("K6"), s("甲矿")),
                             candidate(s("K7"), s("乙矿"))},
                            RegSource::Registered),
              2);
    // K5 is refused as a key already there, K6 is taken though it has K5's name, and K7 is added.
    // That makes 2 rows added, and the list is renumbered 1 to 3, so K5's 5 becomes 1.
    EXPECT_EQ(numbers(), (QStringList{s("1K5"), s("2K6"), s("3K7")}));
    // The archived row under a collected registered key is another row.
    EXPECT_EQ(m.addSelected({candidate(s("K5"), s("甲矿"))}, RegSource::Archive), 1);
    EXPECT_EQ(m.picked().back(), (pickers::PickedKey{RegSource::Archive, s("K5")}));
    // Drops row 3, the archived K5, which leaves three rows.
    m.dropRows(3, 3);
    // Moving to the first place swaps the cells, the numbers stay.
    m.moveToFirst(2);
    EXPECT_EQ(numbers(), (QStringList{s("1K7"), s("2K6"), s("3K5")}));
    EXPECT_EQ(m.keys(), (QStringList{s("K7"), s("K6"), s("K5")}));
    // Drops rows 0 and 1 (K7 and K6); the remaining K5 is renumbered 1.
    m.dropRows(0, 1);
    EXPECT_EQ(numbers(), (QStringList{s("1K5")}));
    m.dropRows(0, 0);
    EXPECT_EQ(m.rowCount(), 0);

    std::vector<common::Pick_Row_Rec> many;
    for (int i = 0; i < 90; ++i)
        many.push_back(candidate(QString::number(i), QString::number(i)));
    // Of 90 rows only 80 fit. After that, both ways of adding are refused.
    EXPECT_EQ(m.addSelected(many, RegSource::Registered), 80);
    EXPECT_TRUE(m.isFull());
    EXPECT_FALSE(m.addByDoubleClick(candidate(s("new"), s("new")), RegSource::Registered, 1));
    EXPECT_EQ(m.addSelected({candidate(s("new2"), s("new2"))}, RegSource::Registered), 0);
    EXPECT_EQ(m.rowCount(), 80);
}

TEST(ImportMessages, DoneOrCancelled) {
    pickers::ImportOutcome done;
    done.refused = {s("甲矿,许可证号【C1】在已设采矿权项目中已存在，未导入...")};
    // Refused rights don't change the closing message; only a cancelled outcome gives a different
    // one.
    EXPECT_EQ(pickers::importMessage(done), s("导入完成..."));
    pickers::ImportOutcome cancelled;
    cancelled.cancelled = true;
    EXPECT_EQ(pickers::importMessage(cancelled), s("导入已取消，未导入任何项目。"));
}

} // namespace
