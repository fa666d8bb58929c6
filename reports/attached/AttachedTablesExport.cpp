/*
 * Connects the attached-table export to the current zoning held in App(), using the template
 * excout.sys from the program folder. The workbook writer shows a progress guard while exporting,
 * then reports completion and any failure of the release-plan summary. The text writer exports the
 * text files. installAttachedTableWriters registers both writers in the shared hook.
 */
#include "reports/attached/AttachedTablesExport.h"

#include "common/AppState.h"
#include "common/Dict.h"
#include "platform/ui/LOADPROM.h"
#include "platform/ui/MessageBox.h"
#include "reports/core/AttachedTableWriters.h"
#include "reports/core/ReleasePlanSummary.h"

#include <QApplication>
#include <QDir>

namespace reports {

namespace ui = platform::ui;

namespace {

QString templatePath() {
    return QDir(common::programDir()).filePath(QStringLiteral("excout.sys"));
}

ReleasePlanSummary defaultSummary() {
    // The default summary passes the zoning name to Write_Release_Plan_Summary, along with a
    // pointer for its error text.
    return [](const QString& name, QString& why) { return Write_Release_Plan_Summary(name, &why); };
}

} // namespace

bool writeAttachedTablesWorkbook(QWidget* parent, const QString& file, QString& why,
                                 const ReleasePlanSummary& summary) {
    auto& app = common::App();
    if (!app.Main_Conn) {
        why = QStringLiteral("没有打开的规划数据库。");
        return false;
    }
    WorkbookExport result;
    {
        // The guard lives only inside this block, so the progress display is gone before any
        // message box opens.
        ui::ProgressGuard progress(parent, QStringLiteral("正在写Excel文件,请等候..."));
        // An empty summary callback is replaced with the default one.
        result = exportTablesToWorkbook(*app.Main_Conn, app.Cur_FAQ_UID, app.Cur_Area_Type,
                                        templatePath(), file, summary ? summary : defaultSummary());
    }
    if (!result.saved) {
        why = result.why;
        return false;
    }
    ui::msgBox(QStringLiteral("Excel表输出完成..."), ui::Icon::Information, QStringLiteral("提示"),
               ui::Buttons::Ok, parent);
    // A failed summary only warns. The function still returns true, because the workbook is
    // already saved.
    if (result.summaryDue && !result.summaryWritten)
        ui::msgBox(QStringLiteral("投放计划汇总没有写出：") + result.summaryWhy, ui::Icon::Warning,
                   QStringLiteral("提示"), ui::Buttons::Ok, parent);
    return true;
}

bool writeAttachedTablesText(const QString& file, QString& why) {
    auto& app = common::App();
    if (!app.Main_Conn) {
        why = QStringLiteral("没有打开的规划数据库。");
        return false;
    }
    return exportTablesToText(*app.Main_Conn, app.Cur_FAQ_UID, app.Cur_Area_Type, templatePath(),
                              file, why);
}

void installAttachedTableWriters(const ReleasePlanSummary& summary) {
    AttachedTableWriters writers;
    writers.workbook = [summary](const QString& file, QString& why) {
        // The active window is looked up on each call, so the messages belong to whichever window
        // is active at that moment.
        return writeAttachedTablesWorkbook(QApplication::activeWindow(), file, why, summary);
    };
    writers.text = &writeAttachedTablesText;
    setAttachedTableWriters(std::move(writers));
}

} // namespace reports
