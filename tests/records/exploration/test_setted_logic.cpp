// The existing exploration-right window's logic without widgets: checks and
// their messages, the values a save stores (phase, dates, area, mineral
// code, sequence), the boundary kept when it cannot be read, the sequence
// handed to the mineral dialog, the authority from the licence and the
// minerals handed in by the registration picker.
#include "records/exploration/SettedLogic.h"

#include "test_setted_fixture.h"

using namespace records::exploration;
using namespace setted_test;
using platform::ui::Answer;
using L = Frm_SETTED_PERAMBULATELogic;

namespace {

struct SettedLogic : SettedDb {
    // A fresh window on the new-record entry with a project name.
    void startNew(L& w, const QString& name = QStringLiteral("甲勘查项目")) {
        // Only code 360700 gets an authority name here, and every other code gets an empty one.
        // The stub is set before Form_Load.
        w.authorityName = [](const QString& code) {
            return code == QLatin1String("360700") ? QStringLiteral("江西省赣州市") : QString();
        };
        w.Form_Load();
        // Moves onto the new-record entry, so the fields describe a right that has not been saved.
        w.selectEntry(w.newEntryPosition());
        w.setP1DATA(L::ItemName, name);
    }
    // Types values into the grid's cells as a user does: a key opens the
    // editor, Enter commits and moves on.
    void typeCells(L& w, const QStringList& values) {
        auto& g = w.grid();
        // Starts on the row after the last point, in column 1. Typed values are added after any
        // points already there; with no points, that is row 1.
        g.grid().setCurrent(g.Point_Rows + 1, 1);
        // This key only opens the editor. Its character is replaced by the text set next.
        g.Area_Flex_KeyPress('1');
        for (const QString& v : values) {
            g.setEditorText(v);
            // Key 13 is Enter: it commits the editor's text and opens the next cell.
            g.EDIT_CONTROL_KEY(13, 0);
        }
        // Key 27 is Escape: it closes the editor left open after the last value without committing
        // its empty text.
        g.EDIT_CONTROL_KEY(27, 0);
    }
    QString save(L& w) {
        w.Tool1_ButtonClick(QStringLiteral("SAVE"));
        // Returns the key after the click, which stays empty when the save is refused.
        return w.Rec_UID();
    }
};

} // namespace

TEST_F(SettedLogic, ChecksInTheirOrder) {
    struct Case {
        const char* licence;
        const char* from;
        const char* to;
        const char* area;
        const char* message; // "" passes
        int focus;
    } cases[] = {
        {"", "", "", "", "", -1},
        {"T36120080402005", "", "", "", "许可证号位数错误！", L::Licence}, // 15
        {"123456789012", "", "", "", "许可证号位数错误！", L::Licence},    // 12
        {"12345678901234", "", "", "", "许可证号位数错误！", L::Licence},  // 14
        {"12345678901234567", "", "", "", "许可证号位数错误！", L::Licence},
        {"3600001234567", "", "", "", "", -1},                               // 13
        {"T3612008040200501", "", "", "", "许可证号位数错误！", L::Licence}, // 17
        {"T36120080402005012", "2010-13-01", "", "", "有效期起填写错误！", L::ValidFrom},
        {"", "2010-12-01", "2011-02-30", "", "有效期止填写错误！", L::ValidTo},
        {"", "2010-13-01", "2011-02-30", "", "有效期起填写错误！", L::ValidFrom},
        {"", "2010-12-01", "2012-12-01", "12.5平方公里", "区域面积非数值型数据！", L::Area},
        {"", "", "", "12.5", "", -1},
    };
    // Each case starts from a fresh window so that an earlier case's fields and focus don't carry
    // over. Licences of 13 and 18 characters pass; lengths of 12, 14, 15 and 17 are refused.
    for (const auto& c : cases) {
        L w;
        startNew(w);
        w.setP1DATA(L::Licence, QString::fromUtf8(c.licence));
        w.setP1DATA(L::ValidFrom, QString::fromUtf8(c.from));
        w.setP1DATA(L::ValidTo, QString::fromUtf8(c.to));
        w.setP1DATA(L::Area, QString::fromUtf8(c.area));
        // Clearing each time keeps lastText from reporting an earlier case's message.
        script.clear();
        const QString expected = QString::fromUtf8(c.message);
        if (!expected.isEmpty())
            script.expect(expected);
        // When several fields are wrong, only the first failure in licence, from, to, area order
        // is reported. With both dates wrong, the from date's message comes.
        const bool ok = w.Check01();
        EXPECT_EQ(ok, expected.isEmpty()) << c.licence << " " << c.from << " " << c.to;
        EXPECT_EQ(script.lastText(), expected) << c.licence;
        // The focus is -1 when every check passes. Otherwise it is the index of the box whose
        // value was refused.
        EXPECT_EQ(w.focusBox, c.focus) << c.licence;
    }
}

