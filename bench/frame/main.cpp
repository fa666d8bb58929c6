// The record-window frame's steps through the zoning window's logic, on plan
// databases grown to 2,000 and 20,000 zonings with 100-point boundaries:
// opening the window, moving to another record, saving an existing and a new
// record, loading the find dialog's items from the list, and the login's
// integrity check of the whole file. Prints the
// median of 9 runs of each step at both sizes and the growth between them
// (10x the rows: 1.0 is flat, 10 is linear).
#include "bench/support/BenchSupport.h"
#include "common/AppState.h"
#include "common/ui/FindDialog.h"
#include "platform/db/Database.h"
#include "platform/ui/MessageBox.h"
#include "records/areas/FORMULA_AreaLogic.h"

#include <QApplication>
#include <QFileInfo>

#include <cmath>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int kRuns = 9;

QString boundaryText(int i) {
    // One ring of 100 points around a point that moves with i.
    QString t = QStringLiteral("1,100,");
    const double lon = 100 + (i % 200) * 0.1, lat = 25 + (i / 200 % 100) * 0.1;
    for (int k = 0; k < 100; ++k) {
        const double a = 6.2831853 * k / 100;
        t += QString::number(lon + 0.01 * std::cos(a), 'f', 6) + QLatin1Char(',') +
             QString::number(lat + 0.01 * std::sin(a), 'f', 6) + QLatin1Char(',');
    }
    return t + QStringLiteral("-1,0,0,");
}

void fill(platform::db::Connection& c, int n) {
    platform::db::Transaction tx(c);
    for (int i = 0; i < n; ++i)
        c.execute(QStringLiteral("insert into DB_FORMULA_AREA_MESS (FAQ_UID, QT_SEQUENCE, "
                                 "NA_AREA_NAME, NA_AREA_TYPE, QT_TOTAL_AREA, NA_AREA_COORDINATE) "
                                 "values (?, ?, ?, ?, ?, ?)"),
                  {QStringLiteral("K%1").arg(i, 8, 10, QLatin1Char('0')), i + 1,
                   QStringLiteral("示范区划%1号").arg(i), QStringLiteral("整装勘查区"), 12.5,
                   boundaryText(i)});
    tx.commit();
}

double timeIt(const std::function<void()>& step, const std::function<void()>& before = {}) {
    return bench::medianMs(step, kRuns, before);
}

struct Figures {
    double open, move, saveExisting, saveNew, find, integrity;
    double megabytes;
};

Figures run(int n) {
    bench::PlanCopy db;
    const QString& path = db.path;
    auto conn = db.conn;
    fill(*conn, n);
    common::App().Main_Conn = conn;

    Figures f{};
    {
        records::areas::FORMULA_AreaLogic w;
        f.open = timeIt([&]() { w.Form_Load(); });
        int pos = 0;
        f.move = timeIt([&]() { w.selectEntry(pos); }, [&]() { pos = (pos + 7) % n; });
        f.saveExisting = timeIt([&]() { w.Tool1_ButtonClick(QStringLiteral("SAVE")); },
                                [&]() {
                                    w.selectEntry(n / 2);
                                    w.setP1DATA(17, QStringLiteral("文号%1").arg(pos++));
                                });
        f.saveNew = timeIt([&]() { w.Tool1_ButtonClick(QStringLiteral("SAVE")); },
                           [&]() {
                               w.selectEntry(w.newEntryPosition());
                               w.setP1DATA(0, QStringLiteral("新区划%1").arg(pos++));
                           });
        f.find = timeIt([&]() {
            common::FindItems items;
            items.load(w.listModel().texts());
        });
    }
    // The login's integrity check reads every page of the file.
    f.integrity = timeIt([&]() { conn->checkIntegrity(); });
    common::App().Main_Conn.reset();
    conn->close();
    f.megabytes = QFileInfo(path).size() / 1048576.0;
    return f;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::ui::MessageScript script([](const platform::ui::Message& m) {
        std::fprintf(stderr, "unexpected box: %s\n", qPrintable(m.text));
        return platform::ui::Answer::No;
    });
    const Figures small = run(2000);
    const Figures large = run(20000);
    std::printf("frame step (median of %d)   2,000 rows   20,000 rows   growth\n", kRuns);
    auto line = [](const char* name, double a, double b) {
        std::printf("%-26s %9.2f ms %11.2f ms %8.2fx\n", name, a, b, a > 0 ? b / a : 0.0);
    };
    line("open", small.open, large.open);
    line("move", small.move, large.move);
    line("save existing", small.saveExisting, large.saveExisting);
    line("save new", small.saveNew, large.saveNew);
    line("find (load items)", small.find, large.find);
    line("login integrity check", small.integrity, large.integrity);
    std::printf("%-26s %9.1f MB %11.1f MB\n", "file size", small.megabytes, large.megabytes);
    return 0;
}
