// Help pages are HTML files in the program folder's help/ folder, one per
// topic number ("1001.html"); index.html lists them.
#pragma once

#include <QString>

class QWidget;

namespace platform::ui {

// The page file of a topic; falls back to index.html when the topic has none.
QString helpPagePath(const QString& helpDir, int topic);
// Opens (or raises) the help window on a topic.
void showHelp(int topic, QWidget* parent = nullptr);
// The folder the help window reads (default: <application dir>/help).
void setHelpDir(const QString& dir);
QString helpDir();

}  // namespace platform::ui
