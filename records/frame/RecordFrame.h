// The frame every record window follows: the record list with its
// new-record entry last, the key and list position of the shown record, the
// pending-edit flag with the SAVE button's look, the save question before an
// edited record is left or the window closes, the status panels, the
// display-field choice and the toolbar's commands. Plain logic without
// widgets: a window derives from it, supplies its table, list fields,
// toolbar and record procedures, and its form mirrors the state (onChanged)
// and forwards the user's actions.
//
// The state carries neutral names (currentKey, currentIndex, modified);
// each window's header maps them to the names its own screens use.
#pragma once

#include "platform/db/Database.h"
#include "records/frame/RecordListModel.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace records::frame {

// "错误代码: " / "存记录时出错！..." style text: prefix, the number (blank in
// front when not negative), LF CR, the description.
QString errorCodeText(const QString& prefix, int number, const QString& description);
// The program's own title for boxes that name none.
QString defaultBoxTitle();

// One entry of the display-field box Combo2: its caption and the column the
// record list then shows.
struct DisplayField {
    QString caption;
    QString column;
};

// One toolbar button: key (what Tool1_ButtonClick receives), caption,
// picture key and tooltip.
struct ToolDef {
    QString key;
    QString caption;
    QString image;
    QString tip;
};

// Save, Delete, Find, Exit, Help.
std::vector<ToolDef> fiveButtonToolbar();
// ReadDisk (with the window's own caption and tooltip), Save, Delete, Map,
// Find, Exit, Help.
std::vector<ToolDef> sevenButtonToolbar(const QString& readCaption, const QString& readTip);

class RecordFrame {
public:
    RecordFrame();
    virtual ~RecordFrame();
    RecordFrame(const RecordFrame&) = delete;
    RecordFrame& operator=(const RecordFrame&) = delete;

    // ---- state of the window ----
    QString currentKey;               // key of the shown record, "" for a new one
    int currentIndex = 0;             // list position of the shown record
    platform::db::Recordset shownRow; // open while a record is shown

    bool modified() const { return m_modified; }
    void setModified(bool on) { m_modified = on; }
    // The SAVE button's look: active after an edit, inactive when a record
    // is shown, cleared or saved. A click on the inactive button does nothing.
    bool saveActive() const { return m_saveActive; }
    void Set_ToolHot(bool active);
    // An edit that the save question asks about: modified, SAVE active.
    void markEdited();

    // ---- the record list (REG_COMBO) ----
    RecordListModel& listModel() { return m_list; }
    const RecordListModel& listModel() const { return m_list; }
    QStringList listEntries() const { return m_list.texts(); }
    QString keyAt(int pos) const { return m_list.keyAt(pos); }
    int listIndex() const { return m_listIndex; }
    int newEntryPosition() const { return m_list.newEntryPosition(); }
    bool isNewEntry(int pos) const { return pos >= 0 && pos == newEntryPosition(); }
    // Selects a position, from code or by the user, and raises the list's
    // click handling when the selection changes.
    void selectEntry(int pos);
    void REG_COMBO_Click();
    // Reads the list afresh and selects the shown record again (the first
    // one when no record is shown).
    void INI_Combo();
    // Tooltip of the list entry under the mouse (-1: none).
    QString entryTip(int pos) const;

    // ---- display field (Combo2) ----
    const std::vector<DisplayField>& displayFields() const;
    int displayField() const { return m_field; }
    // Another field chosen: the list shows it and selects its first entry,
    // after the save question about the record on the screen.
    void Combo2_Click(int index);

    // ---- fields ----
    // Characters a text column of the window's table holds; 0 when it has no
    // size (long text, numbers, dates).
    int columnSize(const QString& column) const;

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
    // The window's buttons in order.
    virtual std::vector<ToolDef> toolbar() const { return fiveButtonToolbar(); }
    void Tool1_ButtonClick(const QString& key);
    void toolSave();
    void toolDelete();
    void toolFind();

