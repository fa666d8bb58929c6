/*
 * Implements the record-window frame: message and toolbar helpers, then the list logic, the store
 * sequence and the toolbar commands. Opening runs openRecords, INI_Combo, loadList, reselect,
 * selectEntry and REG_COMBO_Click. The click asks the save question, then either clears the screen
 * for the new-record entry or reads the chosen row into shownRow for Show_Rec. A save runs
 * Check01, SAVE_Data (normally through storeRecord), listSaved and reselect, patching one list
 * entry instead of rereading the list. m_listIndex is the selection, while currentIndex and
 * currentKey describe the record on screen; they differ while a click's save question is pending.
 */
#include "records/frame/RecordFrame.h"

#include "common/AppState.h"
#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDate>

namespace records::frame {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

QString errorCodeText(const QString& prefix, int number, const QString& description) {
    return prefix + common::Str(number) + QStringLiteral("\n\r") + description;
}

QString defaultBoxTitle() {
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("Zenvora") : name;
}

std::vector<ToolDef> fiveButtonToolbar() {
    return {
        {QStringLiteral("SAVE"), QStringLiteral("保存"), QStringLiteral("保存"),
         QStringLiteral("保存")},
        {QStringLiteral("Delete"), QStringLiteral("删除"), QStringLiteral("撤单"),
         QStringLiteral("删除当前项目")},
        {QStringLiteral("Find"), QStringLiteral("查找"), QStringLiteral("查找"),
         QStringLiteral("快速定位项目")},
        {QStringLiteral("Exit"), QStringLiteral("退出"), QStringLiteral("退出"),
         QStringLiteral("退出本级操作")},
        {QStringLiteral("Help"), QStringLiteral("帮助"), QStringLiteral("帮助"),
         QStringLiteral("帮助")},
    };
}

std::vector<ToolDef> sevenButtonToolbar(const QString& readCaption, const QString& readTip) {
    // Copies entries of the five-button list by index (0 SAVE, 1 Delete, 2 Find, 3 Exit, 4 Help),
    // putting ReadDisk first and Map between Delete and Find.
    auto five = fiveButtonToolbar();
    std::vector<ToolDef> out;
    out.push_back({QStringLiteral("ReadDisk"), readCaption, QStringLiteral("读盘"), readTip});
    out.push_back(five[0]); // SAVE
    out.push_back(five[1]); // Delete
    out.push_back({QStringLiteral("Map"), QStringLiteral("图查询"), QStringLiteral("图查询"),
                   QStringLiteral("转至图形操作")});
    out.push_back(five[2]); // Find
    out.push_back(five[3]); // Exit
    out.push_back(five[4]); // Help
    return out;
}

RecordFrame::RecordFrame() = default;
RecordFrame::~RecordFrame() = default;

void RecordFrame::Set_ToolHot(bool active) {
    // Raises onChanged so the form redraws the SAVE button at once.
    m_saveActive = active;
    changed();
}

void RecordFrame::markEdited() {
    m_modified = true;
    Set_ToolHot(true);
}

void RecordFrame::setStatusPanel(int i, const QString& t) {
    // Only panels 1 to 4 exist; any other index is ignored, and slot 0 of m_status stays unused.
    if (i >= 1 && i <= 4)
        m_status[i] = t;
}

QString RecordFrame::entryTip(int pos) const {
    // Positions from 0 up to and including recordCount reach textAt; -1 and anything further give
    // an empty tip.
    return pos >= 0 && pos <= m_list.recordCount() ? m_list.textAt(pos) : QString();
}

platform::db::Connection& RecordFrame::conn() const {
    return *common::App().Main_Conn;
}

void RecordFrame::showDbError(const platform::db::DbError& e) {
    platform::ui::msgBox(errorCodeText(QStringLiteral("错误代码: "), e.number(), e.description()),
                         Icon::None, defaultBoxTitle());
}

int RecordFrame::columnSize(const QString& column) const {
    // The sizes are read once per window. "where 1=0" returns no rows but still gives each field's
    // type and defined size. When the query fails, or the table yields no fields, the cache stays
    // empty and the next call tries again.
    if (m_columnSizes.isEmpty()) {
        try {
            platform::db::Recordset rs;
            rs.open(QStringLiteral("select * from %1 where 1=0").arg(table()), conn(),
                    platform::db::CursorType::ForwardOnly, platform::db::LockType::ReadOnly);
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const auto f = rs.field(i);
                using platform::db::DataType;
                const DataType t = f.type();
                const bool sized = t == DataType::VarWChar || t == DataType::WChar ||
                                   t == DataType::VarChar || t == DataType::Char;
                // Non-text columns are stored as 0, so checkLength lets any length through for
                // them. Names are upper-cased so lookups ignore case.
                m_columnSizes.insert(f.name().toUpper(), sized ? f.definedSize() : 0);
            }
            rs.close();
        } catch (const platform::db::DbError&) {
            // No sizes known: the row itself still refuses what does not fit.
        }
    }
    return m_columnSizes.value(column.toUpper(), 0);
}

