// The major-area window's logic (DB_MAIN_AREA_MESS, key DQ_UID), opened for
// one kind at a time (DIC_Kind 2, 4 or 5): name, area, setting date and the
// boundary with its bounding box.
#pragma once

#include "records/areas/AreaRecordLogic.h"

#include <QString>

#include <array>

namespace records::areas {

class Big_AreaLogic : public AreaRecordLogic {
public:
    Big_AreaLogic();

    // The kind's stored type text and its position in the type box; "" and -1
    // for a kind the window does not keep.
    static QString kindText(int dicKind);
    static int kindPosition(int dicKind);

    static constexpr int kBoxes = 7;
    // Characters box i may hold (its column's size; 0 for no limit).
    // The boxes: column, caption, kind, length and look.
    static frame::FormFields fields();
    int boxSize(int i) const;
    const QString& p1DATA(int i) const { return m_p1[static_cast<size_t>(i)]; }
    void setP1DATA(int i, const QString& text); // typed or set: fires p1DATA_Change
    int ChCBO() const { return m_chCbo; }
    QString caption;
    bool gridEditable = false;

    void Form_Load();
    bool Check01() override;
    void Clear_Text() override;
    bool Put_Rec(platform::db::Recordset& rs);
    bool SAVE_Data(QString& key) override;
    // The window closes: DIC_Kind goes back to 0.
    void Form_Unloaded();

    void p1DATA_Change(int index);
    void ChCBO_Click();

protected:
    QString windowName() const override { return QStringLiteral("大区基本信息"); }
    QString table() const override { return QStringLiteral("DB_MAIN_AREA_MESS"); }
    QString fieldCaption(const QString& column) const override;
    QString keyField() const override { return QStringLiteral("DQ_UID"); }
    QString listFilter(QVariantList& params) const override;
    void Show_Rec() override;

private:
    void showKind();

    std::array<QString, kBoxes> m_p1;
    int m_chCbo = -1;
};

} // namespace records::areas
