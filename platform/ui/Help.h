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
// The window's help topic: its int property "helpTopic", which the F1
// handler looks for from the focus widget up through its parents.
inline constexpr const char* kHelpTopicProperty = "helpTopic";
void installHelpKey(QWidget* window, int topic);
// The topic F1 opens for `w`: the first "helpTopic" on the way from w up
// through its parents, else the default topic (0 when none).
int helpTopicFor(const QWidget* w, int defaultTopic);

// The one F1 handler of the program (an application event filter): F1
// opens the topic of the widget that has the focus. A later call only
// changes the default topic.
void installHelpKeyHandler(int defaultTopic);

} // namespace platform::ui
