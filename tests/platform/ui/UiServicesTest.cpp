// The UI services of every program: the waiting window, gradient, clip
// animation, Chinese texts and locale, the one F1 handler, and messages of
// the widget-free libraries.
#include "platform/core/Notify.h"
#include "platform/ui/Application.h"
#include "platform/ui/Gradient.h"
#include "platform/ui/Help.h"
#include "platform/ui/LOADPROM.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Translations.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTranslator>
#include <QVBoxLayout>

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Paint_Gradient fades a 100×400 rectangle from white to black and calls back once per band. The
// callback counts the bands and checks that every colour stays within 0..255 and that every band
// spans the full width. Each band is 6 high, so the 80th starts at 79 × 6 = 474 and runs past the
// 400-pixel bottom.
TEST(Gradient, EightyBandsNeverNegative) {
    float r = 255, g = 255, b = 255;
    int bands = 0;
    QRect last;
    platform::ui::Paint_Gradient(QRect(0, 0, 100, 400), r, g, b, 0, 0, 0, true,
                                 [&](const QRect& band, const QColor& c) {
                                     ++bands;
                                     EXPECT_GE(c.red(), 0);
                                     EXPECT_LE(c.red(), 255);
                                     EXPECT_EQ(band.width(), 100);
                                     EXPECT_EQ(band.height(), 6); // 400 / 80 + 1
                                     last = band;
                                 });
    EXPECT_EQ(bands, 80);
    EXPECT_EQ(last.top(), 79 * 6);
    EXPECT_GE(r, 0.0f); // the caller's variables advance, clamped at 0
    EXPECT_LT(r, 1.0f);
}

TEST(Translations, MessageBoxButtonsSpeakChinese) {
    platform::ui::installChineseTranslations();
    platform::ui::installChineseTranslations(); // a second call changes nothing
    struct Case {
        const char* source;
        const char* shown;
    } cases[] = {{"OK", "确定"}, {"Cancel", "取消"}, {"&Yes", "是"}, {"&No", "否"}};
    // Each button text is looked up in the QPlatformTheme context, where Qt keeps the standard
    // dialog button labels. Only the start is compared, so text appended after the Chinese word
    // still passes, and the failure message prints what was actually returned.
    for (const auto& c : cases)
        EXPECT_TRUE(QCoreApplication::translate("QPlatformTheme", c.source)
                        .startsWith(QString::fromUtf8(c.shown)))
            << c.source << " -> "
            << QCoreApplication::translate("QPlatformTheme", c.source).toStdString();

    // Without Qt's translation file the built-in table answers.
    QTemporaryDir empty;
    // The empty temporary directory holds no Qt translation file, so the translator must answer
    // from its own table. The unique_ptr takes ownership of the returned translator.
    std::unique_ptr<QTranslator> fallback(
        platform::ui::makeChineseTranslator(empty.path(), nullptr));
    for (const auto& c : cases)
        EXPECT_TRUE(
            fallback->translate("QPlatformTheme", c.source).startsWith(QString::fromUtf8(c.shown)))
            << c.source;
    // The built-in table answers only in the QPlatformTheme context. The same source under another
    // context gets the empty string that QTranslator returns for no match.
    EXPECT_TRUE(fallback->translate("QFileDialog", "OK").isEmpty());
}

