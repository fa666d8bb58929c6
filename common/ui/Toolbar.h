// Toolbar looks of the record windows: every button that can be made
// unavailable has two images, key k (available) and k + "A" (unavailable),
// and a caption strip laid over its lower edge that shows while it is
// unavailable. The button itself stays enabled; handlers ignore clicks on a
// button whose image key ends in "A" (isToolUnavailable).
#pragma once

#include <QHash>
#include <QIcon>
#include <QString>

class QAction;
class QLabel;
class QToolBar;
class QWidget;

namespace common {

// The image list of a toolbar: key -> icon. Set it before Init_ToolTexT.
void setToolImages(QToolBar* toolbar, const QHash<QString, QIcon>& images);
// The image key a button shows now ("" when it has none).
QString toolImageKey(const QAction* button);
// Gives a button its image key (and the icon of that key, when the image
// list has it).
void setToolImageKey(QToolBar* toolbar, QAction* button, const QString& key);
// True when the button shows its unavailable look.
bool isToolUnavailable(const QAction* button);

// Builds the caption strips ToolTexT(1..n-1) of the form for the toolbar's
// buttons (the last button gets none): each button with an image key keeps
// that key as its tag and gets a hidden strip over its lower edge.
void Init_ToolTexT(QToolBar* toolbar, QWidget* form);
// Caption strip i of the form (1-based), nullptr when there is none.
QLabel* ToolTexT(QWidget* form, int index);
// Available look (image = tag, strip hidden) or unavailable look (image =
// tag + "A", strip shown in front). The toolbar argument is not needed.
void Set_ToolHot(QWidget* form, QToolBar* toolbar, QAction* button, bool enabled);

} // namespace common