TEST_F(SettedLogic, StoredValuesOfANewRight) {
    struct Case {
        const char* phase;
        const char* area;
        const char* codes;
        const char* stored; // phase|area|mineral
    } cases[] = {
        {"", "", "", "<null>|<null>|0"},
        {"4、勘探（勘查区）", "12.5", "32014", "勘探（勘查区）|12.5|32014"},
        {"2、普查", "0.123", "32014、32015", "普查|0.123|32014"},
        // A phase typed without the numbering keeps its text.
        {"详查", "3", "", "详查|3|0"},
        {" 预查 ", "", "", "预查|<null>|0"},
    };
    // A phase is stored without its numbering and with its spaces trimmed, so "2、普查" becomes "普查".
    // An empty phase or area is stored as null and a right with no minerals as code 0. With two
    // codes, "32014、32015", the main row keeps the first.
    for (const auto& c : cases) {
        L w;
        startNew(w);
        w.setChCBOText(QString::fromUtf8(c.phase));
        w.setP1DATA(L::Area, QString::fromUtf8(c.area));
        // Minerals are handed in only when the case gives codes. The name passed is the same for
        // every case.
        if (*c.codes)
            w.takeRegisteredMinerals(QStringLiteral("钨矿"), QString::fromUtf8(c.codes));
        const QString key = save(w);
        ASSERT_EQ(key.size(), 32) << script.lastText().toStdString();
        EXPECT_EQ(
            row(QStringLiteral("NA_PERAMBULATE_PHASE,QT_TOTAL_AREA,QT_PERAMBULATE_MINE"), key),
            QString::fromUtf8(c.stored))
            << c.phase;
    }
}

TEST_F(SettedLogic, SequenceOfTheWholeTableAndKeptOnLaterSaves) {
    // The other right is in another zoning, with sequence 41.
    addRight(QStringLiteral("OTHER"), 41, QStringLiteral("他区项目"), kOther);
    L w;
    startNew(w);
    const QString key = save(w);
    // The new right gets 42: one more than the highest sequence in the whole table, whatever the
    // zoning.
    EXPECT_EQ(row(QStringLiteral("QT_SEQUENCE,FAQ_UID,ID_MINE_NO"), key),
              QStringLiteral("42|") + kZoning + QStringLiteral("|1"));
    EXPECT_EQ(w.shownSequence(), 42);
    w.setP1DATA(L::MapNo, QStringLiteral("J50E001"));
    save(w);
    // A later save keeps the sequence given at the first save.
    EXPECT_EQ(row(QStringLiteral("QT_SEQUENCE,NA_MAP_NO"), key), QStringLiteral("42|J50E001"));
    // Two rows, the other right and this one, so the second save updated the row it saved first.
    EXPECT_EQ(count(), 2);
}

TEST_F(SettedLogic, AnEmptiedDateClearsTheStoredDate) {
    addRight(QStringLiteral("R1"), 1, QStringLiteral("甲"));
    L w;
    w.Form_Load();
    ASSERT_EQ(w.Rec_UID(), QStringLiteral("R1"));
    EXPECT_FALSE(w.p1DATA(L::ValidFrom).isEmpty());
    w.setP1DATA(L::ValidFrom, QString());
    w.setP1DATA(L::ValidTo, QStringLiteral("2015-06-30"));
    save(w);
    // An emptied date passes the check without a box.
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    EXPECT_EQ(row(QStringLiteral("DT_USEFULLIFE_START is null, DT_USEFULLIFE_END is not null"),
                  QStringLiteral("R1")),
              QStringLiteral("1|1"));
}

