#include "records/areas/Big_AreaLogic.h"

#include "common/AppState.h"
#include "common/CoordText.h"
#include "common/Coordinates.h"
#include "common/Runtime.h"
#include "platform/ui/MessageBox.h"
#include "records/areas/Services.h"
#include "records/areas/coords/AreaCoordText.h"

namespace records::areas {

using platform::ui::Icon;

QString Big_AreaLogic::kindText(int dicKind) {
    switch (dicKind) {
    case 2:
        return QStringLiteral("对国民经济具有重要价值的矿区");
    case 4:
        return QStringLiteral("省级重点矿区（勘查区）");
    case 5:
        return QStringLiteral("一般矿区（勘查区）");
    default:
        return {};
    }
}

int Big_AreaLogic::kindPosition(int dicKind) {
    switch (dicKind) {
    case 2:
        return 1;
    case 4:
        return 3;
    case 5:
        return 4;
    default:
        return -1;
    }
}

Big_AreaLogic::Big_AreaLogic() {
    AreaGridHooks h;
    h.changed = [this]() { markEdited(); };
    h.dblClickAllowed = [this]() { return gridEditable; };
    m_grid.setHooks(std::move(h));
}

void Big_AreaLogic::setP1DATA(int i, const QString& text) {
    if (i < 0 || i >= kBoxes || m_p1[static_cast<size_t>(i)] == text)
        return;
    m_p1[static_cast<size_t>(i)] = text;
    p1DATA_Change(i);
}

void Big_AreaLogic::p1DATA_Change(int) {
    markEdited();
}

void Big_AreaLogic::ChCBO_Click() {
    gridEditable = true;
    Set_ToolHot(true);
}

void Big_AreaLogic::CheckNote_Click(bool checked) {
    CheckNote = checked;
    common::App().Show_PointNo = checked;
    if (onSketch)
        onSketch();
    changed();
}

void Big_AreaLogic::showKind() {
    const int kind = common::App().DIC_Kind;
    if (kindPosition(kind) < 0)
        return;
    caption = kindText(kind);
    m_chCbo = kindPosition(kind);
    ChCBO_Click();
}

void Big_AreaLogic::Init_para() {
    m_grid.Init_para(Point_Text);
    changed();
}

QString Big_AreaLogic::Put_XY_Area() const {
    return records::areas::Put_XY_Area(m_grid.grid());
}

QString Big_AreaLogic::Get_XY_Area(QString& text) {
    return records::areas::Get_XY_Area(text);
}

void Big_AreaLogic::Form_Load() {
    setStatusPanel(1, windowName());
    caption = QStringLiteral("大区基本信息");
    showKind();
    Point_Text.clear();
    Init_para();
    CheckNote = common::App().Show_PointNo;
    openRecords();
}

void Big_AreaLogic::Form_Unloaded() {
    common::App().DIC_Kind = 0;
}

bool Big_AreaLogic::Check01() {
    bool ok = true;
    auto refuse = [&](const QString& text) {
        platform::ui::msgBox(text, Icon::Warning, QStringLiteral("错误"));
        ok = false;
    };
    if (separatorRows(m_grid.grid()) > 1) {
        refuse(QStringLiteral("请检查区域坐标是否存在分离区或其他异常！"));
        return false;
    }
    // Values the row would otherwise drop without a word.
    if (!p1DATA(6).isEmpty() && !common::IsDate(p1DATA(6)))
        refuse(QStringLiteral("设立时间非日期型数据！"));
    if (!p1DATA(1).trimmed().isEmpty() && !common::IsNumeric(p1DATA(1)))
        refuse(QStringLiteral("区域面积非数值型数据！"));
    if (ok && readsBackEmpty(Put_XY_Area()))
        refuse(QStringLiteral("区域坐标中每个区域至少应有三个拐点！"));
    return ok;
}

void Big_AreaLogic::Clear_Text() {
    for (int i = 0; i < kBoxes; ++i)
        setP1DATA(i, QString());
    showKind();
    Point_Text.clear();
    Init_para();
    m_modified = false;
    Set_ToolHot(false);
}

bool Big_AreaLogic::Put_Rec(platform::db::Recordset& rs) {
    bool ok = true;
    auto trap = [&](auto&& f) {
        try {
            f();
        } catch (const platform::db::DbError& e) {
            platform::ui::msgBox(errorCodeText(QStringLiteral("存记录时出错！存在非法数据。代码: "),
                                               e.number(), e.description()),
                                 Icon::None, defaultBoxTitle());
            ok = false;
        }
    };
    trap([&]() { rs.field(QStringLiteral("NA_AREA_NAME")).setValue(p1DATA(0)); });
    trap([&]() { Set_FieldNum(rs.field(QStringLiteral("QT_TOTAL_AREA")), p1DATA(1)); });
    trap([&]() {
        rs.field(QStringLiteral("NA_AREA_TYPE"))
            .setValue(m_chCbo >= 0 ? QVariant(kindText(common::App().DIC_Kind)) : QVariant());
    });
    trap([&]() {
        // An emptied date clears the stored one.
        const auto d = common::CDate(QStringView(p1DATA(6)));
        rs.field(QStringLiteral("DT_SETTED_DATE"))
            .setValue(p1DATA(6).isEmpty() || !d  ? QVariant()
                      : d->time() == QTime(0, 0) ? QVariant(d->date())
                                                 : QVariant(*d));
    });
    const QString coord = Put_XY_Area();
    common::ZB_Box box{};
    if (common::Get_ZB_Range(coord, false, box)) {
        const char* names[4] = {"QT_LONGEAST_START", "QT_LONGEAST_END", "QT_LATNORTH_START",
                                "QT_LATNORTH_END"};
        for (int i = 0; i < 4; ++i)
            trap([&]() {
                rs.field(QString::fromLatin1(names[i])).setValue(box[static_cast<size_t>(i)]);
            });
    }
    trap([&]() { rs.field(QStringLiteral("NA_AREA_COORDINATE")).setValue(coord); });
    return ok;
}

bool Big_AreaLogic::SAVE_Data(QString& key) {
    if (listIndex() < 0)
        return false;
    Cur_Rec.close();
    platform::db::Recordset rs;
    const bool adding = key.isEmpty();
    const QStringList oldKeys = Rec_Keys;
    const int oldIndex = Cur_Index;
    QString newKey;
    bool ok = false;
    try {
        if (adding) {
            rs.open(QStringLiteral("select * from DB_MAIN_AREA_MESS where 1=0"), conn(),
                    platform::db::CursorType::Keyset, platform::db::LockType::Optimistic);
            rs.addNew();
            newKey = Get_GUID();
            rs.field(QStringLiteral("QT_SEQUENCE"))
                .setValue(static_cast<qint32>(Get_MaxSeq(QStringLiteral("DB_MAIN_AREA_MESS")) + 1));
            rs.field(QStringLiteral("DQ_UID")).setValue(newKey);
            if (listEntries().size() > 1) {
                Rec_Keys << newKey;
                Cur_Index = listIndex();
            } else {
                Rec_Keys = QStringList{newKey};
                Cur_Index = 0;
            }
        } else {
            rs.open(QStringLiteral("select * from DB_MAIN_AREA_MESS where DQ_UID=?"), conn(),
                    platform::db::CursorType::Keyset, platform::db::LockType::Optimistic, {key});
            if (rs.eof())
                throw platform::db::DbError({platform::db::ErrNoCurrentRow,
                                             QStringLiteral("Zenvora"),
                                             QStringLiteral("该记录已不存在。")});
        }
        if (Put_Rec(rs)) {
            rs.update();
            ok = true;
        }
    } catch (const platform::db::DbError& e) {
        showDbError(e);
    }
    if (!ok) {
        try {
            if (rs.isOpen() && rs.editPending())
                rs.cancelUpdate();
        } catch (const platform::db::DbError&) {
        }
        rs.close();
        Rec_Keys = oldKeys;
        Cur_Index = oldIndex;
        return false;
    }
    rs.close();
    if (adding)
        key = newKey;
    Set_ToolHot(false);
    m_modified = false;
    return true;
}

QString Big_AreaLogic::listSql(QVariantList& params) const {
    params = {kindText(common::App().DIC_Kind)};
    return QStringLiteral(
        "select * from DB_MAIN_AREA_MESS where NA_AREA_TYPE=? order by QT_SEQUENCE");
}

QString Big_AreaLogic::recordSql() const {
    return QStringLiteral("select * from DB_MAIN_AREA_MESS where DQ_UID = ?");
}

void Big_AreaLogic::Show_Rec() {
    auto& rs = Cur_Rec;
    setP1DATA(0, Get_FieldStr(rs.field(QStringLiteral("NA_AREA_NAME"))));
    setP1DATA(1,
              common::Format(rs.value(QStringLiteral("QT_TOTAL_AREA")), QStringLiteral("0.000")));
    showKind();
    setP1DATA(6, Get_FieldStr(rs.field(QStringLiteral("DT_SETTED_DATE"))));
    const QVariant coord = rs.value(QStringLiteral("NA_AREA_COORDINATE"));
    if (coord.isNull()) {
        Point_Text.clear();
    } else {
        QString t = coord.toString();
        Point_Text = Get_XY_Area(t);
    }
    Init_para();
    double range[4] = {0, 0, 0, 0};
    const char* names[4] = {"QT_LONGEAST_START", "QT_LONGEAST_END", "QT_LATNORTH_START",
                            "QT_LATNORTH_END"};
    for (int i = 0; i < 4; ++i) {
        const QVariant v = rs.value(QString::fromLatin1(names[i]));
        if (!v.isNull())
            range[i] = v.toDouble();
    }
    common::App().Cur_Range = {range[0], range[1], range[2], range[3]};
    for (int i = 0; i < 4; ++i)
        setP1DATA(2 + i, common::Degree_To_DMSText(range[i]));
    if (onSketch)
        onSketch();
    m_modified = false;
    Set_ToolHot(false);
    setRecordStatus(p1DATA(0));
}

bool Big_AreaLogic::deleteRecord(const QString& key) {
    try {
        conn().execute(QStringLiteral("delete from DB_MAIN_AREA_MESS where DQ_UID=?"), {key});
    } catch (const platform::db::DbError& e) {
        showDbError(e);
        return false;
    }
    return true;
}

} // namespace records::areas
