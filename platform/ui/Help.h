// Help pages are HTML files in the program folder's help/ folder, one per
// topic number ("1001.html"); index.html lists them.
#pragma once

#include <QString>

class QWidget;

namespace platform::ui {

// The folder the help window reads (default: <application dir>/help).
void setHelpDir(const QString& dir);
QString helpDir();
// Opens (or raises) the help window on a topic; a topic without a page opens
// the contents page.
void showHelp(int topic, QWidget* parent = nullptr);
// F1 inside `window` opens the topic.
void installHelpKey(QWidget* window, int topic);

} // namespace platform::ui
