#include "records/mining/CopySettedLogic.h"

#include "common/AppState.h"
#include "common/Dict.h"
#include "common/Pinyin.h"
#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/ui/MessageBox.h"
#include "records/rights/RightStore.h"

#include <QSet>

namespace records::mining {

using platform::db::CursorType;
using platform::db::LockType;
using platform::db::Recordset;
using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

const QStringList& ID_SELECT_CK_SETTEDLogic::headers() {
    static const QStringList h{
        QStringLiteral("序号"),       QStringLiteral("选择"),     QStringLiteral("是否读入"),
        QStringLiteral("图面号"),     QStringLiteral("许可证号"), QStringLiteral("矿山名称"),
        QStringLiteral("开采主矿种"), QStringLiteral("总面积"),   QStringLiteral("申请人"),
        QStringLiteral("设计规模"),   QStringLiteral("规模单位"), QStringLiteral("有效期起"),
        QStringLiteral("有效期止"),   QStringLiteral("UID")};
    return h;
}

ID_SELECT_CK_SETTEDLogic::ID_SELECT_CK_SETTEDLogic(platform::db::Connection& conn, QString faqUid)
    : m_conn(conn), m_faqUid(std::move(faqUid)) {}

void ID_SELECT_CK_SETTEDLogic::Form_Load() {
    m_entries.clear();
    try {
        // The zoning's planned rights by name: an existing right whose name
        // one of them bears counts as read in.
        QSet<QString> planned;
        Recordset p;
        p.open(QStringLiteral("select NA_MINE_NAME from DB_PLAN_MINING where FAQ_UID=? and "
                              "ID_MINE_NO<2"),
               m_conn, CursorType::ForwardOnly, LockType::ReadOnly, {m_faqUid});
        for (; !p.eof(); p.moveNext())
            planned.insert(common::Clean_CellText(common::Get_FieldStr(p.field(0))));
        p.close();

        Recordset rs;
        rs.open(QStringLiteral(
                    "select ITEM_UID, NA_MAP_NO, ID_LICENCEID, NA_MINE_NAME, NA_APPLY_PERSON, "
                    "QT_DESIGN_SCOPE, NA_SCOPE_UNIT, DT_USEFULLIFE_START, DT_USEFULLIFE_END, "
                    "QT_DIGINGS_AREA, QT_MAIN_MINE from DB_SETTED_MINING where FAQ_UID=? and "
                    "ID_MINE_NO<2 order by QT_SEQUENCE"),
                m_conn, CursorType::ForwardOnly, LockType::ReadOnly, {m_faqUid});
        for (; !rs.eof(); rs.moveNext()) {
            Entry e;
            e.key = common::Get_FieldStr(rs.field(0));
            e.mapNo = common::Get_FieldStr(rs.field(1));
            e.licence = common::Get_FieldStr(rs.field(2));
            e.name = common::Clean_CellText(common::Get_FieldStr(rs.field(3)));
            e.nameKey = common::Get_PYCode(e.name);
            e.holder = common::Clean_CellText(common::Get_FieldStr(rs.field(4)));
            e.holderKey = common::Get_PYCode(e.holder);
            e.scale = common::Get_FieldStr(rs.field(5));
            e.scaleUnit = common::Get_FieldStr(rs.field(6));
            e.validFrom = common::Format(rs.value(7), QStringLiteral("YYYY/MM/DD"));
            e.validTo = common::Format(rs.value(8), QStringLiteral("YYYY/MM/DD"));
            e.area = common::Format(rs.value(9), QStringLiteral("0.00##"));
            e.mineral = common::Trans_FieldText(QStringLiteral("开采主矿种"),
                                                common::Get_FieldStr(rs.field(10)));
            e.mineralKey = common::Get_PYCode(e.mineral);
            e.readIn = planned.contains(e.name) ? QStringLiteral("已读入") : QStringLiteral("否");
            m_entries.push_back(std::move(e));
        }
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(rights::dbErrorText(QStringLiteral("错误代码: "), e), Icon::Critical,
                             QStringLiteral("错误"));
    }
    Text1_Change(QString());
}

bool ID_SELECT_CK_SETTEDLogic::matches(const Entry& e, const QStringList& words) const {
    const QString a =
        (e.mapNo + e.licence + e.name + e.holder + e.mineral + e.readIn + e.tick).toUpper();
    const QString b =
        (e.mapNo + e.licence + e.nameKey + e.holderKey + e.mineralKey + e.readIn + e.tick)
            .toUpper();
    for (const QString& w : words) {
        const QString u = w.toUpper();
        if (!a.contains(u) && !b.contains(u))
            return false;
    }
    return true;
}

void ID_SELECT_CK_SETTEDLogic::Text1_Change(const QString& filter) {
    m_filter = filter;
    m_shown.clear();
    const QString f = common::Trim(filter);
    const QStringList words = f.split(QLatin1Char(' '));
    for (int i = 0; i < static_cast<int>(m_entries.size()); ++i)
        if (f.isEmpty() || matches(m_entries[static_cast<size_t>(i)], words))
            m_shown.push_back(i);
    if (onChanged)
        onChanged();
}

QStringList ID_SELECT_CK_SETTEDLogic::rowCells(int r) const {
    const Entry& e = m_entries[static_cast<size_t>(m_shown[static_cast<size_t>(r)])];
    return {QString::number(r + 1),
            e.tick,
            e.readIn,
            e.mapNo,
            e.licence,
            e.name,
            e.mineral,
            e.area,
            e.holder,
            e.scale,
            e.scaleUnit,
            e.validFrom,
            e.validTo,
            e.key};
}

void ID_SELECT_CK_SETTEDLogic::MEDFLEX_Click(int column, int fromRow, int toRow) {
    if (column != 1 || fromRow < 0 || toRow < 0)
        return;
    const int lo = std::min(fromRow, toRow), hi = std::max(fromRow, toRow);
    for (int r = lo; r <= hi && r < static_cast<int>(m_shown.size()); ++r) {
        Entry& e = m_entries[static_cast<size_t>(m_shown[static_cast<size_t>(r)])];
        e.tick = e.tick == QStringLiteral("√") ? QString() : QStringLiteral("√");
    }
    if (onChanged)
        onChanged();
}

int ID_SELECT_CK_SETTEDLogic::tickedCount() const {
    int n = 0;
    for (const Entry& e : m_entries)
        n += e.tick == QStringLiteral("√");
    return n;
}

bool ID_SELECT_CK_SETTEDLogic::confirm() {
    const int n = tickedCount();
    bool readIn = false;
    for (const Entry& e : m_entries)
        if (e.tick == QStringLiteral("√") && e.readIn != QStringLiteral("否"))
            readIn = true;
    if (n == 0) {
        platform::ui::msgBox(QStringLiteral("至少选择一个读入的项目..."), Icon::Warning,
                             QStringLiteral("提示"));
        return false;
    }
    const QString q = readIn ? QStringLiteral("选择读入的项目中，拟设矿权中已经存在，继续吗？")
                             : QStringLiteral("执行") + QString::number(n) +
                                   QStringLiteral("个已设矿权读入拟设矿权操作，确认吗？");
    if (platform::ui::msgBox(q, Icon::Question, QStringLiteral("提示"), Buttons::YesNo) !=
        Answer::Yes)
        return false;
    try {
        Copy_Setted_To_Plan();
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(
            rights::dbErrorText(QStringLiteral("读入失败，未读入任何项目。错误代码: "), e),
            Icon::Critical, QStringLiteral("错误"));
        return false;
    }
    common::App().Dlg_Return = 1;
    return true;
}

void ID_SELECT_CK_SETTEDLogic::Copy_Setted_To_Plan() {
    m_created.clear();
    std::vector<std::pair<QString, int>> created;
    platform::db::Transaction tx(m_conn);
    int seq = rights::maxSequence(m_conn, QStringLiteral("DB_PLAN_MINING"));
    Recordset target;
    target.open(QStringLiteral("select * from DB_PLAN_MINING where 1=0"), m_conn,
                CursorType::Keyset, LockType::Optimistic);
    const char* const mainFields[] = {"NA_MAP_NO",         "NA_MINE_NAME",      "QT_DIGINGS_AREA",
                                      "QT_LONGEAST_START", "QT_LONGEAST_END",   "QT_LATNORTH_START",
                                      "QT_LATNORTH_END",   "NA_AREA_COORDINATE"};
    const char* const rowFields[] = {"QT_MAIN_MINE",          "NA_MINE_TYPE",
                                     "NA_RESOURCE_RESERVES1", "NA_RESERVES_UNIT1",
                                     "NA_RESOURCE_RESERVES2", "NA_RESERVES_UNIT2"};
    for (const Entry& e : m_entries) {
        if (e.tick != QStringLiteral("√"))
            continue;
        Recordset src;
        // Main row first; a row without a number is a mineral row of the
        // same right, never the start of another one.
        // "+FAQ_UID": the key's index finds the rows, the zoning only
        // confirms them (else the planner may walk the whole zoning).
        src.open(QStringLiteral("select * from DB_SETTED_MINING where ITEM_UID=? and +FAQ_UID=? "
                                "order by case when ID_MINE_NO=1 then 0 else 1 end, "
                                "ID_MINE_NO is null, ID_MINE_NO"),
                 m_conn, CursorType::ForwardOnly, LockType::ReadOnly, {e.key, m_faqUid});
        const QString key = common::Get_GUID();
        ++seq;
        int no = 1;
        for (; !src.eof(); src.moveNext(), ++no) {
            target.addNew();
            target.field(QStringLiteral("FAQ_UID")).setValue(m_faqUid);
            target.field(QStringLiteral("ITEM_UID")).setValue(key);
            target.field(QStringLiteral("QT_SEQUENCE")).setValue(seq);
            target.field(QStringLiteral("ID_MINE_NO")).setValue(no);
            if (no == 1) {
                for (const char* f : mainFields)
                    target.field(QString::fromLatin1(f))
                        .setValue(src.value(QString::fromLatin1(f)));
                target.field(QStringLiteral("NA_SETTING_TYPE"))
                    .setValue(QStringLiteral("已设采矿权保留"));
            }
            for (const char* f : rowFields)
                target.field(QString::fromLatin1(f)).setValue(src.value(QString::fromLatin1(f)));
            target.update();
        }
        created.emplace_back(key, seq);
    }
    tx.commit();
    m_created = std::move(created);
    if (!m_created.empty())
        common::App().Cur_Seq = m_created.back().second;
}

} // namespace records::mining
