// The dialog that copies existing mining rights of the current zoning into
// its planned rights as "已设采矿权保留": the list read once, filtered by
// words (texts and their pinyin keys), ticked in memory, and the copy of
// the ticked rights with all their mineral rows in one transaction.
#pragma once

#include "platform/db/Database.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace records::mining {

class ID_SELECT_CK_SETTEDLogic {
public:
    struct Entry {
        QString key, mapNo, licence, name, nameKey, holder, holderKey, scale, scaleUnit, validFrom,
            validTo, area, mineral, mineralKey;
        QString tick;   // "√" while ticked
        QString readIn; // "已读入" or "否"
    };
    static const QStringList& headers(); // the 14 column headers

    ID_SELECT_CK_SETTEDLogic(platform::db::Connection& conn, QString faqUid);

    // Form_Load: reads the list once and shows every entry.
    void Form_Load();
    const std::vector<Entry>& entries() const { return m_entries; }
    // The entries the filter shows, by index into entries().
    const std::vector<int>& shown() const { return m_shown; }
    // The 14 cells of a shown row (column 0 the row number).
    QStringList rowCells(int shownRow) const;

    void Text1_Change(const QString& filter);
    // Toggles the tick of every shown row from one end of a selection to the
    // other (0-based shown rows), when the column is "选择" (1).
    void MEDFLEX_Click(int column, int fromRow, int toRow);
    int tickedCount() const;

    // 确 定: asks, copies, true when the dialog closes with Dlg_Return 1.
    bool confirm();
    // The copy of the ticked rights; throws DbError (nothing copied).
    void Copy_Setted_To_Plan();

    // Keys and sequence numbers of the planned rights the last copy made.
    const std::vector<std::pair<QString, int>>& created() const { return m_created; }

    std::function<void()> onChanged;

private:
    bool matches(const Entry& e, const QStringList& words) const;

    platform::db::Connection& m_conn;
    QString m_faqUid;
    std::vector<Entry> m_entries;
    std::vector<int> m_shown;
    QString m_filter;
    std::vector<std::pair<QString, int>> m_created;
};

} // namespace records::mining
