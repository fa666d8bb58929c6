// What a help page names against what its window shows: every quoted name
// (“…”) on a page must be a caption, menu item, tab, label or field hint of
// the window it belongs to.
#pragma once

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

namespace testsupport {

// What the user reads: without accelerators, brackets and blanks.
inline QString helpNormalised(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    text.remove(QRegularExpression(QStringLiteral("[\\s【】]")));
    return text;
}

inline QSet<QString> shownTexts(QWidget* window) {
    QSet<QString> texts{helpNormalised(window->windowTitle())};
    auto add = [&texts](const QString& t) {
        if (!t.isEmpty())
            texts.insert(helpNormalised(t));
    };
    for (auto* w : window->findChildren<QWidget*>()) {
        if (auto* b = qobject_cast<QAbstractButton*>(w)) {
            add(b->text());
            // A tool button's drop-down menu belongs to it.
            if (auto* tb = qobject_cast<QToolButton*>(w); tb && tb->menu())
                for (QAction* a : tb->menu()->actions())
                    add(a->text());
        } else if (auto* l = qobject_cast<QLabel*>(w)) {
            add(l->text());
        } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
            add(g->title());
        } else if (auto* e = qobject_cast<QLineEdit*>(w)) {
            add(e->placeholderText());
        } else if (auto* t = qobject_cast<QTabWidget*>(w)) {
            for (int i = 0; i < t->count(); ++i)
                add(t->tabText(i));
        } else if (auto* bar = qobject_cast<QTabBar*>(w)) {
            // A tab strip of its own, without a tab widget around it.
            for (int i = 0; i < bar->count(); ++i)
                add(bar->tabText(i));
        }
    }
    return texts;
}

// The quoted names of help/<topic>.html in the source tree.
inline QStringList helpPageNames(int topic) {
    QFile f(QStringLiteral(ZEN_SOURCE_DIR "/data/help/pages/%1.html").arg(topic));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString page = QString::fromUtf8(f.readAll());
    QStringList names;
    auto it = QRegularExpression(QStringLiteral("“([^”]+)”")).globalMatch(page);
    while (it.hasNext())
        names << it.next().captured(1);
    return names;
}

// The names of the page that the window does not show.
inline QStringList namesNotShown(int topic, QWidget* window) {
    const QSet<QString> texts = shownTexts(window);
    QStringList missing;
    for (const QString& name : helpPageNames(topic))
        if (!texts.contains(helpNormalised(name)))
            missing << name;
    return missing;
}

} // namespace testsupport
