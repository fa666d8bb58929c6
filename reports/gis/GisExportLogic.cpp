/*
 * Implements the widget-free side of the GIS dialog. search and choose build the chosen-mineral
 * text, refusal checks a run's preconditions, and condition turns the option and that text into a
 * MineralCondition. run exports each ticked content in the dialog's order and joins their log
 * texts.
 */
#include "reports/gis/GisExportLogic.h"

#include "common/Dict.h"
#include "common/Runtime.h"

namespace reports {

QStringList GisExportLogic::search(const QString& text) {
    QStringList items;
    // Text for which common::Val is nonzero, such as a typed code, finds nothing; names are
    // matched by substring.
    if (common::Trim(text).isEmpty() || common::Val(text) != 0)
        return items;
    for (const common::Mineral_Rec& m : common::Mineral_Dict)
        if (m.Mine_Name.contains(text))
            items << QString::number(m.Mine_Code) + u' ' + m.Mine_Name;
    return items;
}

void GisExportLogic::choose(const QString& item) {
    // The duplicate test is a substring test on the whole joined text.
    if (item.isEmpty() || chosen.contains(item))
        return;
    chosen = chosen.isEmpty() ? item : chosen + QStringLiteral("、") + item;
}

QString GisExportLogic::refusal() const {
    // The first failing check wins: contents, then chosen minerals, then folder.
    if (std::find(ticked.begin(), ticked.end(), true) == ticked.end())
        return QStringLiteral("至少选择一个转换内容...");
    if (option == MineralOption::Chosen && chosen.isEmpty())
        return QStringLiteral("转换条件选择自定义，至少选择一个矿种...");
    if (folder.isEmpty())
        return QStringLiteral("转换目录未选择...");
    return {};
}

MineralCondition GisExportLogic::condition() const {
    MineralCondition c;
    c.option = option;
    if (option == MineralOption::Chosen)
        c.chosen = chosenMineralCodes(chosen);
    return c;
}

QString GisExportLogic::run(platform::db::Connection& conn, const QString& zoningKey,
                            const QString& programDir,
                            const std::function<void(int done)>& step) const {
    QString log;
    // The condition is computed once and shared by all five contents.
    const MineralCondition c = condition();
    for (int i = 0; i < 5; ++i) {
        if (ticked[static_cast<size_t>(i)]) {
            const GisContent& content = gisContents()[static_cast<size_t>(i)];
            log += gisLogText(content,
                              exportGisContent(conn, content, zoningKey, c, folder, programDir));
        }
        // Called for every index, so progress always runs 1 to 5 whether a box is ticked or not.
        if (step)
            step(i + 1);
    }
    return log;
}

} // namespace reports
