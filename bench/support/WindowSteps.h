// The steps every right window is timed on, through its logic and through
// the database layer alone: opening it on the zoning, moving to the last
// right (and to the one before it, in turn), and saving the shown right
// with its name and boundary changed.
#pragma once

#include "bench/support/BenchSupport.h"
#include "bench/support/RawRight.h"

#include <functional>
#include <memory>

namespace bench {

struct WindowSteps {
    const RawRight& raw;
    QString zoning;
    // Whether the window reads the shown right's mineral rows through on
    // opening, as the existing-right windows do.
    bool walkMinerals = false;
    std::function<QString(int)> boundary;
};

// `edit` puts a new name and boundary into the shown right as a user would.
template <class Logic>
void timeWindow(Steps& f, const WindowSteps& s,
                const std::function<void(Logic&, const QString&, const QString&)>& edit) {
    const RawRight& raw = s.raw;
    auto w = std::make_unique<Logic>();
    f[QStringLiteral("open window")] = {medianMs([&]() {
                                            w = std::make_unique<Logic>();
                                            w->Form_Load();
                                        }),
                                        medianMs([&]() {
                                            const QString first = raw.list(s.zoning);
                                            if (s.walkMinerals)
                                                raw.right(first, true);
                                            else
                                                raw.mainRow(first);
                                        })};

    const int last = w->newEntryPosition() - 1;
    const QString lastKey = w->keyAt(last);
    int turn = 0;
    f[QStringLiteral("move to last")] = {medianMs([&]() { w->selectEntry(last - (turn++ % 2)); }),
                                         medianMs([&]() { raw.right(lastKey, s.walkMinerals); })};

    w->selectEntry(last);
    int flip = 0;
    f[QStringLiteral("save right")] = {
        medianMs([&]() {
            ++flip;
            edit(*w, QStringLiteral("改名%1").arg(flip), s.boundary(flip));
            w->Tool1_ButtonClick(QStringLiteral("SAVE"));
        }),
        medianMs([&]() {
            ++flip;
            raw.save(lastKey, QStringLiteral("改名%1").arg(flip), s.boundary(flip));
        })};

    // A new right typed in and saved: processor time, as the step is short.
    int added = 0;
    f[QStringLiteral("save new right")] = {
        medianCpuMs([&]() {
            ++added;
            edit(*w, QStringLiteral("新增%1").arg(added), s.boundary(added));
            w->Tool1_ButtonClick(QStringLiteral("SAVE"));
        },
                    9, [&]() { w->selectEntry(w->newEntryPosition()); }),
        medianCpuMs([&]() {
            ++added;
            raw.add(s.zoning, QStringLiteral("新增%1").arg(added), s.boundary(added));
        })};
}

// Copying 500 existing rights into the plan: the dialog's list read, its
// ticks and its copy, against the same list read and rows copied (see
// copyRights).
template <class Dialog>
void timeCopy(Steps& f, platform::db::Connection& conn, const QString& zoning,
              const QString& listSql, const QString& table, const QString& copySql) {
    f[QStringLiteral("copy 500")] = {
        medianMs(
            [&]() {
                Dialog d(conn, zoning);
                d.Form_Load();
                d.MEDFLEX_Click(1, 0, 499);
                d.Copy_Setted_To_Plan();
            },
            3),
        medianMs([&]() { copyRights(conn, listSql, zoning, table, copySql, 500); }, 3)};
}

} // namespace bench
