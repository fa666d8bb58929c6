// The frame every record window follows: the record list with its
// new-record entry last, the key and list position of the shown record, the
// pending-edit flag with the SAVE button's look, the save question before an
// edited record is left or the window closes, the status panels, and the
// toolbar's Save, Delete, Find, Exit and Help. Plain logic without widgets:
// a window derives from it, supplies its table and its record procedures,
// and its form mirrors the state (onChanged) and forwards the user's actions.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>

namespace records::areas {

// The last entry of every record list: character 255 followed by "...".
// Code never compares against it: the entry is known by its position.
QString newRecordEntryText();

// "错误代码: " / "存记录时出错！..." style text: prefix, the number (blank in
// front when not negative), LF CR, the description.
QString errorCodeText(const QString& prefix, int number, const QString& description);
// The program's own title for boxes that name none.
QString defaultBoxTitle();

class RecordFrame {
public:
    RecordFrame() = default;
    virtual ~RecordFrame() = default;
    RecordFrame(const RecordFrame&) = delete;
    RecordFrame& operator=(const RecordFrame&) = delete;

    // ---- state of the window ----
    QString Cur_Key;                 // key of the shown record, "" for a new one
    int Cur_Index = 0;               // list position of the shown record
    QStringList Rec_Keys;            // key per list position
    bool Skip_Click = false;         // swallows the event of moving the selection back
    platform::db::Recordset Cur_Rec; // open while a record is shown

    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }
    // The SAVE button's look: active after an edit, inactive when a record
    // is shown, cleared or saved. A click on the inactive button does nothing.
    bool saveActive() const { return m_saveActive; }
    void Set_ToolHot(bool active);
    // An edit that the save question asks about: modified, SAVE active.
    void markEdited();

    // ---- the record list (REG_COMBO) ----
    const QStringList& listEntries() const { return m_entries; }
    int listIndex() const { return m_listIndex; }
    int newEntryPosition() const { return static_cast<int>(m_entries.size()) - 1; }
    bool isNewEntry(int pos) const { return pos >= 0 && pos == newEntryPosition(); }
    // Selects a position, from code or by the user, and raises the list's
    // click handling when the selection changes.
    void selectEntry(int pos);
    void REG_COMBO_Click();
    void INI_Combo();
    // Tooltip of the list entry under the mouse (-1: none).
    QString entryTip(int pos) const;

    // ---- status bar (panels 1..4) ----
    QString statusPanel(int i) const { return i >= 1 && i <= 4 ? m_status[i] : QString(); }
    void setStatusPanel(int i, const QString& t);

    // ---- window life ----
    // The frame's part of opening: empty key, fill the list (which shows
    // the first record or the empty screen).
    void openRecords();
    // True when the window may close; asks the save question first.
    bool Form_Unload();

    // ---- toolbar (Tool1) ----
    void Tool1_ButtonClick(const QString& key);
    void toolSave();
    void toolDelete();
    void toolFind();

    // ---- record procedures supplied by the window ----
    virtual bool Check01() = 0;
    virtual void Clear_Text() = 0;
    // Adds (empty key: the new key is written back) or updates the row.
    // False when nothing was stored; the screen then stays modified.
    virtual bool SAVE_Data(QString& key) = 0;

    // ---- hooks the form sets ----
    std::function<void()> onChanged;  // refresh the widgets from the state
    std::function<int()> onFind;      // the find dialog: chosen position or -1
    std::function<void()> onExit;     // close the window
    std::function<void()> onHelp;     // show the window's help topic
    std::function<void()> onFirstTab; // select the first tab

    void changed() const {
        if (onChanged)
            onChanged();
    }

protected:
    // Name in status panel 1.
    virtual QString windowName() const = 0;
    // The list query: rows in display order with name and key.
    virtual QString listSql(QVariantList& params) const = 0;
    virtual QString listKeyField() const = 0;
    // The query of one record by key (one "?" for the key).
    virtual QString recordSql() const = 0;
    virtual void Show_Rec() = 0;
    // Deletes the shown record (and what hangs on it). False on failure
    // after the window has reported it.
    virtual bool deleteRecord(const QString& key) = 0;
    virtual QString deleteQuestion(const QString& entryText) const;

    // Panels 2 to 4 after a record was shown.
    void setRecordStatus(const QString& name);
    platform::db::Connection& conn() const;
    // Shows a database failure as "错误代码: ..." with the program's title.
    static void showDbError(const platform::db::DbError& e);

    // The store sequence of SAVE_Data. Opens the row of key in table, or for
    // an empty key a new row with a fresh key in keyField and the next
    // QT_SEQUENCE (the new key joins Rec_Keys at the selected position), has
    // fill copy the screen into it and updates it. When anything fails
    // nothing is stored: the pending row is cancelled, Rec_Keys and Cur_Index
    // are as before and the screen keeps its edits. On success a new key is
    // written back into key and the screen counts as saved.
    bool storeRecord(QString& key, const QString& table, const QString& keyField,
                     const std::function<bool(platform::db::Recordset&)>& fill);
    // Runs one write of fill; a value the row refuses is reported as
    // "存记录时出错！存在非法数据。代码: ..." and gives false.
    static bool writeField(const std::function<void()>& write);
    static bool writeField(platform::db::Recordset& rs, const QString& name, const QVariant& value);

    bool m_modified = false;

private:
    void revertSelection();

    bool m_saveActive = false;
    QStringList m_entries;
    int m_listIndex = -1;
    std::array<QString, 5> m_status;
};

} // namespace records::areas