// Constructing the window starts its timer and sets the wait cursor as the application override.
// After five ticks the visible picture index is back at 0. Leaving the block destroys the window,
// which must pop the override, so overrideCursor() then returns nullptr.
TEST(LoadProm, AnimationCyclesAndCursorComesBack) {
    {
        platform::ui::LOADPROM w;
        EXPECT_TRUE(w.timerRunning());
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        for (int i = 0; i < 4; ++i)
            w.Timer1_Timer();
        w.Timer1_Timer();
        EXPECT_EQ(w.visiblePicture(), 0);
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A default ProgressGuard shows its window at once with the default caption and title. The first
// guard is scoped so its window is gone before the second guard, given a caption, is built.
TEST(LoadProm, CaptionIsTheCallersOrTheDefault) {
    {
        platform::ui::ProgressGuard guard;
        EXPECT_EQ(guard.window()->Label1->text(), QStringLiteral("正在加载进程,请等候..."));
        EXPECT_EQ(guard.window()->windowTitle(), QStringLiteral("加载..."));
        EXPECT_TRUE(guard.window()->isVisible());
    }
    platform::ui::ProgressGuard guard(nullptr, QStringLiteral("正在写Excel文件,请等候..."));
    EXPECT_EQ(guard.window()->Label1->text(), QStringLiteral("正在写Excel文件,请等候..."));
}

// A clip path that does not exist still counts as created, but AnimatePlay then does not start
// playing. Destroy must remove every widget it placed under the parent, so the parent has no
// QWidget children left.
TEST(CAnimate32, MissingClipMakesEmptyWindowsAndDestroyRemovesThem) {
    QWidget parent;
    platform::ui::CAnimate32 a;
    a.Create(&parent, QStringLiteral("/nonexistent/FILECOPY.AVI"), 10, 5, 300, 50);
    EXPECT_TRUE(a.isCreated());
    a.AnimatePlay();
    EXPECT_FALSE(a.isPlaying());
    a.Destroy();
    EXPECT_FALSE(a.isCreated());
    EXPECT_TRUE(parent.findChildren<QWidget*>().isEmpty());
}

// ---- Chinese whatever the system locale -----------------------------------

TEST(ChineseLocale, FileDialogShowsChineseTypesAndDates) {
    // The test runs under LC_ALL=en_US.UTF-8; the start-up overrides it.
    EXPECT_EQ(QLocale::system().language(), QLocale::Chinese);
    // The system locale and the default-constructed QLocale are separate settings; both must
    // report Chinese.
    EXPECT_EQ(QLocale().language(), QLocale::Chinese);

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("子目录")));
    QFileDialog dlg(nullptr, QStringLiteral("选择数据库"), dir.path());
    // The non-native dialog is forced so that its QFileSystemModel exists as a child and can be
    // found with findChild.
    dlg.setOption(QFileDialog::DontUseNativeDialog);
    dlg.setViewMode(QFileDialog::Detail);
    dlg.show();
    auto* model = dlg.findChild<QFileSystemModel*>();
    ASSERT_TRUE(model);
    const QModelIndex folder = model->index(dir.filePath(QStringLiteral("子目录")));
    // The model fills its columns asynchronously, so this polls for up to 5000 ms until column 3
    // (date modified) for the folder is non-empty. Column 2 is the type column.
    ASSERT_TRUE(QTest::qWaitFor(
        [&]() { return !model->data(folder.siblingAtColumn(3)).toString().isEmpty(); }, 5000));
    EXPECT_EQ(model->data(folder.siblingAtColumn(2)).toString(), QStringLiteral("文件夹"));
    const QString date = model->data(folder.siblingAtColumn(3)).toString();
    // The expected date uses an explicit Chinese/China locale in short format, so it does not
    // depend on the process locale. The loop below then rejects English AM/PM and month markers.
    EXPECT_EQ(date, QLocale(QLocale::Chinese, QLocale::China)
                        .toString(model->lastModified(folder), QLocale::ShortFormat));
    for (const char* english : {"AM", "PM", "Jan", "Dec"})
        EXPECT_FALSE(date.contains(QLatin1String(english))) << date.toStdString();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("名称"));
}

// ---- one F1 handler ---------------------------------------------------------

QString shownHelpPage() {
    // Returns the file name of the page in the first visible top-level QTextBrowser, or an empty
    // string when no viewer is shown.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* view = qobject_cast<QTextBrowser*>(w); view && view->isVisible())
            return view->source().fileName();
    return {};
}

