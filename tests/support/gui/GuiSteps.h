// What the window tests do as a user would, offscreen: answer the next
// modal dialog, type keys, click list items, and save pictures of windows.
#pragma once

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QString>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// Saves the widget as <name>.png into the folder the environment variable
// names; nothing when it is not set.
inline void saveShot(QWidget* w, const char* folderVariable, const QString& name) {
    const QString dir = qEnvironmentVariable(folderVariable);
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    w->grab().save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

// Runs f on the modal dialog the next exec() opens.
inline void whenModal(const std::function<void(QWidget*)>& f) {
    auto* timer = new QTimer;
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, f]() {
        if (QWidget* w = QApplication::activeModalWidget()) {
            timer->stop();
            timer->deleteLater();
            // Offscreen, activation is queued and may go back to the window
            // below; an inactive dialog gets no focus-in, so its rows would
            // not follow the focus.
            w->activateWindow();
            if (!QTest::qWaitFor([w]() { return w->isActiveWindow(); }))
                ADD_FAILURE() << "modal dialog never became active";
            f(w);
        }
    });
    timer->start();
}

// Types a text key by key, Chinese characters included.
inline void typeText(QWidget* w, const QString& text) {
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(c), Qt::NoModifier);
}

// Clicks the first item whose text ends with `endsWith`.
inline void clickItem(QListWidget* list, const QString& endsWith) {
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().endsWith(endsWith)) {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(i)).center());
            return;
        }
    ADD_FAILURE() << "no item " << endsWith.toStdString();
}

// Clicks the middle of a cell.
inline void clickCell(QAbstractItemView* view, int row, int column) {
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(row, column)).center());
}

} // namespace testsupport