bool RecordFrame::checkLength(const QString& column, const QString& text) const {
    const int size = columnSize(column);
    // Unknown or unsized columns always pass. For example, a size of 50 with 51 characters shows a
    // message naming 50 and 51 and returns false.
    if (size <= 0 || text.size() <= size)
        return true;
    platform::ui::msgBox(QStringLiteral("“%1”最多可输入%2个字符，现有%3个，请删减后再保存！")
                             .arg(fieldCaption(column))
                             .arg(size)
                             .arg(text.size()),
                         Icon::Warning, QStringLiteral("错误"));
    return false;
}

// Only a DbError thrown by the write becomes a message and false; any other exception passes on to
// the caller.
bool RecordFrame::writeField(const QString& column, const std::function<void()>& write) const {
    try {
        write();
    } catch (const platform::db::DbError& e) {
        reportRefusedField(column, e);
        return false;
    }
    return true;
}

void RecordFrame::reportRefusedField(const QString& column, const platform::db::DbError&) const {
    platform::ui::msgBox(QStringLiteral("存记录时出错！“%1”中的数据不符合要求，未能保存。")
                             .arg(fieldCaption(column)),
                         Icon::Warning, defaultBoxTitle());
}

bool RecordFrame::writeField(platform::db::Recordset& rs, const QString& column,
                             const QVariant& value) const {
    // The lambda captures by reference, which is sound because writeField runs it before
    // returning.
    return writeField(column, [&]() { rs.field(column).setValue(value); });
}

// ---------------------------------------------------------------- list

std::vector<DisplayField> RecordFrame::listFields() const {
    return {{QStringLiteral("区域名称"), QStringLiteral("NA_AREA_NAME")}};
}

const std::vector<DisplayField>& RecordFrame::displayFields() const {
    // listFields is virtual, so it is read on first use rather than in the constructor, where the
    // call would not reach the window's override.
    if (!m_fieldsRead) {
        m_fields = listFields();
        m_fieldsRead = true;
    }
    return m_fields;
}

QString RecordFrame::listColumn() const {
    const auto& f = displayFields();
    if (f.empty())
        return QStringLiteral("NA_AREA_NAME");
    // An out-of-range choice is clamped. For example, m_field 5 with three fields shows the column
    // of field 2.
    return f[static_cast<size_t>(std::clamp(m_field, 0, static_cast<int>(f.size()) - 1))].column;
}

QString RecordFrame::listFilter(QVariantList&) const {
    return {};
}

