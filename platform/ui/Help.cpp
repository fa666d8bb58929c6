#include "platform/ui/Help.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace platform::ui {

namespace {
QString g_helpDir;
QPointer<QDialog> g_window;
QPointer<QTextBrowser> g_browser;
}  // namespace

void setHelpDir(const QString& dir) { g_helpDir = dir; }

QString helpDir()
{
    if (!g_helpDir.isEmpty())
        return g_helpDir;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("help"));
}

QString helpPagePath(const QString& dir, int topic)
{
    const QString page = QDir(dir).filePath(QString::number(topic) + QStringLiteral(".html"));
    if (QFileInfo::exists(page))
        return page;
    return QDir(dir).filePath(QStringLiteral("index.html"));
}

void showHelp(int topic, QWidget* parent)
{
    if (!g_window) {
        g_window = new QDialog(parent);
        g_window->setAttribute(Qt::WA_DeleteOnClose);
        g_window->setWindowTitle(QStringLiteral("帮助"));
        g_window->resize(640, 520);
        auto* layout = new QVBoxLayout(g_window);
        g_browser = new QTextBrowser(g_window);
        g_browser->setOpenLinks(true);
        layout->addWidget(g_browser);
    }
    const QString path = helpPagePath(helpDir(), topic);
    if (QFileInfo::exists(path))
        g_browser->setSource(QUrl::fromLocalFile(path));
    else
        g_browser->setHtml(QStringLiteral("<p>没有找到帮助文件。</p>"));
    g_window->show();
    g_window->raise();
    g_window->activateWindow();
}

}  // namespace platform::ui