TEST_F(SettedLogic, PhaseShownFromItsStoredText) {
    struct Case {
        const char* stored;
        const char* shown;
    } cases[] = {{"勘探", "4、勘探（勘查区）"},
                 {"详查", "3、详查"},
                 {"查", "4、勘探（勘查区）"},
                 {"其他阶段", "其他阶段"},
                 {"", ""}};
    // "勘探" and the single character "查" both show as "4、勘探（勘查区）". A text matching no listed phase
    // is shown as stored, and an empty one stays empty.
    for (const auto& c : cases)
        EXPECT_EQ(L::shownPhase(QString::fromUtf8(c.stored)), QString::fromUtf8(c.shown))
            << c.stored;
    // A phase alone counts as an edit: leaving asks about it.
    addRight(QStringLiteral("R1"), 1, QStringLiteral("甲"), kZoning, {}, QStringLiteral("普查"));
    addRight(QStringLiteral("R2"), 2, QStringLiteral("乙"));
    L w;
    w.Form_Load();
    EXPECT_EQ(w.ChCBOText(), QStringLiteral("2、普查"));
    w.setChCBOText(QStringLiteral("3、详查"));
    // The queued Yes answers the question that moving to another right asks.
    script.queue(Answer::Yes);
    // Leaving R1 with only its phase changed asks whether to save. Yes stores the phase without
    // its numbering.
    w.selectEntry(1);
    EXPECT_EQ(script.lastText(), QStringLiteral("此次修改需保存吗?"));
    EXPECT_EQ(row(QStringLiteral("NA_PERAMBULATE_PHASE"), QStringLiteral("R1")),
              QStringLiteral("详查"));
}

TEST_F(SettedLogic, ShownAreaAndBounds) {
    struct Case {
        const char* area; // stored, "" for Null
        const char* shown;
    } cases[] = {{"12", "12.0"}, {"0.12345", "0.123"}, {"", ""}};
    // Keys R1, R2 and R3 get sequences 1, 2 and 3 and the three areas in order.
    int seq = 0;
    for (const auto& c : cases) {
        const QString key = QStringLiteral("R%1").arg(++seq);
        addRight(key, seq, QStringLiteral("甲"));
        conn().execute(
            QStringLiteral("update DB_SETTED_PERAMBULATE set QT_TOTAL_AREA=? where "
                           "ITEM_UID=?"),
            {*c.area ? QVariant(QString::fromUtf8(c.area).toDouble()) : QVariant(), key});
    }
    conn().execute(QStringLiteral("update DB_SETTED_PERAMBULATE set QT_LONGEAST_START=114.5, "
                                  "QT_LATNORTH_END=25.75 where ITEM_UID='R1'"));
    L w;
    w.Form_Load();
    for (int i = 0; i < 3; ++i) {
        w.selectEntry(i);
        // Stored 12 shows as "12.0", 0.12345 as "0.123", and a null area as empty.
        EXPECT_EQ(w.p1DATA(L::Area), QString::fromUtf8(cases[i].shown)) << i;
    }
    w.selectEntry(0);
    // 114.5 shows as 114°30′00″, and a bound left null shows as zero degrees.
    EXPECT_EQ(w.p1DATA(L::EastFrom), QStringLiteral("114°30′00″"));
    EXPECT_EQ(w.p1DATA(L::EastTo), QStringLiteral("0°00′00″"));
    // Showing a right also sets the app's current range: West from QT_LONGEAST_START, North from
    // QT_LATNORTH_END, and East left at 0.
    EXPECT_EQ(common::App().Cur_Range.West, 114.5);
    EXPECT_EQ(common::App().Cur_Range.North, 25.75);
    EXPECT_EQ(common::App().Cur_Range.East, 0.0);
    // Panel 3 shows the entry's position out of the rights listed: the first of three.
    EXPECT_EQ(w.statusPanel(3), QStringLiteral("1/3"));
}

