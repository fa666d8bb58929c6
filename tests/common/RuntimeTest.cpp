/*
 * Tests the runtime helpers for trimming, leading-number reading, numeric checks, rounding
 * conversions, general and patterned number text, and date checks and formatting. Each test runs a
 * table of inputs against expected results and prints the input on a failure.
 */
#include "common/Runtime.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

using namespace common;

namespace {

struct ValCase {
    const char* text;
    double value;
};

// Only the space character is cut: a tab, CR and LF, and U+3000 all survive. The QString and
// QStringView overloads of Trim must give the same result.
TEST(Runtime, TrimCutsBlanksOnly) {
    struct Case {
        const char* text;
        const char* trim;
        const char* ltrim;
        const char* rtrim;
    };
    const Case cases[] = {
        {"  a b  ", "a b", "a b  ", "  a b"},
        {"", "", "", ""},
        {"   ", "", "", ""},
        {"\t1 ", "\t1", "\t1 ", "\t1"},
        {" 2\r\n", "2\r\n", "2\r\n", " 2\r\n"},
        {"\u3000x ", "\u3000x", "\u3000x ", "\u3000x"},
    };
    for (const auto& c : cases) {
        const QString t = QString::fromUtf8(c.text);
        EXPECT_EQ(Trim(t), QString::fromUtf8(c.trim)) << c.text;
        EXPECT_EQ(Trim(QStringView(t)).toString(), QString::fromUtf8(c.trim)) << c.text;
        EXPECT_EQ(LTrim(t), QString::fromUtf8(c.ltrim)) << c.text;
        EXPECT_EQ(RTrim(t), QString::fromUtf8(c.rtrim)) << c.text;
    }
}

// Val drops blanks, tabs and newlines anywhere, so "1 2 3" gives 123 and "  -  7" gives -7. It
// stops at the first character that cannot continue a number: "3,5" gives 3 and "1.2.3" gives 1.2.
// It reads &H hex (16), D as an exponent ("1d2" gives 100), and ignores a bare trailing "e".
TEST(Runtime, ValReadsTheLeadingNumber) {
    const ValCase cases[] = {
        {"116.3020", 116.302}, {" 12.5abc", 12.5}, {"1 2 3", 123}, {"abc", 0},     {"", 0},
        {"-3.5e2", -350},      {"&H10", 16},       {".5", 0.5},    {"1e", 1},      {"1d2", 100},
        {"  -  7", -7},        {"3,5", 3},         {"1.2.3", 1.2}, {"\t\n42", 42}, {"+8", 8},
        {"0039.27", 39.27},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(Val(QString::fromUtf8(c.text)), c.value) << c.text;
    // Overflow in either direction clamps to ±DBL_MAX, and so does a run of 5000 nines.
    EXPECT_EQ(Val(QStringLiteral("1e999")), DBL_MAX);
    EXPECT_EQ(Val(QStringLiteral("-1e999")), -DBL_MAX);
    EXPECT_EQ(Val(QString(5000, u'9')), DBL_MAX);
}

// The whole text must be one number, with blanks around it allowed. Commas in the digits
// ("1,000"), a blank after the sign ("- 5") and a trailing point are accepted. Trailing letters, a
// second point and values beyond double range ("1e400") are rejected. ToNumber drops the commas:
// "1,234.5" gives 1234.5.
TEST(Runtime, IsNumericTakesTheWholeText) {
    const std::pair<const char*, bool> cases[] = {
        {"12.5", true},  {" 12 ", true},   {"abc", false},   {"", false},      {" ", false},
        {"1,000", true}, {"1e5", true},    {"1e", false},    {"-", false},     {".", false},
        {"+.5", true},   {"&HFF", true},   {"12abc", false}, {"1e400", false}, {"- 5", true},
        {"1.", true},    {"1.2.3", false}, {"中", false},
    };
    for (const auto& [t, ok] : cases)
        EXPECT_EQ(IsNumeric(QString::fromUtf8(t)), ok) << t;
    EXPECT_TRUE(IsNumeric(QVariant(3)));
    EXPECT_FALSE(IsNumeric(QVariant()));
    EXPECT_EQ(*ToNumber(QStringLiteral("1,234.5")), 1234.5);
}

// CInt rounds halves to the even neighbour: 2.5 gives 2, 3.5 gives 4, -2.5 gives -2. CLng reaches
// 4.5e9, CInt clamps 1e12 to INT32_MAX and NaN to 0, Int floors -2.5 to -3, and Fix truncates it
// to -2.
TEST(Runtime, WholeNumbersRoundHalvesToEven) {
    const std::pair<double, int> cases[] = {{2.5, 2}, {3.5, 4},    {-2.5, -2}, {0.5, 0},
                                            {1.5, 2}, {2.4999, 2}, {-0.6, -1}, {7, 7}};
    for (const auto& [v, r] : cases)
        EXPECT_EQ(CInt(v), r) << v;
    EXPECT_EQ(CLng(4.5e9), 4500000000LL);
    EXPECT_EQ(CInt(1e12), INT32_MAX);
    EXPECT_EQ(CInt(std::nan("")), 0);
    EXPECT_EQ(Int(-2.5), -3);
    EXPECT_EQ(Fix(-2.5), -2);
}

// CStr keeps 15 significant digits, so 1/3 shows fifteen threes and 1234567890123456 rounds to
// 1.23456789012346E+15. It switches to E notation with a signed two-digit exponent at 1e15 and at
// 1e-5, but not at 123456789012345 or 0.0001.
TEST(Runtime, GeneralNumberTextHasFifteenDigits) {
    const std::pair<double, const char*> cases[] = {
        {0.5, "0.5"},
        {1.0 / 3.0, "0.333333333333333"},
        {1e15, "1E+15"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E+15"},
        {0.00001, "1E-05"},
        {0.0001, "0.0001"},
        {116.505555555556, "116.505555555556"},
        {-2.5, "-2.5"},
        {100, "100"},
        {0, "0"},
        {3500000, "3500000"},
    };
    for (const auto& [v, t] : cases)
        EXPECT_EQ(CStr(v), QString::fromLatin1(t)) << t;
    EXPECT_EQ(CStr(QVariant()), QString());
    EXPECT_EQ(CStr(QVariant(QDate(2026, 3, 4))), QStringLiteral("2026-03-04"));
}

// A non-negative value gets a leading blank where a negative one gets its minus sign, and a value
// under 1 has no zero before the point.
TEST(Runtime, StrPutsABlankBeforeNonNegativeNumbers) {
    EXPECT_EQ(Str(5), QStringLiteral(" 5"));
    EXPECT_EQ(Str(-5), QStringLiteral("-5"));
    EXPECT_EQ(Str(0.5), QStringLiteral(" .5"));
    EXPECT_EQ(Str(0), QStringLiteral(" 0"));
    EXPECT_EQ(Str(-2147217900), QStringLiteral("-2147217900"));
}

struct FormatCase {
    double v;
    const char* pattern;
    const char* text;
};

// In a pattern, 0 pads and # shows a digit only when needed: 5 with "###000.0000" gives
// "005.0000". Halves round away from zero, as 2.5 to "3". "0.##" keeps the point on 10, giving
// "10.". -0.001 rounded to "0.00" loses its sign. Sections after ";" serve negatives and zero.
// Digits past 15 significant places come out as zeros.
TEST(Runtime, FormatNumberPatterns) {
    const FormatCase cases[] = {
        {116.302, "###000.0000", "116.3020"},
        {39.4527145, "###000.00000000", "039.45271450"},
        {5.0000000050, "###000.0000", "005.0000"},
        {116.3059995, "###000.0000", "116.3060"},
        {5, "##0°", "5°"},
        {116, "##0°", "116°"},
        {3, "00′", "03′"},
        {0, "00″", "00″"},
        {0.5, "#.00", ".50"},
        {0, "#.00", ".00"},
        {12.345, "#.00", "12.35"},
        {1234.5, "0.00", "1234.50"},
        {2.5, "0", "3"},
        {1.005, "0.00", "1.01"},
        {0.125, "0.0##", "0.125"},
        {0.1, "0.0##", "0.1"},
        {3, "0.0##", "3.0"},
        {12.34567, "0.0###", "12.3457"},
        {2.5, "0.000#", "2.500"},
        {1.23456789, "0.0000####", "1.23456789"},
        {1.5, "0.0000####", "1.5000"},
        {7.25, "000.0000####", "007.2500"},
        {12.5, "####00.0000", "12.5000"},
        {0.05, "0.##", "0.05"},
        {10, "0.##", "10."},
        {116.505555, "###000.000000", "116.505555"},
        {-5, "##0°", "-5°"},
        {-0.001, "0.00", "0.00"},
        {1234567.891, "#,##0.00", "1,234,567.89"},
        {0.256, "0.00%", "25.60%"},
        {-3, "0;(0)", "(3)"},
        {0, "0;(0);\"zero\"", "zero"},
        {116.505555555556, "###000.000000000000000000", "116.505555555556000000"},
        {12.5, "@", "12.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Format(c.v, QString::fromUtf8(c.pattern)), QString::fromUtf8(c.text))
            << c.v << " " << c.pattern;
}

// Pattern letters ignore case. mm means month after a year but minute after hh, N is always
// minute, and single m or d print without padding.
TEST(Runtime, FormatDatePatterns) {
    const QDateTime dt(QDate(2026, 1, 5), QTime(9, 7, 3));
    const std::pair<const char*, const char*> cases[] = {
        {"YYYY/MM/DD", "2026/01/05"},
        {"YYYY-MM-DD", "2026-01-05"},
        {"yyyy-mm-dd", "2026-01-05"},
        {"YYYY年MM月DD日", "2026年01月05日"},
        {"yyyy年m月d日", "2026年1月5日"},
        {"YYYY/M/D", "2026/1/5"},
        {"Hh:Nn", "09:07"},
        {"hh:mm:ss", "09:07:03"},
    };
    for (const auto& [p, t] : cases)
        EXPECT_EQ(Format(dt, QString::fromUtf8(p)), QString::fromUtf8(t)) << p;
    // Variants: empty stays empty, a date text follows the date pattern.
    EXPECT_EQ(Format(QVariant(), QStringLiteral("YYYY/MM/DD")), QString());
    EXPECT_EQ(Format(QVariant(QString()), QStringLiteral("#.00")), QString());
    EXPECT_EQ(Format(QVariant(QStringLiteral("2026-1-5")), QStringLiteral("YYYY/MM/DD")),
              QStringLiteral("2026/01/05"));
    EXPECT_EQ(Format(QVariant(QStringLiteral("0.5")), QStringLiteral("#.00")),
              QStringLiteral(".50"));
    EXPECT_EQ(Format(QVariant(12.0), QStringLiteral("#.00")), QStringLiteral("12.00"));
}

// -, / and . are each accepted as the separator, but not mixed. The separator-character form is
// also accepted. Impossible days are rejected: Feb 30, and Feb 29 except in a leap year such as
// 2024. A time alone or after a date passes, 25:00 fails, a year and month alone fails, trailing
// text fails, and surrounding blanks pass.
TEST(Runtime, IsDateAcceptsTheUsualDateTexts) {
    const std::pair<const char*, bool> cases[] = {
        {"2026-01-05", true},
        {"2026/1/5", true},
        {"2026.1.5", true},
        {"2026年1月5日", true},
        {"2026-02-30", false},
        {"abc", false},
        {"", false},
        {"2026-01-05 12:30", true},
        {"2026-01-05 12:30:59", true},
        {"12:30", true},
        {"2026-1", false},
        {"2026-01-05x", false},
        {"2026-1/5", false},
        {"25:00", false},
        {"2024-02-29", true},
        {"2023-02-29", false},
        {" 2026-01-05 ", true},
    };
    for (const auto& [t, ok] : cases)
        EXPECT_EQ(IsDate(QString::fromUtf8(t)), ok) << t;
    EXPECT_EQ(CDate(QStringView(u"2026年3月4日"))->date(), QDate(2026, 3, 4));
    EXPECT_TRUE(IsDate(QVariant(QDate(2026, 1, 1))));
    EXPECT_FALSE(IsDate(QVariant()));
}

} // namespace
