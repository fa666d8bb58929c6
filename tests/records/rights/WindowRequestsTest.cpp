// What the four right windows ask the program for: the map on the shown
// right, the registration picker and import of the existing-right windows
// (after the link check), and the window-missing message when the program
// installed no windows.
#include "records/exploration/PlanPerambulateLogic.h"
#include "records/exploration/SettedLogic.h"
#include "records/mining/MiningWindowLogic.h"
#include "tests/support/RecordingWindows.h"
#include "tests/support/RightsFixture.h"

#include <memory>

using records::frame::RecordFrame;
using testsupport::kZoning;
using testsupport::RecordingWindows;

namespace {

struct Window {
    const char* what;
    const char* table;
    const char* nameField;
    std::function<std::unique_ptr<RecordFrame>()> open;
    int kind;         // kind number of the map request
    int registration; // -1: no registration commands
    const char* pickCaption;
    const char* linkMessage;
    // The existing-right windows: the command 调采矿权库/调探矿权库, and the
    // name box a picked right fills.
    std::function<void(RecordFrame&)> pick;
    std::function<QString(RecordFrame&)> shownName;
};

template <class W> std::unique_ptr<RecordFrame> make() {
    auto w = std::make_unique<W>();
    w->Form_Load();
    return w;
}

const std::vector<Window>& windows() {
    using records::exploration::Frm_PLAN_PERAMBULATELogic;
    using records::exploration::Frm_SETTED_PERAMBULATELogic;
    using records::mining::Frm_PLAN_MININGLogic;
    using records::mining::Frm_SETTED_MININGLogic;
    static const std::vector<Window> w{
        {"existing mining", "DB_SETTED_MINING", "NA_MINE_NAME", &make<Frm_SETTED_MININGLogic>, 0, 0,
         "调采矿权库", "请先连接采矿权登记数据库！（系统设置-采矿权数据库）",
         [](RecordFrame& f) { static_cast<Frm_SETTED_MININGLogic&>(f).Command3_Click(); },
         [](RecordFrame& f) { return static_cast<Frm_SETTED_MININGLogic&>(f).setted().p1DATA(0); }},
        {"existing exploration", "DB_SETTED_PERAMBULATE", "NA_ITEM_NAME",
         &make<Frm_SETTED_PERAMBULATELogic>, 1, 1, "调探矿权库",
         "请先连接探矿权登记数据库！（系统设置-探矿权数据库）",
         [](RecordFrame& f) { static_cast<Frm_SETTED_PERAMBULATELogic&>(f).Command3_Click(); },
         [](RecordFrame& f) { return static_cast<Frm_SETTED_PERAMBULATELogic&>(f).p1DATA(0); }},
        {"planned mining", "DB_PLAN_MINING", "NA_MINE_NAME", &make<Frm_PLAN_MININGLogic>, 2, -1, "",
         "", nullptr, nullptr},
        {"planned exploration", "DB_PLAN_PERAMBULATE", "NA_ITEM_NAME",
         &make<Frm_PLAN_PERAMBULATELogic>, 3, -1, "", "", nullptr, nullptr},
    };
    return w;
}

struct WindowRequests : testsupport::RightsDb {
    void addRight(const Window& w, const QString& key, int seq, const QString& name) {
        conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,%2) "
                                      "values (?,?,?,1,?)")
                           .arg(QString::fromLatin1(w.table), QString::fromLatin1(w.nameField)),
                       {key, kZoning, seq, name});
    }
};

// 图查询 asks for the map on the shown right of the window's kind; without
// the program's windows it says that the map is not built.
TEST_F(WindowRequests, MapOnTheShownRight) {
    for (const Window& w : windows()) {
        addRight(w, QStringLiteral("K1"), 1, QStringLiteral("甲"));
        auto f = w.open();
        {
            RecordingWindows windows;
            f->Tool1_ButtonClick(QStringLiteral("Map"));
            EXPECT_EQ(windows.requests, QStringList{QStringLiteral("map %1 K1").arg(w.kind)})
                << w.what;
        }
        script.clear();
        script.expect(QStringLiteral("“图查询”的窗口尚未建立。"));
        f->Tool1_ButtonClick(QStringLiteral("Map"));
        EXPECT_EQ(script.lastText(), QStringLiteral("“图查询”的窗口尚未建立。")) << w.what;
    }
}