TEST_F(SettedLogic, AuthorityFromTheLicenceNumber) {
    struct Case {
        const char* licence;
        const char* code;
    } cases[] = {{"3600001234567", "360000"}, {"T36120080402005012", "360000"},
                 {"0100001234567", "100000"}, {"X01120080402005012", "100000"},
                 {"360000123456", ""},        {"", ""}};
    for (const auto& c : cases) {
        L w;
        startNew(w);
        w.setP1DATA(L::Licence, QString::fromUtf8(c.licence));
        // A value preset in the box shows whether the double click changed it. For the
        // 12-character and empty licences it stays "999".
        w.setP1DATA(L::GovCode, QStringLiteral("999"));
        w.p1DATA_DblClick(L::GovCode);
        EXPECT_EQ(w.p1DATA(L::GovCode), *c.code ? QString::fromUtf8(c.code) : QStringLiteral("999"))
            << c.licence;
    }
    L w;
    startNew(w);
    w.setP1DATA(L::GovCode, QStringLiteral("360700"));
    // The name follows the code as it is set, through the stub from startNew. A five-digit code
    // finds no name.
    EXPECT_EQ(w.p1DATA(L::GovName), QStringLiteral("江西省赣州市"));
    w.setP1DATA(L::GovCode, QStringLiteral("36070"));
    EXPECT_EQ(w.p1DATA(L::GovName), QString());
}

TEST_F(SettedLogic, MineralButton) {
    L w;
    startNew(w, QString());
    int opened = 0;
    SettedMineralRequest seen;
    // Counts the openings and keeps the last request. It hands back two names and their codes.
    w.onMineralDialog = [&](const SettedMineralRequest& r) {
        ++opened;
        seen = r;
        return records::minerals::MineralHandBack{true, QStringLiteral("钨矿、锡矿"),
                                                  QStringLiteral("32014、32015")};
    };
    script.expect(QStringLiteral("请先输入项目名称并保存！"));
    // The project has no name yet, so the dialog does not open.
    w.CommandCL_Click(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("请先输入项目名称并保存！"));
    EXPECT_EQ(opened, 0);
    // A pending edit that fails the check opens nothing.
    w.setP1DATA(L::ItemName, QStringLiteral("甲"));
    w.setP1DATA(L::Licence, QStringLiteral("123"));
    script.expect(QStringLiteral("许可证号位数错误！"));
    w.CommandCL_Click(0);
    EXPECT_EQ(script.lastText(), QStringLiteral("许可证号位数错误！"));
    EXPECT_EQ(opened, 0);
    // The refused check also left nothing saved.
    EXPECT_EQ(count(), 0);
    // A new right is saved first, so the dialog works on its key.
    w.setP1DATA(L::Licence, QString());
    w.CommandCL_Click(0);
    ASSERT_EQ(opened, 1);
    // The dialog is given the key of the right saved just before it opened.
    EXPECT_EQ(seen.input.itemUid, w.Rec_UID());
    EXPECT_EQ(count(QStringLiteral("ITEM_UID=?"), {w.Rec_UID()}), 1);
    EXPECT_EQ(w.ChTXT(0), QStringLiteral("钨矿、锡矿"));
    // After the hand-back the names are shown and nothing is left pending.
    EXPECT_FALSE(w.modified());
}

TEST_F(SettedLogic, MineralRowsTakeTheirOwnRightsSequence) {
    addRight(QStringLiteral("R1"), 7, QStringLiteral("甲"));
    L w;
    w.Form_Load();
    ASSERT_EQ(w.shownSequence(), 7);
    // Another window shows its own right meanwhile.
    common::App().Cur_Seq = 99;
    int seq = -1;
    w.onMineralDialog = [&](const SettedMineralRequest& r) {
        seq = r.input.seq;
        return records::minerals::MineralHandBack{};
    };
    w.CommandCL_Click(0);
    // The request carries the shown right's sequence, 7, not the app-wide 99.
    EXPECT_EQ(seq, 7);
}

