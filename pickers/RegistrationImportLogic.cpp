/*
 * Builds the widget-free parts of the registration import dialogs: the columns, chooser entries,
 * title and note for mining or exploration, the candidate records read through RegistrationAccess
 * near a zoning box, and CollectedModel, the table of rows picked for import. loadCandidates turns
 * each row the access reports into a record through candidateRecord, sharing one RegTexts for
 * initials and field texts. The dialog adds those records to CollectedModel, which keeps rows,
 * sources and shown numbers in three parallel vectors of equal length. picked() hands keys and
 * sources to the import, and importMessage turns its outcome into the closing message.
 */
#include "pickers/RegistrationImportLogic.h"

#include "common/TextUtil.h"

namespace pickers {

namespace {

bool mining(Registration which) {
    return which == Registration::Mining;
}

} // namespace

// Each column's last value is the record cell it shows, matching the cells candidateRecord fills
// (2 licence, 8 applicant, 15 area, 16 mineral, 0 the key). The 序号 column takes -1, and the key
// column has width 0.
std::vector<common::PickColumn> importColumns(Registration which) {
    using A = common::CellAlign;
    const bool m = mining(which);
    return {{"序号", 600, A::Centre, -1},
            {"许可证号", 2200, A::Left, 2},
            {m ? "矿山名称" : "项目名称", 3500, A::Left, 3},
            {m ? "采矿权人" : "探矿权人", 3000, A::Left, 8},
            {m ? "矿区面积" : "总面积", 1500, A::Centre, 15},
            {m ? "开采矿种" : "勘查矿种", 1500, A::Centre, 16},
            {m ? "CK_GUID" : "申请序号", 0, A::Centre, 0}};
}

QStringList importChooser(Registration which) {
    const bool m = mining(which);
    return {QStringLiteral("全部内容"), m ? QStringLiteral("矿山名称") : QStringLiteral("项目名称"),
            QStringLiteral("许可证号"), QStringLiteral("申请人"),
            m ? QStringLiteral("开采矿种") : QStringLiteral("勘查矿种")};
}

QString importTitle(Registration which) {
    return mining(which) ? QStringLiteral("已设采矿权项目导入")
                         : QStringLiteral("已设探矿权项目导入");
}

QString importNote(Registration which) {
    QString t = QStringLiteral(
        "    系统根据当前区划四至坐标提取临近范围内已设置采矿权项目，显示在上部列表。鼠标双击"
        "选择待导入的采矿权项目至下部列表，点击【确认】将所选采矿权项目导入当前已设采矿权项目"
        "数据表中。");
    // The note is written for mining; for exploration every occurrence of 采矿权 in it is replaced by
    // 探矿权.
    if (!mining(which))
        t.replace(QStringLiteral("采矿权"), QStringLiteral("探矿权"));
    return t;
}

QString importKeyHeader(Registration which) {
    return mining(which) ? QStringLiteral("CK_GUID") : QStringLiteral("申请序号");
}

common::Pick_Row_Rec candidateRecord(Registration which, const RegRow& row, RegTexts& texts) {
    auto f = [&row](const char* column) { return row.text(QString::fromUtf8(column)); };
    const bool m = mining(which);
    common::Pick_Row_Rec r;
    // Cell 0 is the key that picked() later hands to the import: CK_GUID for mining, 申请序号 for
    // exploration, the same column that importKeyHeader names.
    r[0] = f(m ? "CK_GUID" : "申请序号");
    r[2] = f("许可证号");
    r[common::kNameIndex] = common::Clean_CellText(f(m ? "矿山名称" : "项目名称"));
    // Initials come from the cleaned name, not from the raw column text.
    r[common::kInitialsIndex] = texts.initials(r[common::kNameIndex]);
    r[8] = common::Clean_CellText(f("申请人"));
    r[9] = texts.initials(r[8]);
    r[15] = regNumber(f(m ? "矿区面积" : "总面积"), QStringLiteral("0.00"));
    // For mining the column read is 开采主矿种 while the list header says 开采矿种; fieldText receives the
    // column name together with the value.
    const QString mineral = m ? QStringLiteral("开采主矿种") : QStringLiteral("勘查矿种");
    r[16] = texts.fieldText(mineral, row.text(mineral));
    r[17] = texts.initials(r[16]);
    return r;
}

std::vector<common::Pick_Row_Rec> loadCandidates(RegistrationAccess& access, Registration which,
                                                 RegSource source, const ZoningBox& box) {
    // One RegTexts serves every row of a single load.
    RegTexts texts;
    std::vector<common::Pick_Row_Rec> rows;
    access.candidates(which, source, box, [&](const RegRow& row) {
        rows.push_back(candidateRecord(which, row, texts));
    });
    return rows;
}

QString importMessage(const ImportOutcome& outcome) {
    // A non-empty notDone (link or plan closed) wins over everything else; otherwise cancelled
    // decides, and refused rows never change the message.
    if (!outcome.notDone.isEmpty())
        return outcome.notDone;
    return outcome.cancelled ? QStringLiteral("导入已取消，未导入任何项目。")
                             : QStringLiteral("导入完成...");
}

CollectedModel::CollectedModel(Registration which, QObject* parent)
    : QAbstractTableModel(parent), m_columns(importColumns(which)) {}

bool CollectedModel::addByDoubleClick(const common::Pick_Row_Rec& row, RegSource source,
                                      int shownNumber) {
    // Fullness is checked first, so the 81st pick returns false and leaves the list untouched.
    if (isFull())
        return false;
    // Here duplicates are judged by name only, while addSelected compares key and source, so a
    // second right with the same name is never collected by double click.
    for (const common::Pick_Row_Rec& r : m_rows)
        if (r[common::kNameIndex] == row[common::kNameIndex])
            return false;
    const int n = int(m_rows.size());
    beginInsertRows({}, n, n);
    m_rows.push_back(row);
    m_sources.push_back(source);
    // The row keeps the number it had in the candidate list and no renumber follows, so numbers
    // can be out of sequence until an addSelected that adds rows, or a dropRows, renumbers them.
    m_numbers.push_back(shownNumber);
    endInsertRows();
    return true;
}

int CollectedModel::addSelected(const std::vector<common::Pick_Row_Rec>& rows, RegSource source) {
    int added = 0;
    for (const common::Pick_Row_Rec& row : rows) {
        if (isFull())
            break;
        bool present = false;
        // A row with the same key but the other source counts as new.
        for (size_t i = 0; i < m_rows.size(); ++i)
            present = present || (m_rows[i][0] == row[0] && m_sources[i] == source);
        if (present)
            continue;
        const int n = int(m_rows.size());
        beginInsertRows({}, n, n);
        m_rows.push_back(row);
        m_sources.push_back(source);
        // n + 1 is provisional; renumber below sets every number to its position anyway.
        m_numbers.push_back(n + 1);
        endInsertRows();
        ++added;
    }
    if (added > 0)
        renumber();
    return added;
}

void CollectedModel::dropRows(int first, int last) {
    // The span is clamped to the list, e.g. 3..99 on 5 rows becomes 3..4; an empty list or a span
    // with nothing left does nothing.
    first = std::max(first, 0);
    last = std::min(last, int(m_rows.size()) - 1);
    if (first > last)
        return;
    beginRemoveRows({}, first, last);
    m_rows.erase(m_rows.begin() + first, m_rows.begin() + last + 1);
    m_sources.erase(m_sources.begin() + first, m_sources.begin() + last + 1);
    m_numbers.erase(m_numbers.begin() + first, m_numbers.begin() + last + 1);
    endRemoveRows();
    renumber();
}

void CollectedModel::moveToFirst(int row) {
    if (row <= 0 || row >= int(m_rows.size()))
        return;
    // Only rows and sources swap and m_numbers stays, so the number column keeps its values and
    // both dataChanged reports start at column 1.
    std::swap(m_rows[0], m_rows[size_t(row)]);
    std::swap(m_sources[0], m_sources[size_t(row)]);
    emit dataChanged(index(0, 1), index(0, columnCount() - 1));
    emit dataChanged(index(row, 1), index(row, columnCount() - 1));
}

std::vector<PickedKey> CollectedModel::picked() const {
    std::vector<PickedKey> out;
    for (size_t i = 0; i < m_rows.size(); ++i)
        out.push_back({m_sources[i], m_rows[i][0]});
    return out;
}

QStringList CollectedModel::keys() const {
    QStringList out;
    for (const common::Pick_Row_Rec& r : m_rows)
        out << r[0];
    return out;
}

void CollectedModel::renumber() {
    for (size_t i = 0; i < m_numbers.size(); ++i)
        m_numbers[i] = int(i) + 1;
    if (!m_rows.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, 0));
}

int CollectedModel::rowCount(const QModelIndex& parent) const {
    // The table is flat: a valid parent has no rows or columns.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int CollectedModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant CollectedModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= int(m_rows.size()))
        return {};
    return common::pickCell(m_columns[size_t(index.column())], m_rows[size_t(index.row())],
                            m_numbers[size_t(index.row())], role);
}

QVariant CollectedModel::headerData(int section, Qt::Orientation o, int role) const {
    return common::pickHeader(m_columns, section, o, role);
}

} // namespace pickers