// 导入 and 调采矿权库/调探矿权库 first need the registration database; then
// they ask for the import (the list is read again when it stored rights)
// and the picker, whose right fills the window's boxes.
TEST_F(WindowRequests, RegistrationRequestsOfTheExistingRightWindows) {
    for (const Window& w : windows()) {
        if (w.registration < 0)
            continue;
        addRight(w, QStringLiteral("K1"), 1, QStringLiteral("甲"));
        auto f = w.open();
        RecordingWindows windows;
        auto& link = common::App().Ext_Link[static_cast<size_t>(w.registration)];
        // No connection, or one the user has not allowed (still open after
        // the settings switched the link off): the link message, no window.
        for (const bool open : {false, true}) {
            link.Conn = open ? plan.conn() : nullptr;
            link.Allow = false;
            script.clear();
            script.expect(QString::fromUtf8(w.linkMessage));
            script.expect(QString::fromUtf8(w.linkMessage));
            f->Tool1_ButtonClick(QStringLiteral("ReadDisk"));
            w.pick(*f);
            EXPECT_TRUE(windows.requests.isEmpty()) << w.what;
            ASSERT_EQ(script.shown().size(), 2u) << w.what;
            for (const auto& shown : script.shown())
                EXPECT_EQ(shown.text, QString::fromUtf8(w.linkMessage)) << w.what;
        }

        link.Conn = plan.conn();
        link.Allow = true;
        f->Tool1_ButtonClick(QStringLiteral("ReadDisk"));
        addRight(w, QStringLiteral("K2"), 2, QStringLiteral("乙"));
        EXPECT_EQ(f->listEntries().size(), 2) << w.what; // nothing stored: not read again
        windows.importStored = true;
        f->Tool1_ButtonClick(QStringLiteral("ReadDisk"));
        EXPECT_EQ(f->listEntries().size(), 3) << w.what;

        windows.registered.values.insert(QString::fromLatin1(w.nameField),
                                         QStringLiteral("登记矿"));
        w.pick(*f);
        EXPECT_EQ(windows.requests, (QStringList{QStringLiteral("import %1").arg(w.registration),
                                                 QStringLiteral("import %1").arg(w.registration),
                                                 QStringLiteral("pick %1").arg(w.registration)}))
            << w.what;
        EXPECT_EQ(w.shownName(*f), QStringLiteral("登记矿")) << w.what;
        EXPECT_TRUE(f->saveActive()) << w.what;
        link.Conn = nullptr;
    }
}

// A registered right's scale unit or phase selects the last choice entry
// that holds it and leaves the choice alone when none does; the mining
// window keeps a boundary it shows and takes the registered one only into an
// empty grid.
TEST_F(WindowRequests, ARegisteredRightTakesChoicesByPartAndKeepsAShownBoundary) {
    using records::exploration::Frm_SETTED_PERAMBULATELogic;
    using records::mining::Frm_SETTED_MININGLogic;
    auto right = [](std::initializer_list<std::pair<const char*, const char*>> values) {
        common::RegisteredRight r;
        for (const auto& [k, v] : values)
            r.values.insert(QString::fromLatin1(k), QString::fromUtf8(v));
        return r;
    };

    Frm_SETTED_MININGLogic m;
    m.Form_Load();
    m.applyRegistered(right({{"QT_MAIN_MINE", "22001"}, {"NA_SCOPE_UNIT", "万吨/年"},
                             {"NA_AREA_COORDINATE", "1,4,X"}}));
    ASSERT_FALSE(m.setted().ChCBOItems().isEmpty());
    EXPECT_TRUE(m.setted().ChCBOText().contains(QStringLiteral("万吨/年")));
    EXPECT_EQ(m.setted().coords().text(), QStringLiteral("1,4,X"));
    const QString unit = m.setted().ChCBOText();
    m.applyRegistered(right({{"NA_SCOPE_UNIT", "无此单位"}, {"NA_AREA_COORDINATE", "1,4,Y"},
                             {"NA_MINE_NAME", "新名"}}));
    EXPECT_EQ(m.setted().ChCBOText(), unit);
    EXPECT_EQ(m.setted().coords().text(), QStringLiteral("1,4,X"));
    EXPECT_EQ(m.setted().p1DATA(0), QStringLiteral("新名"));

    Frm_SETTED_PERAMBULATELogic e;
    e.Form_Load();
    struct Case {
        const char* phase;
        const char* shown;
    } cases[] = {{"普查", "2、普查"}, {"勘探", "4、勘探（勘查区）"}, {"无此阶段", "4、勘探（勘查区）"}};
    for (const auto& c : cases) {
        e.applyRegistered(right({{"NA_PERAMBULATE_PHASE", c.phase}}));
        EXPECT_EQ(e.ChCBOText(), QString::fromUtf8(c.shown)) << c.phase;
    }
}