TEST_F(SettedLogic, PickedMineralsBecomeTheRightsRows) {
    addRight(QStringLiteral("R1"), 3, QStringLiteral("甲"));
    // R1 already has mineral rows 2 (code 32015, reserves 88) and 3 (code 32006, reserves 5).
    conn().execute(
        QStringLiteral("insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,QT_SEQUENCE,ID_MINE_NO,"
                       "QT_PERAMBULATE_MINE,NA_RESOURCE_RESERVES1,NA_RESERVES_UNIT1) values "
                       "('R1',?,3,2,32015,88,'吨'),('R1',?,3,3,32006,5,'吨')"),
        {kZoning, kZoning});
    L w;
    w.Form_Load();
    // The three picked codes become rows 1 to 3 in the order given.
    w.takeRegisteredMinerals(QStringLiteral("钨矿、锡矿、铜矿"),
                             QStringLiteral("32014、32015、31100"));
    save(w);
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    platform::db::Recordset rs;
    rs.open(QStringLiteral("select ID_MINE_NO,QT_PERAMBULATE_MINE,QT_SEQUENCE,FAQ_UID,"
                           "NA_RESOURCE_RESERVES1 from DB_SETTED_PERAMBULATE where ITEM_UID='R1' "
                           "order by ID_MINE_NO"),
            conn(), platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly);
    QStringList rows;
    for (; !rs.eof(); rs.moveNext()) {
        QStringList r;
        for (int i = 0; i < rs.fieldCount(); ++i)
            r << common::Get_FieldStr(rs.field(i));
        // The zoning is replaced with "z" when it matches, and with "?" otherwise, to keep the
        // expected text short.
        r[3] = r[3] == kZoning ? QStringLiteral("z") : QStringLiteral("?");
        rows << r.join(QLatin1Char(':'));
    }
    // Row 2 still holds 32015 with its 88. Row 3 now holds 31100 with no reserves in place of
    // 32006, and every row keeps sequence 3 and the zoning.
    EXPECT_EQ(rows.join(QLatin1Char(' ')),
              QStringLiteral("1:32014:3:z: 2:32015:3:z:88 3:31100:3:z:"));
}

TEST_F(SettedLogic, AnUnreadableBoundaryIsKept) {
    const QString broken = QStringLiteral("1,2,116.1,39.1,116.2,39.1,0,0,0,");
    addRight(QStringLiteral("R1"), 1, QStringLiteral("甲"), kZoning, broken);
    L w;
    // Only the opening of the message is given here; lastText returns the whole text shown.
    script.expect(QStringLiteral("该项目存储的区域坐标无法读出"));
    w.Form_Load();
    EXPECT_EQ(script.lastText(), QStringLiteral("该项目存储的区域坐标无法读出，图中不能显示；"
                                                "未输入新坐标前，保存时保留原坐标。"));
    // Nothing could be read, so the grid has no points.
    EXPECT_EQ(w.grid().Point_Rows, 0);
    w.setP1DATA(L::MapNo, QStringLiteral("J1"));
    // The saved right is shown again with the same boundary: no second box.
    save(w);
    // The save stored the map number and left the stored boundary text as it was.
    EXPECT_EQ(row(QStringLiteral("NA_AREA_COORDINATE,NA_MAP_NO"), QStringLiteral("R1")),
              broken + QStringLiteral("|J1"));
    // A boundary the user enters replaces it.
    typeCells(w, {QStringLiteral("116.1"), QStringLiteral("39.1"), QStringLiteral("116.3"),
                  QStringLiteral("39.2"), QStringLiteral("116.2"), QStringLiteral("39.0")});
    // Cleared so that the next check sees only boxes from the second save.
    script.clear();
    save(w);
    EXPECT_TRUE(script.shown().empty()) << script.lastText().toStdString();
    EXPECT_EQ(row(QStringLiteral("NA_AREA_COORDINATE"), QStringLiteral("R1")),
              QStringLiteral("1,3,116.1000,39.1000,116.3000,39.2000,116.2000,39.0000,0,0,0,"));
}