QString RecordFrame::listSql(QVariantList& params) const {
    // Only the two columns the list shows: the boundary texts of every row
    // would cost more than everything else together.
    const QString filter = listFilter(params);
    const QString cond = mainRowCondition();
    QStringList where;
    if (!filter.isEmpty())
        where << filter;
    if (!cond.isEmpty())
        where << cond;
    // Column 0 is the key and column 1 the text; loadList reads them by position. For example,
    // filter "A=?" with condition "ID_MINE_NO<2" gives "... where A=? and ID_MINE_NO<2 order by
    // QT_SEQUENCE".
    return QStringLiteral("select %1, %2 from %3%4 order by QT_SEQUENCE")
        .arg(keyField(), listColumn(), table(),
             where.isEmpty() ? QString() : QStringLiteral(" where ") + where.join(" and "));
}

QString RecordFrame::recordSql() const {
    const QString cond = mainRowCondition();
    // The single "?" is bound to the key by the caller; the main-row condition, when there is one,
    // is added with "and".
    return QStringLiteral("select * from %1 where %2 = ?%3")
        .arg(table(), keyField(), cond.isEmpty() ? QString() : QStringLiteral(" and ") + cond);
}

void RecordFrame::changeList(const std::function<void()>& change) {
    // A view on the list moves its own selection while rows come and go;
    // those moves are not the user's choice.
    m_listChanging = true;
    change();
    m_listChanging = false;
}

void RecordFrame::selectEntry(int pos) {
    if (m_listChanging)
        return;
    // A repeated position is ignored, so code that must show the same entry again first sets
    // m_listIndex to -1, as reselect and REG_COMBO_Click do.
    if (pos < -1 || pos > newEntryPosition() || pos == m_listIndex)
        return;
    m_listIndex = pos;
    changed();
    REG_COMBO_Click();
}

void RecordFrame::revertSelection() {
    if (m_listIndex == currentIndex)
        return;
    // selectEntry calls REG_COMBO_Click, which consumes m_skipClick and returns at once. The
    // earlier record is therefore not read again, and the screen keeps its unsaved edits.
    m_skipClick = true;
    selectEntry(currentIndex);
}

void RecordFrame::REG_COMBO_Click() {
    if (m_skipClick) {
        m_skipClick = false;
        return;
    }
    if (m_listIndex < 0)
        return;
    // Yes saves and then moves on; No drops the edits; Cancel, or closing the box, moves the
    // selection back.
    if (m_modified) {
        const Answer a =
            platform::ui::msgBox(QStringLiteral("此次修改需保存吗?"), Icon::Information,
                                 QStringLiteral("提示"), Buttons::YesNoCancel);
        if (a == Answer::Yes) {
            const int p = m_listIndex;
            if (!Check01() || !SAVE_Data(currentKey)) {
                revertSelection();
                return;
            }
            listSaved();
            // The saved record moved no entry before p; p is shown afresh.
            m_listIndex = -1;
            selectEntry(p);
            return;
        }
        if (a != Answer::No) {
            revertSelection();
            return;
        }
    }
    m_modified = false;
    const int pos = m_listIndex;
    if (isNewEntry(pos)) {
        if (onFirstTab)
            onFirstTab();
        m_savedKey.clear();
        m_status[2].clear();
        Clear_Text();
        currentKey.clear();
        // Cleared again after Clear_Text and the tab hook, so nothing they mark while clearing
        // counts as an edit.
        m_modified = false;
        newEntryShown();
    } else {
        currentIndex = pos;
        currentKey = m_list.keyAt(pos);
        // m_showingSaved is true only for the first show of the record the last save stored;
        // clearing m_savedKey keeps later shows from counting.
        m_showingSaved = !m_savedKey.isEmpty() && m_savedKey == currentKey;
        m_savedKey.clear();
        try {
            shownRow.open(recordSql(), conn(), platform::db::CursorType::Keyset,
                          platform::db::LockType::Optimistic, {currentKey});
            if (!shownRow.eof())
                Show_Rec();
            // shownRow is closed right after Show_Rec, and also when the read fails.
            shownRow.close();
        } catch (const platform::db::DbError& e) {
            shownRow.close();
            showDbError(e);
        }
        m_showingSaved = false;
        recordShown();
        // Cleared after Show_Rec and recordShown, so whatever they mark while filling the screen
        // is not treated as an edit.
        m_modified = false;
        Set_ToolHot(false);
    }
    currentIndex = pos;
    listClickDone();
    changed();
}

