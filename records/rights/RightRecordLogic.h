// The record-frame side that the four right windows share: the zoning's
// rights listed by their main rows, the table from the catalogue, delete of
// every row of a right, the store through the one right writer (which
// hands back the key and sequence), the seven-button toolbar with its
// 图查询 and 导入/读取 commands through the program's windows, the
// registration link check and the copy of existing rights. A window adds
// only its boxes and its rules.
#pragma once

#include "common/ProgramWindows.h"
#include "common/RightTables.h"
#include "common/RightWriter.h"
#include "records/frame/RecordFrame.h"
#include "records/minerals/MineralDialogLogic.h"

#include <QString>

#include <functional>
#include <optional>

namespace records::rights {

// What the mineral button hands to the mineral dialog: the right (with its
// own QT_SEQUENCE, never another window's) and row 1 as the window fills
// it when the stored rows leave it empty (type and unit: mining windows).
struct MineralRequest {
    minerals::MineralDialogInput input;
    bool prefill = false;
    QString code, name, type, metalUnit;
};

class RightRecordLogic : public frame::RecordFrame {
public:
    const common::RightTableInfo& rightTable() const { return m_table; }
    std::vector<frame::ToolDef> toolbar() const override;

    // The box the last failed check named, which the form focuses (-2: the
    // boundary grid; -1: none).
    static constexpr int kGridBox = -2;
    int focusBox = -1;

protected:
    RightRecordLogic(common::RightKind kind, QString readCaption, QString readTip);

    QString windowName() const override { return m_table.kindText; }
    QString table() const override { return m_table.table; }
    QString keyField() const override { return QStringLiteral("ITEM_UID"); }
    QString mainRowCondition() const override {
        return QString::fromLatin1(common::kMainRowCondition);
    }
    // The current zoning's rights.
    QString listFilter(QVariantList& params) const override;
    // Every row of the right in its zoning.
    bool deleteRecord(const QString& key) override;
    // ReadDisk: the window's read-in; Map: the map on the shown right.
    void onTool(const QString& key) override;
    virtual void readDisk() = 0;

    // Stores the right (rows.key and rows.faqUid are filled in here) with
    // the list kept in step; the stored key and sequence, or nothing after
    // the message of what failed.
    std::optional<common::StoredRight> storeRight(QString& key, common::RightRows rows);

    // Check01's refusal: the message (critical, titled "错误" unless told
    // otherwise), the box to focus; false.
    bool refuse(int box, const QString& text, const QString& title = QStringLiteral("错误"));

    // The registration database of this kind of right is linked; otherwise
    // says where to link it and gives false.
    bool registrationLinked() const;
    // 导入 of the existing-right windows and 调采矿权库/调探矿权库.
    void importRegistered();
    void pickRegistered(std::function<void(const common::RegisteredRight&)> apply);
    // 读取 of the planned-right windows: the copy dialog of existing rights;
    // the list is read again when it copied.
    void copyExisting(const std::function<bool()>& dialog);

private:
    common::Registration registration() const;

    const common::RightTableInfo& m_table;
    QString m_readCaption, m_readTip;
};

} // namespace records::rights