    // ---- record procedures supplied by the window ----
    virtual bool Check01() = 0;
    virtual void Clear_Text() = 0;
    // Adds (empty key: the new key is written back) or updates the record.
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
    // The window's table and its key column.
    virtual QString table() const = 0;
    virtual QString keyField() const = 0;
    // The entries of Combo2; the first is selected when the window opens.
    virtual std::vector<DisplayField> listFields() const;
    // Which rows the list holds (without "where"; "" for all), with its
    // parameters. The list is in QT_SEQUENCE order.
    virtual QString listFilter(QVariantList& params) const;
    // The condition that picks a record's own row among the rows sharing its
    // key ("ID_MINE_NO<2" for a record with mineral rows; "" when the key is
    // unique).
    virtual QString mainRowCondition() const { return {}; }
    // The query of one record by key (one "?" for the key).
    virtual QString recordSql() const;
    virtual void Show_Rec() = 0;
    // True while Show_Rec shows again the record a save has just stored (the
    // list is read afresh after every save): what the user was told when the
    // record was first shown, such as a boundary that cannot be read, is not
    // told again.
    bool showingSavedAgain() const { return m_showingSaved; }
    // Deletes the shown record with every row of its key. False on failure
    // after the window has reported it.
    virtual bool deleteRecord(const QString& key);
    virtual QString deleteQuestion(const QString& entryText) const;
    // A toolbar key the frame does not handle itself (ReadDisk, Map, ...).
    virtual void onTool(const QString& key) { (void)key; }

    // Steps of the list click a window adds: after a stored record was shown
    // (mineral boxes), after the new-record entry cleared the screen, and at
    // the end of every click that showed something (sketch).
    virtual void recordShown() {}
    virtual void newEntryShown() {}
    virtual void listClickDone() {}

    // Panels 2 to 4 after a record was shown.
    void setRecordStatus(const QString& name);
    platform::db::Connection& conn() const;
    // Shows a database failure as "错误代码: ..." with the program's title.
    static void showDbError(const platform::db::DbError& e);

    // Fills one row of the record.
    using RowFill = std::function<bool(platform::db::Recordset&)>;
    // Stores the record of `key` ("" for a new one) in one transaction and
    // gives its key; nothing when a value was refused (after its message).
    // Throws DbError when the database fails; nothing is stored then either.
    using RecordWrite = std::function<std::optional<QString>(const QString& key)>;
    // The store sequence of SAVE_Data around a write: when it stores
    // nothing, the list and key are as before and the screen keeps its
    // edits (a database failure is shown); otherwise a new key is written
    // back into key and the screen counts as saved. Needs no selected entry.
    bool storeRecord(QString& key, const RecordWrite& write);
    // The same with the plain write of a table with one row per key: its
    // row, or for an empty key a new row with a fresh key and the next
    // QT_SEQUENCE, filled by fill.
    bool storeRecord(QString& key, const RowFill& fill);
    // The caption the screen shows for a column: refusals name the field
    // as the user sees it.
    virtual QString fieldCaption(const QString& column) const { return column; }
    // Refuses a text longer than its column holds, with a message naming the
    // field's caption. True when the text fits.
    bool checkLength(const QString& column, const QString& text) const;
    // Runs one write of fill for a column; a value the row refuses is
    // reported by the column's caption and gives false.
    bool writeField(const QString& column, const std::function<void()>& write) const;
    bool writeField(platform::db::Recordset& rs, const QString& column,
                    const QVariant& value) const;
    // The message of a value the row refused (by default the column's
    // caption); the right windows give the engine's number and text.
    virtual void reportRefusedField(const QString& column,
                                    const platform::db::DbError& e) const;

    // The list's query: key and text in display order.
    QString listSql(QVariantList& params) const;
    // Brings the entry of the saved record up to date in place: its text, a
    // new record before the new-record entry, a record no longer listed out.
    void listSaved();

    bool m_modified = false;
    bool m_skipClick = false; // swallows the event of moving the selection back

private:
    void revertSelection();
    void loadList();
    void changeList(const std::function<void()>& change);
    // Selects again after the list changed, as a fresh list would: the shown
    // record's position (0 when none or out of range), the empty screen for
    // an empty table.
    void reselect(bool first);
    QString listColumn() const;

    bool m_saveActive = false;
    bool m_listChanging = false;
    QString m_savedKey; // the record the last save stored, until a record is shown
    bool m_showingSaved = false;
    RecordListModel m_list;
    int m_listIndex = -1;
    mutable QHash<QString, int> m_columnSizes;  // upper-case column name to size, read once
    mutable std::vector<DisplayField> m_fields; // read from listFields() on first use
    mutable bool m_fieldsRead = false;
    int m_field = 0;
    std::array<QString, 5> m_status;
};

} // namespace records::frame
