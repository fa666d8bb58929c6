#include "platform/ui/Help.h"

#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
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
    window->setProperty(kHelpTopicProperty, topic);
}

int helpTopicFor(const QWidget* w, int defaultTopic) {
    for (; w; w = w->parentWidget()) {
        bool ok = false;
        int topic = w->property(kHelpTopicProperty).toInt(&ok);
        // A work-area frame holds the focus itself at times (just opened, or
        // its title clicked): the window inside it decides.
        if (auto* frame = qobject_cast<const QMdiSubWindow*>(w); !ok && frame && frame->widget())
            topic = frame->widget()->property(kHelpTopicProperty).toInt(&ok);
        if (ok)
            return topic;
    }
    return defaultTopic;
}

namespace {

// Windows binding F1 each with its own shortcut made Qt find the key
// ambiguous inside a child window; one filter decides instead.
class HelpKeyFilter : public QObject {
public:
    using QObject::QObject;
    int defaultTopic = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        const auto type = event->type();
        if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier)
            return false;
        // Claiming the override keeps any F1 shortcut out; the press follows.
        event->accept();
        if (type == QEvent::ShortcutOverride)
            return true;
        QWidget* from = QApplication::focusWidget();
        if (!from)
            from = qobject_cast<QWidget*>(watched);
        if (!from)
            from = QApplication::activeWindow();
        // A topic without a page opens the contents.
        showHelp(helpTopicFor(from, defaultTopic), from ? from->window() : nullptr);
        return true;
    }
};

QPointer<HelpKeyFilter>& helpKeyFilter() {
    static QPointer<HelpKeyFilter> filter;
    return filter;
}

} // namespace

void installHelpKeyHandler(int defaultTopic) {
    auto& filter = helpKeyFilter();
    if (!filter) {
        if (!QCoreApplication::instance())
            return;
        filter = new HelpKeyFilter(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(filter);
    }
    filter->defaultTopic = defaultTopic;
}

} // namespace platform::ui
