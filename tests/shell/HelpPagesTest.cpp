// The help pages name only controls the windows have: every quoted name
// (“…”) on a window's page is a caption, menu item, tab or field of it, and
// F1 in the window finds that page.
#include "platform/ui/Help.h"
#include "shell/CommandRegistry.h"
#include "shell/LogON.h"
#include "shell/MineSetMain.h"
#include "shell/SYS_Parm_Set.h"
#include "shell/SetODBC.h"
#include "tests/shell/ShellFixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QToolButton>

#include <functional>
#include <memory>

namespace shelltest {

namespace {

// What the user reads: without accelerators, brackets and blanks.
QString normalised(QString text) {
    text.remove(QRegularExpression(QStringLiteral("\\(&.\\)")));
    text.remove(QLatin1Char('&'));
    text.remove(QRegularExpression(QStringLiteral("[\\s【】]")));
    return text;
}

QSet<QString> shownTexts(QWidget* window) {
    QSet<QString> texts{normalised(window->windowTitle())};
    auto add = [&texts](const QString& t) {
        if (!t.isEmpty())
            texts.insert(normalised(t));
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
        }
    }
    return texts;
}

QStringList quotedNames(int topic) {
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

} // namespace

class HelpPagesTest : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        openSideDatabases();
    }
};

TEST_F(HelpPagesTest, PagesNameTheControlsTheWindowsHave) {
    struct Case {
        int topic;
        std::function<std::unique_ptr<QWidget>()> make;
    } cases[] = {
        {1001, [] { return std::make_unique<shell::MineSetMain>(); }},
        {4200, [] { return std::make_unique<shell::LogON>(); }},
        {4300, [] { return std::make_unique<shell::SetODBC>(); }},
        {5610, [] { return std::make_unique<shell::SYS_Parm_Set>(); }},
    };
    for (const auto& c : cases) {
        const std::unique_ptr<QWidget> window = c.make();
        EXPECT_EQ(platform::ui::helpTopicFor(window.get(), 0), c.topic);
        const QStringList names = quotedNames(c.topic);
        EXPECT_FALSE(names.isEmpty()) << c.topic;
        const QSet<QString> texts = shownTexts(window.get());
        for (const QString& name : names)
            EXPECT_TRUE(texts.contains(normalised(name)))
                << c.topic << ".html names “" << name.toStdString()
                << "”, which the window does not have";
    }
}

TEST_F(HelpPagesTest, F1InARecordWindowOpensItsPageNotTheMainWindows) {
    platform::ui::setHelpDir(QStringLiteral(ZEN_SOURCE_DIR "/data/help/pages"));
    shell::MineSetMain main;
    QLineEdit* edit = nullptr;
    shell::CommandRegistry::instance().registerWindow(
        QStringLiteral("DIC4"), [&edit](QWidget* parent) -> QWidget* {
            auto* record = new QWidget(parent);
            edit = new QLineEdit(record);
            platform::ui::installHelpKey(record, 5330);
            return record;
        });
    main.show();
    main.activateWindow();
    main.Toolbar1_ButtonMenuClick(QStringLiteral("DIC4"));
    shell::CommandRegistry::instance().unregisterWindow(QStringLiteral("DIC4"));
    ASSERT_TRUE(edit);
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_F1);
    QString shown;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<QTextBrowser*>(w); view && view->isVisible()) {
            shown = view->source().fileName();
            view->close();
        }
    EXPECT_EQ(shown.toStdString(), "5330.html");
}

} // namespace shelltest
