/*
 * Keeps the toolbar's available and unavailable looks entirely in Qt dynamic properties. The
 * toolbar holds its key-to-icon table; each action holds its current image key, its tag and a
 * pointer back to its toolbar; the form holds the list of caption labels. setToolImages must run
 * before setToolImageKey can find icons. Init_ToolTexT must run before Set_ToolHot, which needs
 * the tag, the toolbar pointer and the strip list it stores. Strip i belongs to the action at
 * position i - 1, so a strip is found again from the action's index plus one.
 */
#include "common/ui/Toolbar.h"
#include "platform/ui/Twips.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace common {

namespace {

// Property names for values that live on the toolbar, the actions and the form, so nothing here
// keeps state of its own.
constexpr const char* kImages = "zenToolImages";
constexpr const char* kImageKey = "zenImageKey";
constexpr const char* kTag = "zenTag";
constexpr const char* kToolBar = "zenToolBar";
constexpr const char* kStrips = "zenToolTexT";

// Twips at 15 per pixel.
using platform::ui::px;

using StripList = QList<QLabel*>;

} // namespace

void setToolImages(QToolBar* toolbar, const QHash<QString, QIcon>& images) {
    toolbar->setProperty(kImages, QVariant::fromValue(images));
}

QString toolImageKey(const QAction* button) {
    return button->property(kImageKey).toString();
}

void setToolImageKey(QToolBar* toolbar, QAction* button, const QString& key) {
    button->setProperty(kImageKey, key);
    if (toolbar) {
        button->setProperty(kToolBar, QVariant::fromValue(static_cast<QObject*>(toolbar)));
        const auto images = toolbar->property(kImages).value<QHash<QString, QIcon>>();
        const auto it = images.constFind(key);
        if (it != images.constEnd())
            button->setIcon(*it);
    }
}

bool isToolUnavailable(const QAction* button) {
    return toolImageKey(button).endsWith(u'A');
}

void Init_ToolTexT(QToolBar* toolbar, QWidget* form) {
    const QList<QAction*> buttons = toolbar->actions();
    StripList strips;
    strips.append(nullptr); // element 0 is the designed template
    for (int i = 1; i < buttons.size(); ++i) {
        // Strip i pairs with the action at i - 1, the numbering Set_ToolHot rebuilds with indexOf
        // + 1.
        QAction* b = buttons[i - 1];
        auto* strip = new QLabel(form);
        strip->setObjectName(QStringLiteral("ToolTexT_%1").arg(i));
        strip->hide();
        strips.append(strip);
        const QString key = toolImageKey(b);
        // A button without a key still has its hidden, unplaced strip, so later numbers stay
        // aligned.
        if (key.isEmpty())
            continue;
        b->setProperty(kTag, key);
        b->setProperty(kToolBar, QVariant::fromValue(static_cast<QObject*>(toolbar)));
        QWidget* w = toolbar->widgetForAction(b);
        if (!w)
            continue;
        // mapTo needs form to be an ancestor of the button widget.
        const QPoint topLeft = w->mapTo(form, QPoint(0, 0));
        const auto* tb = qobject_cast<QToolButton*>(w);
        const bool dropDown =
            b->menu() != nullptr || (tb && tb->popupMode() != QToolButton::DelayedPopup);
        const int width = w->width() - px(dropDown ? 240 : 60);
        const int height = px(180);
        strip->setGeometry(topLeft.x() + px(30), topLeft.y() + w->height() - height,
                           std::max(0, width), height);
        strip->setText(b->text());
    }
    form->setProperty(kStrips, QVariant::fromValue(strips));
}

QLabel* ToolTexT(QWidget* form, int index) {
    const auto strips = form->property(kStrips).value<StripList>();
    if (index < 1 || index >= strips.size())
        return nullptr;
    return strips[index];
}

void Set_ToolHot(QWidget* form, QToolBar* /*toolbar*/, QAction* button, bool enabled) {
    auto* bar = qobject_cast<QToolBar*>(button->property(kToolBar).value<QObject*>());
    const QString tag = button->property(kTag).toString();
    setToolImageKey(bar, button, enabled ? tag : tag + u'A');
    int index = -1;
    if (bar)
        index = static_cast<int>(bar->actions().indexOf(button)) + 1;
    QLabel* strip = index > 0 ? ToolTexT(form, index) : nullptr;
    if (!strip)
        return;
    if (enabled) {
        strip->hide();
    } else {
        strip->show();
        strip->raise();
    }
}

} // namespace common
