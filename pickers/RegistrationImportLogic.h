// The registration import dialogs (导入 of the windows of existing rights)
// without widgets: the candidate list near the current zoning, the list of
// collected rows with its rules, and what an import tells the user.
#pragma once

#include "pickers/RegisteredPickerLogic.h"

namespace pickers {

// Columns of both lists, chooser entries, title and note of a dialog.
std::vector<common::PickColumn> importColumns(Registration which);
QStringList importChooser(Registration which);
QString importTitle(Registration which);
QString importNote(Registration which);
// Header of the hidden key column ("CK_GUID" or "申请序号").
QString importKeyHeader(Registration which);

// The record of one candidate row.
common::Pick_Row_Rec candidateRecord(Registration which, const RegRow& row, RegTexts& texts);
// The candidates of a source near the zoning.
std::vector<common::Pick_Row_Rec> loadCandidates(RegistrationAccess& access, Registration which,
                                         RegSource source, const ZoningBox& box);

// The box an import ends with: "导入完成...", or for a cancelled import
// that nothing was imported.
QString importMessage(const ImportOutcome& outcome);

// The rows collected for the import (MEDSFLEX): at most 80, each shown with
// its number and the candidate's cells. Picks beyond 80 are ignored silently.
class CollectedModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int kMaxRows = 80;

    explicit CollectedModel(Registration which, QObject* parent = nullptr);

    // Double click on a candidate of `source` shown as number `shownNumber`:
    // appended with that number unless a collected row has the same name.
    // False when nothing was added.
    bool addByDoubleClick(const common::Pick_Row_Rec& row, RegSource source, int shownNumber);
    // 选中 on candidate rows of `source` in order: each appended unless that
    // row (key and source) is collected already, the list then numbered 1,
    // 2, …; stops at 80. The number of rows added.
    int addSelected(const std::vector<common::Pick_Row_Rec>& rows, RegSource source);
    // Double click on a collected row, or 删除 of the rows first..last;
    // the rest numbered 1, 2, ….
    void dropRows(int first, int last);
    // The row moved into the first place (the cells of the two rows change
    // places, the numbers stay).
    void moveToFirst(int row);

    bool isFull() const { return int(m_rows.size()) >= kMaxRows; }
    // Keys of the collected rows, first to last, with their sources.
    QStringList keys() const;
    std::vector<PickedKey> picked() const;
    const common::Pick_Row_Rec& record(int row) const { return m_rows[size_t(row)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

private:
    void renumber();

    std::vector<common::PickColumn> m_columns;
    std::vector<common::Pick_Row_Rec> m_rows;
    std::vector<RegSource> m_sources;
    std::vector<int> m_numbers;
};

} // namespace pickers
