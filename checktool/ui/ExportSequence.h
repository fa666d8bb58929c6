// The save dialog, overwrite question, text fallback and instructions offer
// that the check tool's three exporting windows run around their writers.
#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace checktool {

// Chooses the file to write; empty when cancelled. Tests replace it.
using SaveFileChooser = std::function<QString(QWidget* parent, const QString& proposed)>;
void setSaveFileChooser(SaveFileChooser chooser);
QString chooseSaveFile(QWidget* parent, const QString& proposed);

// Runs the sequence: excelWriter first (it reports its own success), on its failure (and Yes) the
// text writer, on success of that (and Yes) the instructions of mode.
void runExport(QWidget* parent, const QString& proposed,
               const std::function<bool(const QString&)>& excelWriter,
               const std::function<bool(const QString&)>& textWriter, int mode);

// The instructions window (modal).
void showExcelInstructions(QWidget* parent, const QString& path, int mode);

} // namespace checktool
