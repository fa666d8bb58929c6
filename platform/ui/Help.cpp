#include "platform/ui/Help.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QShortcut>
#include <QTextBrowser>
#include <QUrl>

namespace platform::ui {

namespace {
QString g_helpDir;

QPointer<QTextBrowser>& helpView() {
    static QPointer<QTextBrowser> view;
    return view;
}
} // namespace

void setHelpDir(const QString& dir) {
    g_helpDir = dir;
}

QString helpDir() {
    if (!g_helpDir.isEmpty())
        return g_helpDir;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

void showHelp(int topic, QWidget* parent) {
    const QDir dir(helpDir());
    QUrl url;
    const QString page = dir.filePath(QStringLiteral("%1.html").arg(topic));
    if (QFileInfo(page).isFile()) {
        url = QUrl::fromLocalFile(page);
    } else if (QFileInfo(dir.filePath(QStringLiteral("index.html"))).isFile()) {
        url = QUrl::fromLocalFile(dir.filePath(QStringLiteral("index.html")));
    } else {
        info(QStringLiteral("找不到帮助文件。"), QStringLiteral("提示"), parent);
        return;
    }
    // A window opened over a modal dialog must be its child, or the dialog
    // would block it.
    QWidget* owner = QApplication::activeModalWidget();
    auto& view = helpView();
    if (view && view->parentWidget() != owner) {
        view->close();
        view = nullptr;
    }
    if (!view) {
        view = new QTextBrowser(owner);
        view->setWindowFlags(Qt::Window);
        view->setAttribute(Qt::WA_DeleteOnClose);
        view->setWindowTitle(QStringLiteral("Zenvora软件联机帮助"));
        view->setOpenExternalLinks(false);
        view->resize(720, 560);
    }
    view->setSource(url);
    view->show();
    view->raise();
    view->activateWindow();
}

void installHelpKey(QWidget* window, int topic) {
    auto* sc = new QShortcut(QKeySequence(Qt::Key_F1), window);
    sc->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(sc, &QShortcut::activated, window,
                     [window, topic]() { showHelp(topic, window); });
}

} // namespace platform::ui