// Without the program's windows, a linked registration database still
// leads to the window-missing message under each command's caption.
TEST_F(WindowRequests, MissingRegistrationWindowsAreSaid) {
    for (const Window& w : windows()) {
        if (w.registration < 0)
            continue;
        auto f = w.open();
        auto& link = common::App().Ext_Link[static_cast<size_t>(w.registration)];
        link.Conn = plan.conn();
        link.Allow = true;
        script.clear();
        script.expect(QStringLiteral("“导入”的窗口尚未建立。"));
        f->Tool1_ButtonClick(QStringLiteral("ReadDisk"));
        EXPECT_EQ(script.lastText(), QStringLiteral("“导入”的窗口尚未建立。")) << w.what;
        script.expect(QStringLiteral("“%1”的窗口尚未建立。").arg(QString::fromUtf8(w.pickCaption)));
        w.pick(*f);
        EXPECT_EQ(script.lastText(),
                  QStringLiteral("“%1”的窗口尚未建立。").arg(QString::fromUtf8(w.pickCaption)))
            << w.what;
        link.Conn = nullptr;
    }
}

} // namespace

namespace {

// A window stores a right without any list entry selected (before its list
// was read, say): the store hands back key and sequence.
TEST_F(WindowRequests, StoreNeedsNoSelectedEntry) {
    using records::exploration::Frm_PLAN_PERAMBULATELogic;
    using records::exploration::Frm_SETTED_PERAMBULATELogic;
    using records::mining::Frm_PLAN_MININGLogic;
    using records::mining::Frm_SETTED_MININGLogic;
    Frm_SETTED_MININGLogic sm;
    Frm_SETTED_PERAMBULATELogic sp;
    Frm_PLAN_MININGLogic pm;
    Frm_PLAN_PERAMBULATELogic pp;
    sm.setted().setP1DATA(0, QStringLiteral("甲"));
    sp.setP1DATA(0, QStringLiteral("甲"));
    pm.plan().setP1DATA(0, QStringLiteral("甲"));
    pp.setP1DATA(0, QStringLiteral("甲"));
    const std::pair<RecordFrame*, std::function<int()>> windows[] = {
        {&sm, [&] { return sm.setted().shownSequence(); }},
        {&sp, [&] { return sp.shownSequence(); }},
        {&pm, [&] { return pm.plan().shownSequence(); }},
        {&pp, [&] { return pp.sequence(); }}};
    int i = 0;
    for (const auto& [w, seq] : windows) {
        const Window& t = ::windows()[static_cast<size_t>(i++)];
        conn().execute(QStringLiteral("insert into %1 (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO) "
                                      "values ('OLD',?,41,1)")
                           .arg(QString::fromLatin1(t.table)),
                       {testsupport::kOther});
        ASSERT_EQ(w->listIndex(), -1) << t.what;
        QString key;
        ASSERT_TRUE(w->SAVE_Data(key)) << t.what << script.lastText().toStdString();
        EXPECT_EQ(key.size(), 32) << t.what;
        EXPECT_EQ(seq(), 42) << t.what;
        EXPECT_EQ(rowText(QStringLiteral("select FAQ_UID, QT_SEQUENCE, ID_MINE_NO, %1 from %2 "
                                         "where ITEM_UID=?")
                              .arg(QString::fromLatin1(t.nameField), QString::fromLatin1(t.table)),
                          {key}),
                  kZoning + QStringLiteral("|42|1|甲"))
            << t.what;
    }
}

} // namespace
