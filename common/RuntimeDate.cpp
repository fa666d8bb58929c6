// Reading dates and times out of texts (IsDate, CDate).
#include "common/Runtime.h"
#include "common/RuntimeDetail.h"

#include <QTime>

#include <optional>

namespace common {

using detail::isDigit;
using detail::skipSpaces;

namespace {

// ---- dates -----------------------------------------------------------------

bool readInt(QStringView t, qsizetype& i, int maxDigits, int& out, int minDigits = 1) {
    // Reads up to maxDigits digits from i on and moves i past them. It fails only when fewer than
    // minDigits were read, and out holds the partial value either way. With 4 and 4, "2024-5-6"
    // gives 2024, while "24-5-6" fails.
    int v = 0, k = 0;
    while (i < t.size() && isDigit(t[i]) && k < maxDigits) {
        v = v * 10 + (t[i].unicode() - u'0');
        ++i;
        ++k;
    }
    out = v;
    return k >= minDigits;
}

// Hours and minutes of one or two digits are required, and seconds are optional. The range is
// checked only after all parts are read. i is left after the last digit, so the caller decides
// whether text may follow.
bool parseTime(QStringView t, qsizetype& i, QTime& out) {
    int h = 0, m = 0, s = 0;
    if (!readInt(t, i, 2, h))
        return false;
    if (i >= t.size() || t[i] != u':')
        return false;
    ++i;
    if (!readInt(t, i, 2, m))
        return false;
    if (i < t.size() && t[i] == u':') {
        ++i;
        if (!readInt(t, i, 2, s))
            return false;
    }
    if (h > 23 || m > 59 || s > 59)
        return false;
    out = QTime(h, m, s);
    return true;
}

std::optional<QDateTime> parseDate(QStringView text) {
    // QStringView::trimmed cuts all white space, not only the blanks that Trim cuts.
    QStringView t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    // A bare time.
    {
        // A separate index keeps i at 0 for the date reading when the text is not a time. "7:05"
        // gives 07:05:00 on the base day, while "7:05 x" falls through and then fails as a date.
        qsizetype j = 0;
        QTime tm;
        if (parseTime(t, j, tm) && j == t.size())
            return QDateTime(QDate(1899, 12, 30), tm);
    }
    int y = 0, m = 0, d = 0;
    if (!readInt(t, i, 4, y, 4))
        return std::nullopt;
    if (i >= t.size())
        return std::nullopt;
    const QChar sep = t[i];
    const bool chinese = sep == u'年';
    if (!chinese && sep != u'-' && sep != u'/' && sep != u'.')
        return std::nullopt;
    ++i;
    if (!readInt(t, i, 2, m))
        return std::nullopt;
    if (i >= t.size())
        return std::nullopt;
    if (chinese) {
        if (t[i] != u'月')
            return std::nullopt;
    } else if (t[i] != sep) {
        return std::nullopt;
    }
    ++i;
    if (!readInt(t, i, 2, d))
        return std::nullopt;
    if (chinese) {
        if (i >= t.size() || t[i] != u'日')
            return std::nullopt;
        ++i;
    }
    const QDate date(y, m, d);
    // Exactly four digits were read, so a year below 100 can only be one written with leading
    // zeros, such as "0099-01-01", and it is refused. QDate rejects days such as 2023-02-30.
    if (!date.isValid() || y < 100)
        return std::nullopt;
    if (i == t.size())
        return QDateTime(date, QTime(0, 0));
    const qsizetype before = i;
    skipSpaces(t, i);
    // A time after the date needs at least one blank or tab before it: "2024-01-02 7:05" passes,
    // but "2024-01-027:05" does not.
    if (i == before)
        return std::nullopt;
    QTime tm;
    if (!parseTime(t, i, tm) || i != t.size())
        return std::nullopt;
    return QDateTime(date, tm);
}

} // namespace

// ---- dates -----------------------------------------------------------------

bool IsDate(QStringView text) {
    return parseDate(text).has_value();
}

std::optional<QDateTime> CDate(QStringView text) {
    return parseDate(text);
}

std::optional<QDateTime> CDate(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return QDateTime(v.toDate(), QTime(0, 0));
    case QMetaType::QDateTime:
        return v.toDateTime();
    case QMetaType::QString:
        return parseDate(QStringView(v.toString()));
    default:
        return std::nullopt;
    }
}

bool IsDate(const QVariant& v) {
    return CDate(v).has_value();
}

} // namespace common
