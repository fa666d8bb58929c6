// The dialogs that copy existing rights of the current zoning into its
// planned rights as retained rights: the list read once, filtered by words
// (texts and their pinyin keys), ticked in memory, and the copy of the
// ticked rights with all their mineral rows in one transaction. The mining
// and exploration dialogs differ only in their tables, columns and the
// fields they carry over; each states them in a CopySettedSetup.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>
#include <vector>

namespace records::rights {

struct CopySettedSetup {
    QString sourceTable;      // DB_SETTED_...
    QString targetTable;      // DB_PLAN_...
    QString nameColumn;       // the right's name in both tables
    QString mineralColumn;    // mineral code of a row in both tables
    QString mineralLabel;     // dictionary label of the mineral code
    QString areaColumn;       // area in the source table
    QString areaFormat;       // "0.00##", "#.00##"
    QStringList extraColumns; // source columns shown between holder and dates, as read
    QStringList headers;      // every grid column, "序号" first and "UID" last
    QString settingType;      // NA_SETTING_TYPE of a copied right
    // Written on the main row only: target column, source column.
    std::vector<std::pair<QString, QString>> mainFields;
    // Written on every row.
    QStringList rowFields;
};

class CopySettedLogic {
public:
    struct Entry {
        QString key, mapNo, licence, name, holder, validFrom, validTo, area, mineral;
        QString nameKey, holderKey, mineralKey; // pinyin keys, made for the first filter
        QStringList extra; // the setup.s extraColumns
        QString tick;      // "√" while ticked
        QString readIn;    // "已读入" or "否"
    };

    CopySettedLogic(platform::db::Connection& conn, QString faqUid, CopySettedSetup setup);
    virtual ~CopySettedLogic() = default;
    CopySettedLogic(const CopySettedLogic&) = delete;
    CopySettedLogic& operator=(const CopySettedLogic&) = delete;

    const CopySettedSetup& setup() const { return m_setup; }
    const QStringList& columnHeaders() const { return m_setup.headers; }

    // Form_Load: reads the list once and shows every entry.
    void Form_Load();
    const std::vector<Entry>& entries() const { return m_entries; }
    // The entries the filter shows, by index into entries().
    const std::vector<int>& shown() const { return m_shown; }
    // The cells of a shown row (column 0 the row number, the key last).
    QStringList rowCells(int shownRow) const;

    void Text1_Change(const QString& filter);
    // Toggles the tick of every shown row from one end of a selection to the
    // other (0-based shown rows), when the column is "选择" (1).
    void MEDFLEX_Click(int column, int fromRow, int toRow);
    int tickedCount() const;

    // 确 定 / 确 认: asks, copies, true when the dialog closes with Dlg_Return 1.
    bool confirm();
    // The copy of the ticked rights; throws DbError (nothing copied).
    void Copy_Setted_To_Plan();

    // Keys and sequence numbers of the planned rights the last copy made.
    const std::vector<std::pair<QString, int>>& created() const { return m_created; }

    std::function<void()> onChanged;

private:
    bool matches(const Entry& e, const QStringList& words) const;
    void makeKeys();

    platform::db::Connection& m_conn;
    QString m_faqUid;
    CopySettedSetup m_setup;
    std::vector<Entry> m_entries;
    std::vector<int> m_shown;
    std::vector<std::pair<QString, int>> m_created;
    bool m_keysMade = false; // pinyin keys of the entries
};

} // namespace records::rights
