/*
 * Shared helpers of the right windows that move box text to and from a Recordset's columns, plus
 * the StoredBoundary state. Field names arrive as Latin-1 C strings and go through name().
 * StoredBoundary is used in order: show or clear when a right appears, edit when a boundary is
 * entered, toWrite before a save and saved after it.
 */
#include "records/rights/RightFields.h"

#include "common/AppState.h"
#include "common/Coordinates.h"
#include "common/RecordHelpers.h"
#include "common/RightTables.h"
#include "common/Runtime.h"

namespace records::rights {

using platform::db::Recordset;

namespace {

QString name(const char* field) {
    return QString::fromLatin1(field);
}

bool blank(const QString& text) {
    return text.trimmed().isEmpty();
}

} // namespace

QString str(Recordset& rs, const char* field) {
    return common::Get_FieldStr(rs.field(name(field)));
}

QString fmt(Recordset& rs, const char* field, const char* pattern) {
    return common::Format(rs.value(name(field)), QString::fromLatin1(pattern));
}

void setText(Recordset& rs, const char* field, const QString& text) {
    rs.field(name(field)).setValue(text);
}

void setNum(Recordset& rs, const char* field, const QString& text) {
    common::Set_FieldNum(rs.field(name(field)), text.trimmed());
}

void setDate(Recordset& rs, const char* field, const QString& text) {
    if (blank(text)) {
        rs.field(name(field)).setValue(QVariant());
        return;
    }
    // A text that is not blank but that CDate cannot read leaves the column as it was; dateRefused
    // reports such text.
    if (const auto d = common::CDate(QStringView(text)))
        rs.field(name(field)).setValue(d->date());
}

bool dateRefused(const QString& text) {
    return !blank(text) && !common::IsDate(text);
}

bool numberRefused(const QString& text) {
    return !blank(text) && !common::IsNumeric(text);
}

void showBounds(Recordset& rs, QString* boxes) {
    std::array<double, 4> range{0, 0, 0, 0};
    const QStringList fields = common::boxFields();
    for (int i = 0; i < 4; ++i) {
        const QVariant v = rs.value(fields[i]);
        const auto k = static_cast<size_t>(i);
        // A Null bound shows as 0, and so does a value that ToNumber cannot read.
        if (!v.isNull())
            range[k] = common::ToNumber(v).value_or(0.0);
        boxes[i] = common::Degree_To_DMSText(range[k]);
    }
    // Cur_Range is set even when every bound is Null, which gives all zeros.
    common::App().Cur_Range = {range[0], range[1], range[2], range[3]};
}

int sequenceOf(Recordset& rs) {
    return common::CInt(common::ToNumber(rs.value(QStringLiteral("QT_SEQUENCE"))).value_or(0));
}

void StoredBoundary::show(const QVariant& stored, bool readable) {
    m_stored = stored.isNull() ? QString() : stored.toString();
    // A blank text is never unreadable, so an empty stored boundary is never kept.
    m_unreadable = !readable && !blank(m_stored);
    m_edited = false;
}

void StoredBoundary::clear() {
    m_stored.clear();
    m_unreadable = m_edited = false;
}

std::optional<QString> StoredBoundary::toWrite(const QString& screenText) const {
    if (kept())
        return std::nullopt;
    return screenText;
}

// The written text becomes the stored one and counts as readable, so kept() stays false until the
// next show.
void StoredBoundary::saved(const std::optional<QString>& written) {
    if (!written)
        return;
    m_stored = *written;
    m_unreadable = m_edited = false;
}

} // namespace records::rights