void RecordFrame::loadList() {
    std::vector<RecordListModel::Row> rows;
    QVariantList params;
    const QString sql = listSql(params);
    try {
        platform::db::Recordset rs;
        rs.open(sql, conn(), platform::db::CursorType::ForwardOnly,
                platform::db::LockType::ReadOnly, params);
        while (!rs.eof()) {
            rows.push_back({common::Get_FieldStr(rs.field(0)), common::Get_FieldStr(rs.field(1))});
            rs.moveNext();
        }
        rs.close();
    } catch (const platform::db::DbError& e) {
        showDbError(e);
    }
    // On a database failure, the rows read so far (possibly none) still replace the list. The swap
    // runs inside changeList, so selection moves made by the view are ignored.
    changeList([&]() { m_list.reset(std::move(rows)); });
}

void RecordFrame::INI_Combo() {
    m_listIndex = -1;
    loadList();
    changed();
    reselect(false);
}

void RecordFrame::reselect(bool first) {
    if (m_list.recordCount() == 0) {
        Clear_Text();
        m_status[2].clear();
        m_status[1] = windowName();
        m_status[3] = QStringLiteral("0/0");
        m_modified = false;
        m_listIndex = -1;
        selectEntry(0);
        return;
    }
    int pos = 0;
    // With first set, or no record shown, the first entry is chosen. Otherwise currentIndex is
    // used unless out of range: currentIndex 7 with the new-record entry at 5 falls back to 0, not
    // 5.
    if (!first && !currentKey.isEmpty()) {
        pos = currentIndex;
        if (pos > newEntryPosition() || pos < 0)
            pos = 0;
    }
    m_listIndex = -1;
    selectEntry(pos);
}

void RecordFrame::listSaved() {
    const QString key = currentKey;
    if (key.isEmpty())
        return;
    QVariantList params;
    const QString filter = listFilter(params);
    const QString cond = mainRowCondition();
    QString sql =
        QStringLiteral("select %1, %2 from %3 where %1 = ?").arg(keyField(), listColumn(), table());
    // The filter is parenthesised here because it follows "where %1 = ?" with "and".
    if (!filter.isEmpty())
        sql += QStringLiteral(" and (") + filter + QLatin1Char(')');
    if (!cond.isEmpty())
        sql += QStringLiteral(" and ") + cond;
    // The key's "?" comes first in the SQL, so the key goes ahead of the filter's parameters.
    params.prepend(key);
    bool found = false;
    QString text;
    try {
        platform::db::Recordset rs;
        rs.open(sql, conn(), platform::db::CursorType::ForwardOnly,
                platform::db::LockType::ReadOnly, params);
        if (!rs.eof()) {
            found = true;
            text = common::Get_FieldStr(rs.field(1));
        }
        rs.close();
    } catch (const platform::db::DbError& e) {
        showDbError(e);
        // On a database failure the list is left untouched.
        return;
    }
    // A record saved from the new entry is in no entry yet: no search of
    // the whole list for its fresh key.
    const int pos = isNewEntry(currentIndex)                ? -1
                    : m_list.keyAt(currentIndex) == key ? currentIndex
                                                        : m_list.positionOf(key);
    // Not listed and found is appended; listed and found gets its text refreshed; listed but no
    // longer matching the filter is removed; not listed and not found changes nothing.
    if (pos < 0) {
        // A new record has the highest QT_SEQUENCE: it goes last.
        if (found)
            changeList([&]() { m_list.insertRecord(m_list.recordCount(), {key, text}); });
    } else if (found) {
        changeList([&]() { m_list.setRow(pos, {key, text}); });
    } else {
        changeList([&]() { m_list.removeRecord(pos); });
    }
    changed();
}

