// The help pages: HTML files in the program folder's help/ shown in one
// help window at a topic number; F1 in a window opens its topic.
#pragma once

class QWidget;

namespace shell {

// Shows topic (help/<topic>.html, else help/index.html at the anchor).
void showHelpTopic(int topic, QWidget* parent = nullptr);

// F1 anywhere in the window opens its topic.
void installHelpKey(QWidget* window, int topic);

} // namespace shell
