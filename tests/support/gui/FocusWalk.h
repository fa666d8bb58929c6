// Walks a window's fields with Tab or Enter as a user would and tells the
// object names the focus passed through.
#pragma once

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QWidget>

namespace testsupport {

// Shows the window and makes it active, so that keys move the focus.
inline void activate(QWidget* window) {
    window->show();
    QApplication::setActiveWindow(window);
    (void)QTest::qWaitForWindowActive(window);
}

// From the child named `first`, presses `key` count times and gives the
// names of the widgets that had the focus, `first` included.
inline QStringList walkFocus(QWidget* window, const QString& first, int count, Qt::Key key) {
    QStringList seen;
    auto* w = window->findChild<QWidget*>(first);
    if (!w)
        return {QStringLiteral("no ") + first};
    w->setFocus(Qt::TabFocusReason);
    for (int i = 0;; ++i) {
        QWidget* f = QApplication::focusWidget();
        seen << (f ? f->objectName() : QStringLiteral("(none)"));
        if (i == count || !f)
            break;
        QTest::keyClick(f, key);
    }
    return seen;
}

// Enter moves on from every one-line box: for each line edit named in
// `order` with a name starting with `boxes`, Enter in it gives the focus to
// the name after it. Returns the steps that went wrong, "from->to (got)".
inline QStringList enterSteps(QWidget* window, const QStringList& order, const QString& boxes) {
    QStringList wrong;
    for (int i = 0; i + 1 < order.size(); ++i) {
        auto* e = window->findChild<QLineEdit*>(order[i]);
        if (!e || !order[i].startsWith(boxes))
            continue;
        e->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(e, Qt::Key_Return);
        QWidget* f = QApplication::focusWidget();
        const QString got = f ? f->objectName() : QStringLiteral("(none)");
        if (got != order[i + 1])
            wrong << order[i] + QStringLiteral("->") + order[i + 1] + QStringLiteral(" (") + got +
                         QLatin1Char(')');
    }
    return wrong;
}

// Tab in a several-line box moves on and types nothing: types "note", presses
// Tab, and tells what went wrong (empty when nothing did).
inline QString tabLeavesBox(QPlainTextEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(box, QStringLiteral("note"));
    QTest::keyClick(box, Qt::Key_Tab);
    if (QApplication::focusWidget() == box)
        return QStringLiteral("Tab kept the focus");
    if (box->toPlainText() != QStringLiteral("note"))
        return QStringLiteral("the box holds \"%1\"").arg(box->toPlainText());
    return QString();
}

} // namespace testsupport