void RecordFrame::Combo2_Click(int index) {
    const auto& f = displayFields();
    if (index < 0 || index >= static_cast<int>(f.size()))
        return;
    m_field = index;
    // The record on the screen keeps its entry until the save question is
    // settled; the selection then moves to the first entry.
    const int shown = m_listIndex;
    loadList();
    // Keeps the selection on the shown record's old position where it still exists. For example, 8
    // with a new list whose new-record entry is at 3 becomes 3.
    m_listIndex = std::min(shown, newEntryPosition());
    changed();
    if (m_list.recordCount() == 0) {
        reselect(true);
        return;
    }
    // When the selection is already 0, it is reset to -1 so selectEntry(0) is not ignored and the
    // click, with its save question, still runs.
    if (m_listIndex == 0)
        m_listIndex = -1;
    selectEntry(0);
}

void RecordFrame::setRecordStatus(const QString& name) {
    m_status[2] = name;
    // m_listIndex 0 in a list of 12 records gives "1/12".
    m_status[3] =
        QString::number(m_listIndex + 1) + QLatin1Char('/') + QString::number(m_list.recordCount());
    m_status[4] = common::Format(QDate::currentDate(), QStringLiteral("yyyy-mm-dd"));
}

void RecordFrame::openRecords() {
    m_status[1] = windowName();
    m_field = 0;
    currentKey.clear();
    INI_Combo();
}

bool RecordFrame::Form_Unload() {
    if (m_modified) {
        const Answer a =
            platform::ui::msgBox(QStringLiteral("此次修改需保存吗?"), Icon::Information,
                                 QStringLiteral("提示"), Buttons::YesNoCancel);
        if (a == Answer::Yes) {
            // Yes with a failed check or save keeps the window open and the edits in place; No
            // drops them; Cancel keeps the window open.
            if (!Check01() || !SAVE_Data(currentKey))
                return false;
        } else if (a == Answer::No) {
            m_modified = false;
        } else {
            return false;
        }
    }
    return true;
}

// ---------------------------------------------------------------- store

bool RecordFrame::storeRecord(QString& key, const RecordWrite& write) {
    shownRow.close();
    const int oldIndex = currentIndex;
    // A new record goes last, before the new-record entry.
    if (key.isEmpty())
        currentIndex =
            m_listIndex >= 0 && m_list.recordCount() > 0 ? m_listIndex : m_list.recordCount();
    std::optional<QString> stored;
    try {
        // A DbError is shown and leaves stored empty, so it counts as nothing stored; other
        // exceptions pass on to the caller.
        stored = write(key);
    } catch (const platform::db::DbError& e) {
        showDbError(e);
    }
    if (!stored) {
        // Nothing was stored: the screen keeps its edits and stays unsaved.
        currentIndex = oldIndex;
        return false;
    }
    key = *stored;
    // Marks the record so the next Show_Rec of it reports showingSavedAgain.
    m_savedKey = key;
    Set_ToolHot(false);
    m_modified = false;
    return true;
}

