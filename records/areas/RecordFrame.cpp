/*
 * Carries out the shared behaviour of record windows: a list of record names with a trailing
 * new-record entry, the selection of an entry, and the save question before an edited record is
 * left or the window closes. INI_Combo rebuilds the list and selects a position; selectEntry sets
 * it and runs REG_COMBO_Click, which either clears the screen or loads the record by key and calls
 * the window's Show_Rec. storeRecord is the add-or-update sequence that a window's SAVE_Data
 * calls, with rollback of the list state on any failure. The toolbar dispatch leads into toolSave,
 * toolDelete and toolFind, which feed back into INI_Combo and selectEntry.
 */
#include "records/areas/RecordFrame.h"

#include "common/AppState.h"
#include "common/RecordHelpers.h"
#include "common/Runtime.h"
#include "platform/ui/MessageBox.h"

#include <QCoreApplication>
#include <QDate>

namespace records::areas {

using platform::ui::Answer;
using platform::ui::Buttons;
using platform::ui::Icon;

// The old list put the code-page byte 255 in front; in the Chinese code page
// that byte is no character at all and would show as "ÿ". The entry is found
// by its position, so the dots alone say "new record".
QString newRecordEntryText() {
    return QStringLiteral("...");
}

QString errorCodeText(const QString& prefix, int number, const QString& description) {
    // The description comes after a line feed and a carriage return, in that order.
    return prefix + common::Str(number) + QStringLiteral("\n\r") + description;
}

QString defaultBoxTitle() {
    const QString name = QCoreApplication::applicationName();
    // A fixed title stands in when no application name is set.
    return name.isEmpty() ? QStringLiteral("Zenvora") : name;
}

void RecordFrame::Set_ToolHot(bool active) {
    m_saveActive = active;
    changed();
}

void RecordFrame::markEdited() {
    m_modified = true;
    Set_ToolHot(true);
}

void RecordFrame::setStatusPanel(int i, const QString& t) {
    // Only panels 1 to 4 are written; slot 0 of m_status is never used.
    if (i >= 1 && i <= 4)
        m_status[i] = t;
}

QString RecordFrame::entryTip(int pos) const {
    return pos >= 0 && pos < m_entries.size() ? m_entries[pos] : QString();
}

platform::db::Connection& RecordFrame::conn() const {
    return *common::App().Main_Conn;
}

void RecordFrame::showDbError(const platform::db::DbError& e) {
    platform::ui::msgBox(errorCodeText(QStringLiteral("错误代码: "), e.number(), e.description()),
                         Icon::None, defaultBoxTitle());
}

bool RecordFrame::writeField(const std::function<void()>& write) {
    try {
        write();
    } catch (const platform::db::DbError& e) {
        platform::ui::msgBox(errorCodeText(QStringLiteral("存记录时出错！存在非法数据。代码: "),
                                           e.number(), e.description()),
                             Icon::None, defaultBoxTitle());
        return false;
    }
    return true;
}

bool RecordFrame::writeField(platform::db::Recordset& rs, const QString& name,
                             const QVariant& value) {
    return writeField([&]() { rs.field(name).setValue(value); });
}

bool RecordFrame::storeRecord(QString& key, const QString& table, const QString& keyField,
                              const std::function<bool(platform::db::Recordset&)>& fill) {
    // With nothing selected in the list there is no position to store at, so nothing is stored.
    if (m_listIndex < 0)
        return false;
    // The shown record's recordset is closed so the row is not held open twice.
    Cur_Rec.close();
    platform::db::Recordset rs;
    const bool adding = key.isEmpty();
    // The list keys and position are copied so a failed store can restore them exactly.
    const QStringList oldKeys = Rec_Keys;
    const int oldIndex = Cur_Index;
    QString newKey;
    bool ok = false;
    try {
        if (adding) {
            // A query that matches no row opens an empty recordset with the table's columns, so a
            // row can be added without reading any.
            rs.open(QStringLiteral("select * from %1 where 1=0").arg(table), conn(),
                    platform::db::CursorType::Keyset, platform::db::LockType::Optimistic);
            rs.addNew();
            newKey = common::Get_GUID();
            rs.field(keyField).setValue(newKey);
            rs.field(QStringLiteral("QT_SEQUENCE"))
                .setValue(static_cast<qint32>(common::Get_MaxSeq(table) + 1));
            // Example: three records plus the new entry give Rec_Keys three keys and m_listIndex
            // 3, so the appended key lands at index 3, the new entry's place; with only the new
            // entry, Rec_Keys is replaced outright.
            if (m_entries.size() > 1) {
                Rec_Keys << newKey;
                Cur_Index = m_listIndex;
            } else {
                Rec_Keys = QStringList{newKey};
                Cur_Index = 0;
            }
        } else {
            rs.open(QStringLiteral("select * from %1 where %2=?").arg(table, keyField), conn(),
                    platform::db::CursorType::Keyset, platform::db::LockType::Optimistic, {key});
            // A vanished row is raised as a database error so it takes the same
            // report-and-rollback path as any other failure.
            if (rs.eof())
                throw platform::db::DbError({platform::db::ErrNoCurrentRow,
                                             QStringLiteral("Zenvora"),
                                             QStringLiteral("该记录已不存在。")});
        }
        // A false from fill means it already reported the refused value; the row is then not
        // updated.
        if (fill(rs)) {
            rs.update();
            ok = true;
        }
    } catch (const platform::db::DbError& e) {
        showDbError(e);
    }
    if (!ok) {
        // Nothing was stored: the screen keeps its edits and stays unsaved.
        try {
            // A failure while cancelling the pending row is swallowed so the list state is still
            // restored.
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

void RecordFrame::selectEntry(int pos) {
    // -1 (no selection) is allowed; choosing the position already selected does nothing, so the
    // click handling does not run twice.
    if (pos < -1 || pos >= m_entries.size() || pos == m_listIndex)
        return;
    m_listIndex = pos;
    changed();
    REG_COMBO_Click();
}

void RecordFrame::revertSelection() {
    if (m_listIndex == Cur_Index)
        return;
    // Skip_Click makes the REG_COMBO_Click raised by moving back return at once, without asking or
    // reloading.
    Skip_Click = true;
    selectEntry(Cur_Index);
}

void RecordFrame::REG_COMBO_Click() {
    if (Skip_Click) {
        Skip_Click = false;
        return;
    }
    if (m_listIndex < 0)
        return;
    if (m_modified) {
        const Answer a =
            platform::ui::msgBox(QStringLiteral("此次修改需保存吗?"), Icon::Information,
                                 QStringLiteral("提示"), Buttons::YesNoCancel);
        if (a == Answer::Yes) {
            const int p = m_listIndex;
            // A failed check or save moves the selection back to the shown record, keeping the
            // unsaved edits on screen.
            if (!Check01() || !SAVE_Data(Cur_Key)) {
                revertSelection();
                return;
            }
            // The list is rebuilt because the save may have added a record or changed a name, then
            // the position the user chose is selected again.
            INI_Combo();
            selectEntry(p);
            return;
        }
        // Cancel, or any answer other than Yes or No, keeps the shown record.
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
        m_status[2].clear();
        Clear_Text();
        Cur_Key.clear();
        m_modified = false;
    } else {
        Cur_Index = pos;
        Cur_Key = pos < Rec_Keys.size() ? Rec_Keys[pos] : QString();
        try {
            // The record is loaded by key, and Show_Rec runs only when the row still exists.
            Cur_Rec.open(recordSql(), conn(), platform::db::CursorType::Keyset,
                         platform::db::LockType::Optimistic, {Cur_Key});
            if (!Cur_Rec.eof())
                Show_Rec();
            Cur_Rec.close();
        } catch (const platform::db::DbError& e) {
            Cur_Rec.close();
            showDbError(e);
        }
        // Show_Rec fills the boxes through their change handlers, which mark the screen edited, so
        // the flag and SAVE button are reset afterwards.
        m_modified = false;
        Set_ToolHot(false);
    }
    Cur_Index = pos;
    changed();
}

void RecordFrame::INI_Combo() {
    // The list of keys starts with one empty key so position 0 has a key even when no rows come
    // back.
    Rec_Keys = QStringList{QString()};
    m_entries.clear();
    // Resetting the position to -1 makes the selectEntry below always see a change and run the
    // click handling.
    m_listIndex = -1;
    QVariantList params;
    const QString sql = listSql(params);
    try {
        platform::db::Recordset rs;
        rs.open(sql, conn(), platform::db::CursorType::ForwardOnly,
                platform::db::LockType::ReadOnly, params);
        int i = 0;
        while (!rs.eof()) {
            m_entries << rs.text(QStringLiteral("NA_AREA_NAME"));
            while (Rec_Keys.size() <= i)
                Rec_Keys << QString();
            Rec_Keys[i] = rs.text(listKeyField());
            ++i;
            rs.moveNext();
        }
        rs.close();
    } catch (const platform::db::DbError& e) {
        showDbError(e);
    }
    // The new-record entry is added even when the query failed, so the list always has it last.
    m_entries << newRecordEntryText();
    changed();
    // With no records the screen is cleared and the status shows 0/0 before the new entry is
    // selected.
    if (m_entries.size() == 1) {
        Clear_Text();
        m_status[2].clear();
        m_status[1] = windowName();
        m_status[3] = QStringLiteral("0/0");
        m_modified = false;
        selectEntry(0);
        return;
    }
    int pos = 0;
    // After a save the shown position is kept when it is still in the list; otherwise, or with no
    // key, the first entry is shown.
    if (!Cur_Key.isEmpty()) {
        pos = Cur_Index;
        if (pos > newEntryPosition() || pos < 0)
            pos = 0;
    }
    selectEntry(pos);
}

void RecordFrame::setRecordStatus(const QString& name) {
    m_status[2] = name;
    // The count leaves out the new-record entry: the second of five records shows 2/5.
    m_status[3] =
        QString::number(m_listIndex + 1) + QLatin1Char('/') + QString::number(m_entries.size() - 1);
    m_status[4] = common::Format(QDate::currentDate(), QStringLiteral("yyyy-mm-dd"));
}

void RecordFrame::openRecords() {
    m_status[1] = windowName();
    Cur_Key.clear();
    INI_Combo();
}

bool RecordFrame::Form_Unload() {
    if (m_modified) {
        const Answer a =
            platform::ui::msgBox(QStringLiteral("此次修改需保存吗?"), Icon::Information,
                                 QStringLiteral("提示"), Buttons::YesNoCancel);
        // Yes closes only when the check and save both succeed, No discards the edits and closes,
        // and any other answer keeps the window open.
        if (a == Answer::Yes) {
            if (!Check01() || !SAVE_Data(Cur_Key))
                return false;
        } else if (a == Answer::No) {
            m_modified = false;
        } else {
            return false;
        }
    }
    return true;
}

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
    }
}

void RecordFrame::toolSave() {
    // A click on the inactive SAVE button is ignored.
    if (!m_saveActive)
        return;
    if (!Check01())
        return;
    if (!SAVE_Data(Cur_Key))
        return;
    // The list is rebuilt so a new or renamed record shows under its stored name.
    INI_Combo();
}

QString RecordFrame::deleteQuestion(const QString& entryText) const {
    return QStringLiteral("确实要删除") + QStringLiteral("\r\n") + QStringLiteral("    ") +
           entryText + QStringLiteral("   ?");
}

void RecordFrame::toolDelete() {
    if (m_listIndex < 0) {
        platform::ui::msgBox(QStringLiteral("请在左边选择需删除的项目。"), Icon::Information,
                             QStringLiteral("提示"));
        return;
    }
    // The new-record entry has no row to delete.
    if (isNewEntry(m_listIndex))
        return;
    const int p = m_listIndex;
    if (platform::ui::msgBox(deleteQuestion(m_entries[p]), Icon::Information,
                             QStringLiteral("提示"), Buttons::YesNo) != Answer::Yes)
        return;
    deleteRecord(Cur_Key);
    // The edits of a deleted record have nothing left to be saved into.
    m_modified = false;
    INI_Combo();
    // Example: deleting C from A, B, C and the new entry leaves A, B and the new entry, so
    // position 2 is now the new entry and B is shown; deleting A shows B at position 0.
    if (isNewEntry(p)) {
        if (m_entries.size() > 1)
            selectEntry(p - 1);
        else
            Cur_Key.clear();
    } else {
        selectEntry(p);
    }
}

void RecordFrame::toolFind() {
    if (!onFind)
        return;
    const int idx = onFind();
    // -1 means the find dialog chose nothing.
    if (idx != -1)
        selectEntry(idx);
}

} // namespace records::areas
