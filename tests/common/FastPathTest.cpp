// The allocation-free routes of the coordinate readers must give exactly
// what the plain conversions give.
#include "common/CoordText.h"
#include "common/Coordinates.h"
#include "common/Runtime.h"
#include "common/RuntimeDetail.h"

#include <gtest/gtest.h>

#include <random>

using namespace common;

namespace {

// Checks round15 against a text round trip: format with eighteen decimal places, then read back
// with Val. Seed 7 makes the 200000 draws repeat each run, with a mantissa in [1,10) times 10^-3
// to 10^14 and the sign alternating with i.
TEST(FastPath, RoundingToFifteenDigitsMatchesTheText) {
    std::mt19937_64 rng(7);
    std::uniform_real_distribution<double> mant(1.0, 10.0);
    std::uniform_int_distribution<int> exp(-3, 14);
    for (int i = 0; i < 200000; ++i) {
        const double v = mant(rng) * std::pow(10.0, exp(rng)) * (i % 2 ? 1 : -1);
        const double viaText = Val(Format(v, QStringLiteral("0.000000000000000000")));
        ASSERT_EQ(round15(v), viaText) << v;
    }
    // Packed-degree sums, the values the reader rounds.
    for (int d = 70; d < 140; d += 7)
        for (int m = 0; m < 60; m += 7)
            for (int s = 0; s < 60; s += 3)
                for (int f = 0; f < 10000; f += 997) {
                    // Degree, minute, second and ten-thousandth-second parts summed as the reader
                    // sums them, e.g. d=70, m=7, s=3, f=997 gives 70 + 7/60 + 3/3600 +
                    // 997/36000000.
                    const double v = d + m / 60.0 + s / 3600.0 + f / 10000.0 / 3600.0;
                    ASSERT_EQ(round15(v),
                              Val(Format(v, QStringLiteral("###000.000000000000000000"))));
                }
}

TEST(FastPath, BoxOfTokensMatchesThePlainConversion) {
    const char* tokens[] = {
        "116.3020",         "039.27145000",      " 116.302 ", "116.",    "0116.30", "116.30201234",
        "116.302012345678", "116.3020123456789", "5.3",       ".5",      "0.0005",  "0.00005",
        "99.999999999999",  "116.3020  ",        "00039.27",  "1 16.30", "1.163e2",
    };
    for (const char* xt : tokens) {
        // Each token fills the x of the first two points. The third point's x is fixed at
        // 116.3120, so the box edges come from the token and that point.
        const QString text = QStringLiteral("1,3,%1,39.4510,%1,39.4410,116.3120,39.4410,-1,0,0,")
                                 .arg(QString::fromLatin1(xt));
        ZB_Box box{};
        ASSERT_TRUE(Get_ZB_Range(text, false, box)) << xt;
        // The expected value takes the plain route: Val to a number, CStr back to text, then
        // DMS_To_Degree.
        const double want = DMS_To_Degree(CStr(Val(QString::fromLatin1(xt))));
        const double east = DMS_To_Degree(QStringLiteral("116.312"));
        EXPECT_EQ(box[0], std::min(want, east)) << xt;
        EXPECT_EQ(box[1], std::max(want, east)) << xt;
    }
}

} // namespace
