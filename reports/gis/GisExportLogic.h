// What the GIS export dialog decides without widgets: the mineral search,
// the list of chosen minerals, the checks before a run and the run itself.
#pragma once

#include "reports/core/GisExport.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>

namespace reports {

struct GisExportLogic {
    std::array<bool, 5> ticked{true, true, true, true, true};
    MineralOption option = MineralOption::All;
    QString chosen; // the chosen minerals: "code name" items joined by 、
    QString folder;

    // Minerals whose name contains the search text, as "code name", in
    // dictionary order; none for a blank text or one that starts with a
    // number other than 0.
    static QStringList search(const QString& text);
    // Adds an item to the chosen ones unless it is there already.
    void choose(const QString& item);
    // The message that stops a run, or empty when it may start.
    QString refusal() const;
    MineralCondition condition() const;

    // Exports every ticked content into the folder; `step` is called after
    // each of the five boxes, ticked or not. Returns the log.
    QString run(platform::db::Connection& conn, const QString& zoningKey, const QString& programDir,
                const std::function<void(int done)>& step = {}) const;
};

} // namespace reports