// Closes every top-level text browser, then delivers pending deferred deletions, so a viewer
// scheduled for deletion is gone before the next case looks for one.
void closeHelp() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QTextBrowser*>(w))
            w->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(HelpKey, F1OpensTheTopicOfTheWindowWithTheFocus) {
    QTemporaryDir dir;
    for (const char* page : {"index.html", "1001.html", "5001.html"}) {
        QFile f(dir.filePath(QString::fromLatin1(page)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("<html><body>") + page + "</body></html>");
    }
    platform::ui::setHelpDir(dir.path());
    // The F1 handler is installed once for the application; the topics of the individual windows
    // are registered below.
    platform::ui::installHelpKeyHandler(0);

    // The main window and a record window inside it both ask for F1.
    QMainWindow main;
    auto* central = new QWidget;
    auto* mainEdit = new QLineEdit(central);
    auto* mdi = new QMdiArea(central);
    auto* lay = new QVBoxLayout(central);
    lay->addWidget(mainEdit);
    lay->addWidget(mdi);
    main.setCentralWidget(central);
    platform::ui::installHelpKey(&main, 1001);
    auto* record = new QWidget;
    auto* recordEdit = new QLineEdit(record);
    platform::ui::installHelpKey(record, 5001);
    mdi->addSubWindow(record)->show();
    auto* plain = new QWidget; // a window without a topic of its own
    auto* plainEdit = new QLineEdit(plain);
    mdi->addSubWindow(plain)->show();
    main.show();
    main.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&main));

    struct Case {
        QLineEdit* focus;
        const char* page;
    } cases[] = {{recordEdit, "5001.html"}, {mainEdit, "1001.html"}, {plainEdit, "1001.html"}};
    // Each case closes any viewer, reactivates the main window, focuses one edit and presses F1.
    // Focus in the record window opens its own topic, 5001. Focus in the main edit opens 1001, and
    // so does focus in the topic-less MDI child, which falls back to the main window around it.
    for (const auto& c : cases) {
        closeHelp();
        main.activateWindow();
        c.focus->setFocus();
        QTest::keyClick(c.focus, Qt::Key_F1);
        EXPECT_EQ(shownHelpPage().toStdString(), c.page);
    }
    closeHelp();
    // helpTopicFor follows the same rule. A widget inside a topic-less window gets the main
    // window's 1001 rather than the default 7; with nullptr the default 7 comes back.
    EXPECT_EQ(platform::ui::helpTopicFor(plainEdit, 7), 1001);
    EXPECT_EQ(platform::ui::helpTopicFor(nullptr, 7), 7);
}

// ---- messages ---------------------------------------------------------------

TEST(Messages, AScriptAnswersBeforeThePresenter) {
    // The recorder stands in as the presenter: it notes every text and answers No, so a No result
    // would show it was consulted.
    struct Recorder : platform::core::MessagePresenter {
        std::vector<QString> texts;
        platform::core::Answer present(const platform::core::Message& m) override {
            texts.push_back(m.text);
            return platform::core::Answer::No;
        }
    } recorder;
    // setMessagePresenter returns the presenter it replaces. That one is put back at the end so
    // later tests do not reach this recorder after it is destroyed.
    auto* previous = platform::core::setMessagePresenter(&recorder);
    platform::core::MessageScript script;
    script.queue(platform::core::Answer::Cancel);
    // The queued Cancel is returned, the script records the text, and the recorder stays empty.
    // Together these show that the script is consulted first and the presenter is never reached.
    EXPECT_EQ(platform::core::notify(QStringLiteral("问"), platform::core::Icon::Question,
                                     QStringLiteral("提示"), platform::core::Buttons::OkCancel),
              platform::core::Answer::Cancel);
    EXPECT_EQ(script.lastText(), QStringLiteral("问"));
    EXPECT_TRUE(recorder.texts.empty());
    platform::core::setMessagePresenter(previous);
}

void showUnexpectedBox() {
    platform::ui::warning(QStringLiteral("没有人预料到的提示"));
}

// With no MessageScript active, the warning must record exactly one non-fatal gtest failure whose
// message contains the box text. The call is wrapped in a function because EXPECT_NONFATAL_FAILURE
// takes a single statement.
TEST(Messages, AnUnscriptedBoxFailsTheTestAtOnceWithItsText) {
    EXPECT_NONFATAL_FAILURE(showUnexpectedBox(), "没有人预料到的提示");
}

} // namespace
