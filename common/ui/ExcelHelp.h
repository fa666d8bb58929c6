// The Excel help window ExcelNode and the export sequence around a table's
// writers: save dialog, overwrite question, the workbook, on its failure the
// text files beside a copy of the template, then the offer of the steps that
// finish the workbook by hand. The steps depend on the caller: the main
// program's texts are excelHelpText(); the check tool builds its own.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace common {

// The main program's steps for the workbook at `path`: mode 1 the attached
// tables (附表1.txt to 附表6.txt), 2 the project list (项目清单.txt); empty
// for any other mode.
QString excelHelpText(const QString& path, int mode);

// The help window (modal), showing `steps` under its fixed introduction.
void showExcelHelp(QWidget* parent, const QString& steps);

// Chooses the file to write; empty when cancelled. Tests replace it. The
// dialog, titled `title`, starts in the user's documents folder.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
void setSaveFileChooser(SaveFileChooser chooser);
QString chooseSaveFile(QWidget* parent, const QString& proposed, const QString& title = {});
// The chosen name as a workbook's: ".xlsx" added when it has no such ending,
// and in place of ".xls" (the content is always the newer format).
QString workbookFileName(const QString& chosen);

// Writes the file; false on failure with `why` saying what failed and where.
using ExportWriter = std::function<bool(const QString& file, QString& why)>;

// The steps for the file that was written.
using ExcelHelpSteps = std::function<QString(const QString& path)>;

// What a caller of runExport may change.
struct ExportOptions {
    // Opens the help for the file that was written, in place of the help
    // window with the caller's steps (the main program's windows open it by
    // mode).
    std::function<void(const QString& path)> openHelp;
    // The question before an existing file is replaced.
    QString overwriteQuestion = QStringLiteral("文件已经存在,是否覆盖?");
    // The title of the save dialog.
    QString dialogTitle;
};

// Runs the sequence: excelWriter first (it reports its own success); on its
// failure the reason, and (on Yes) the text writer; a failure of that is
// said with its reason; on its success (and Yes) the help window with the
// steps for the chosen file, or options.openHelp when given.
void runExport(QWidget* parent, const QString& proposed, const ExportWriter& excelWriter,
               const ExportWriter& textWriter, const ExcelHelpSteps& steps,
               const ExportOptions& options = {});

} // namespace common
