// The picker's word filter over 100,000 rows, by a name fragment and by
// pinyin initials, next to a plain scan of the same strings for the same
// word. Prints the times and the ratio filter / plain scan.
#include "pickers/PickerLogic.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <cstdio>

namespace {

constexpr int kRows = 100000;

std::vector<pickers::Pick_Row_Rec> makeRows() {
    static const char* const places[] = {"河北", "河南", "湖北", "湖南", "山西", "山东"};
    static const char* const initials[] = {"hb", "hn", "hb", "hn", "sx", "sd"};
    static const char* const minerals[] = {"铁", "金", "磷", "铜", "煤"};
    std::vector<pickers::Pick_Row_Rec> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        auto& r = rows[size_t(i)];
        r[0] = QString::number(i);
        r[2] = QStringLiteral("一般矿区（勘查区）");
        r[3] = QString::fromUtf8(places[i % 6]) + QString::fromUtf8(minerals[i % 5]) +
               QStringLiteral("矿区%1").arg(i);
        r[4] = QString::fromLatin1(initials[i % 6]) + QStringLiteral("kq%1").arg(i);
        r[16] = QString::fromUtf8(minerals[i % 5]);
    }
    return rows;
}

double filterMs(pickers::PickFilterModel& m, const QString& word, int* shown) {
    QElapsedTimer t;
    t.start();
    m.setBoxText(word);
    *shown = m.rowCount();
    return double(t.nsecsElapsed()) / 1e6;
}

double plainMs(const std::vector<pickers::Pick_Row_Rec>& rows, const QString& word, int* shown) {
    QElapsedTimer t;
    t.start();
    int n = 0;
    for (const auto& r : rows)
        if (r[3].contains(word) || r[4].contains(word, Qt::CaseInsensitive))
            ++n;
    *shown = n;
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const auto rows = makeRows();
    pickers::PickRowModel src({{"序号", 600, pickers::CellAlign::Centre, -1},
                               {"区域名称", 3500, pickers::CellAlign::Left, 3}});
    src.setRows(rows);
    pickers::PickFilterModel m(&src);
    std::printf("rows: %d\n", kRows);
    for (const char* w : {"河北铁", "hb"}) {
        const QString word = QString::fromUtf8(w);
        int a = 0, b = 0;
        m.setBoxText({});
        const double f = filterMs(m, word, &a);
        const double p = plainMs(rows, word, &b);
        std::printf("word %-8s shown %6d  filter %8.2f ms  plain scan %8.2f ms (%d)  ratio %.2f\n",
                    w, a, f, p, b, p > 0 ? f / p : 0.0);
    }
    return 0;
}