// The box about an unreadable boundary comes once each time a right is
// shown, not again when the right is shown afresh after its own save.
TEST_F(SettedLogic, AnUnreadableBoundaryIsToldOncePerShowing) {
    const QString broken = QStringLiteral("1,2,116.1,39.1,116.2,39.1,0,0,0,");
    addRight(QStringLiteral("R1"), 1, QStringLiteral("甲"), kZoning, broken);
    addRight(QStringLiteral("R2"), 2, QStringLiteral("乙"), kZoning, broken);
    L w;
    script.expect(QStringLiteral("该项目存储的区域坐标无法读出"));
    w.Form_Load();
    w.setP1DATA(L::MapNo, QStringLiteral("J1"));
    // The right is shown afresh after its save, and no second box is expected here.
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_FALSE(w.saveActive());
    // Saved on the way to another right: that right's box comes.
    w.setP1DATA(L::MapNo, QStringLiteral("J2"));
    // Moving away with J2 pending asks to save, and the Yes answer saves it. Then R2's unreadable
    // boundary is reported.
    script.expect(QStringLiteral("此次修改需保存吗?"), Answer::Yes);
    script.expect(QStringLiteral("该项目存储的区域坐标无法读出"));
    w.selectEntry(1);
    EXPECT_EQ(w.Rec_UID(), QStringLiteral("R2"));
    // Back on the first right: shown anew, told anew.
    script.expect(QStringLiteral("该项目存储的区域坐标无法读出"));
    w.selectEntry(0);
    // Checks that every expected box came.
    script.verify();
    // Both saves kept R1's stored boundary. The map number is J2, from the save made on the way to
    // R2.
    EXPECT_EQ(row(QStringLiteral("NA_AREA_COORDINATE,NA_MAP_NO"), QStringLiteral("R1")),
              broken + QStringLiteral("|J2"));
}

TEST_F(SettedLogic, BoundaryTypedInTheGrid) {
    L w;
    startNew(w);
    // Along a parallel: the next corner's longitude comes filled.
    typeCells(w, {QStringLiteral("116.1"), QStringLiteral("39.1"), QStringLiteral("116.3"),
                  QStringLiteral("39.1")});
    // The second point repeats the first point's latitude, so the third point's longitude comes
    // filled.
    EXPECT_EQ(w.grid().grid().text(3, 1), QStringLiteral("116.3000"));
    // The filled corner already counts as a third point row.
    EXPECT_EQ(w.grid().Point_Rows, 3);
    // The filled corner alone is half a point: refused, the cell shown.
    script.expect(QStringLiteral("区域坐标第3行数据不完整，请补全或删除该行！"));
    w.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_EQ(script.lastText(), QStringLiteral("区域坐标第3行数据不完整，请补全或删除该行！"));
    // The focus -2 marks the grid rather than a field box. The cursor is put on row 3's empty
    // latitude cell.
    EXPECT_EQ(w.focusBox, -2);
    EXPECT_EQ(w.grid().grid().row(), 3);
    EXPECT_EQ(w.grid().grid().col(), 2);
    EXPECT_EQ(count(), 0);
    w.grid().grid().setCurrent(3, 2);
    w.grid().Area_Flex_KeyPress('3');
    w.grid().setEditorText(QStringLiteral("39.2"));
    w.grid().EDIT_CONTROL_KEY(27, 0);
    // Esc dropped the text; typed and committed, it stays.
    EXPECT_EQ(w.grid().grid().text(3, 2), QString());
    w.grid().grid().setCurrent(3, 2);
    w.grid().Area_Flex_KeyPress('3');
    w.grid().setEditorText(QStringLiteral("39.2"));
    // Committing with key 40 keeps the text, unlike the Escape just above.
    w.grid().EDIT_CONTROL_KEY(40, 0);
    EXPECT_TRUE(w.modified());
    const QString key = save(w);
    // The stored bounds are compared rounded to four decimals.
    EXPECT_EQ(row(QStringLiteral("NA_AREA_COORDINATE,round(QT_LONGEAST_START,4),"
                                 "round(QT_LATNORTH_END,4)"),
                  key),
              QStringLiteral("1,3,116.1000,39.1000,116.3000,39.1000,116.3000,39.2000,0,0,0,|"
                             "116.1667|39.3333"));
    // A ring of two points would come back empty: refused.
    L two;
    startNew(two);
    typeCells(two, {QStringLiteral("116.1"), QStringLiteral("39.1"), QStringLiteral("116.3"),
                    QStringLiteral("39.2")});
    script.expect(QStringLiteral("区域坐标中每个区域至少应有三个拐点！"));
    two.Tool1_ButtonClick(QStringLiteral("SAVE"));
    EXPECT_EQ(script.lastText(), QStringLiteral("区域坐标中每个区域至少应有三个拐点！"));
    // The refused save leaves the new right without a key.
    EXPECT_TRUE(two.Rec_UID().isEmpty());
}