bool RecordFrame::storeRecord(QString& key, const RowFill& fill) {
    return storeRecord(key, [&](const QString& k) -> std::optional<QString> {
        platform::db::Transaction tx(conn());
        platform::db::Recordset rs;
        QString stored = k;
        if (k.isEmpty()) {
            rs.open(QStringLiteral("select * from %1 where 1=0").arg(table()), conn(),
                    platform::db::CursorType::Keyset, platform::db::LockType::Optimistic);
            rs.addNew();
            stored = common::Get_GUID();
            rs.field(keyField()).setValue(stored);
            // The next sequence sorts the new row last in the list's QT_SEQUENCE order; a maximum
            // of 41 gives 42.
            rs.field(QStringLiteral("QT_SEQUENCE"))
                .setValue(static_cast<qint32>(common::Get_MaxSeq(conn(), table()) + 1));
        } else {
            rs.open(recordSql(), conn(), platform::db::CursorType::Keyset,
                    platform::db::LockType::Optimistic, {k});
            // A row deleted meanwhile becomes a DbError, which storeRecord shows, storing nothing.
            if (rs.eof())
                throw platform::db::DbError({platform::db::ErrNoCurrentRow,
                                             QStringLiteral("Zenvora"),
                                             QStringLiteral("该记录已不存在。")});
        }
        if (!fill(rs)) {
            // A refused value cancels the pending row, and commit is never reached.
            if (rs.editPending())
                rs.cancelUpdate();
            return std::nullopt;
        }
        rs.update();
        rs.close();
        tx.commit();
        return stored;
    });
}

// ---------------------------------------------------------------- toolbar

void RecordFrame::Tool1_ButtonClick(const QString& key) {
    if (key == QLatin1String("SAVE"))
        toolSave();
    else if (key == QLatin1String("Delete"))
        toolDelete();
    else if (key == QLatin1String("Find"))
        toolFind();
    else if (key == QLatin1String("Exit")) {
        if (onExit)
            onExit();
    } else if (key == QLatin1String("Help")) {
        if (onHelp)
            onHelp();
    } else {
        // Keys the frame does not know, such as ReadDisk and Map, go to the window's onTool.
        onTool(key);
    }
}

void RecordFrame::toolSave() {
    if (!m_saveActive)
        return;
    if (!Check01())
        return;
    if (!SAVE_Data(currentKey))
        return;
    listSaved();
    // reselect(false) finds currentKey set and shows currentIndex again; m_savedKey marks that
    // show as the saved record's.
    reselect(false);
}

QString RecordFrame::deleteQuestion(const QString& entryText) const {
    return QStringLiteral("确实要删除") + QStringLiteral("\r\n") + QStringLiteral("    ") +
           entryText + QStringLiteral("   ?");
}

bool RecordFrame::deleteRecord(const QString& key) {
    try {
        // No main-row condition is added, so every row sharing the key is deleted.
        conn().execute(QStringLiteral("delete from %1 where %2=?").arg(table(), keyField()), {key});
    } catch (const platform::db::DbError& e) {
        showDbError(e);
        return false;
    }
    return true;
}

void RecordFrame::toolDelete() {
    if (m_listIndex < 0) {
        platform::ui::msgBox(QStringLiteral("请在左边选择需删除的项目。"), Icon::Information,
                             QStringLiteral("提示"));
        return;
    }
    if (isNewEntry(m_listIndex))
        return;
    const int p = m_listIndex;
    if (platform::ui::msgBox(deleteQuestion(m_list.textAt(p)), Icon::Information,
                             QStringLiteral("提示"), Buttons::YesNo) != Answer::Yes)
        return;
    // The entry is removed only when the delete succeeded; otherwise reselect shows the record
    // again from the table, dropping the edits.
    if (deleteRecord(currentKey))
        changeList([&]() { m_list.removeRecord(p); });
    // The edits of a deleted record have nothing left to be saved into.
    m_modified = false;
    reselect(false);
    // For example, when the last of five records (position 4) is deleted, reselect lands on the
    // new-record entry, now at 4, and clears the screen; the previous record, at 3, is then
    // selected. Deleting at 2 instead shows the record that moved up into 2, and the final
    // selectEntry(2) is ignored as unchanged.
    if (isNewEntry(p)) {
        if (m_list.recordCount() > 0)
            selectEntry(p - 1);
        else
            currentKey.clear();
    } else {
        selectEntry(p);
    }
}

void RecordFrame::toolFind() {
    if (!onFind)
        return;
    const int idx = onFind();
    // -1 from the find dialog means nothing was chosen.
    if (idx != -1)
        selectEntry(idx);
}

} // namespace records::frame