TEST_F(SettedLogic, AnotherOuterRingStaysAnOuterRing) {
    L w;
    startNew(w);
    // The "0","0" pair between the two sets of three points starts a second ring.
    typeCells(w, {QStringLiteral("116.1"), QStringLiteral("39.1"), QStringLiteral("116.3"),
                  QStringLiteral("39.2"), QStringLiteral("116.2"), QStringLiteral("39.0"),
                  QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("117.1"),
                  QStringLiteral("38.1"), QStringLiteral("117.3"), QStringLiteral("38.2"),
                  QStringLiteral("117.2"), QStringLiteral("38.0")});
    const QString text = w.boundaryText();
    // The text begins "2,3," and ends with the second ring's last point.
    EXPECT_TRUE(text.startsWith(QStringLiteral("2,3,"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("117.2000,38.0000,0,0,0,"))) << text.toStdString();
}

TEST_F(SettedLogic, DeleteTakesEveryRowOfTheRight) {
    addRight(QStringLiteral("R1"), 1, QStringLiteral("甲"));
    addRight(QStringLiteral("R2"), 2, QStringLiteral("乙"));
    // R1 also has a mineral row 2, which the delete must remove as well.
    conn().execute(QStringLiteral("insert into DB_SETTED_PERAMBULATE (ITEM_UID,FAQ_UID,"
                                  "QT_SEQUENCE,ID_MINE_NO,QT_PERAMBULATE_MINE) values "
                                  "('R1',?,1,2,32015)"),
                   {kZoning});
    L w;
    w.Form_Load();
    script.queue(Answer::Yes);
    w.Tool1_ButtonClick(QStringLiteral("Delete"));
    // The confirmation names the right being deleted.
    EXPECT_EQ(script.lastText(), QStringLiteral("确实要删除\r\n    甲   ?"));
    EXPECT_EQ(count(QStringLiteral("ITEM_UID='R1'")), 0);
    // After the delete the window shows R2, now the only entry: "1/1".
    EXPECT_EQ(w.Rec_UID(), QStringLiteral("R2"));
    EXPECT_EQ(w.statusPanel(3), QStringLiteral("1/1"));
}

TEST_F(SettedLogic, RegistrationCommandsWithoutTheLink) {
    L w;
    w.Form_Load();
    script.expect(QStringLiteral("请先连接探矿权登记数据库！"));
    // Without the registration database link, this button and the ReadDisk tool button both show
    // the same message.
    w.Command3_Click();
    EXPECT_EQ(script.lastText(),
              QStringLiteral("请先连接探矿权登记数据库！（系统设置-探矿权数据库）"));
    script.clear();
    script.expect(QStringLiteral("请先连接探矿权登记数据库！"));
    w.Tool1_ButtonClick(QStringLiteral("ReadDisk"));
    EXPECT_EQ(script.lastText(),
              QStringLiteral("请先连接探矿权登记数据库！（系统设置-探矿权数据库）"));
}
