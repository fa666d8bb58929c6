// The Excel help window and the export sequence around a table's writers:
// the main program's steps for its two modes, and the sequence's questions
// with the window at its end showing the steps for the chosen file.
#include "common/ui/ExcelHelp.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/gui/FocusWalk.h"
#include "tests/support/gui/GuiSteps.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

namespace ui = platform::ui;
using namespace common;

QString s(const char* t) {
    return QString::fromUtf8(t);
}

TEST(ExcelHelpText, MainProgramModes) {
    const QString tables = excelHelpText(s("D:\\报告\\附表.xls"), 1);
    const QStringList lines = tables.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 11); // intro, empty line, 8 steps, and the final CR LF
    EXPECT_EQ(lines[0],
              s("    在【D:\\报告】目录下，有文件‘附表.xls、附表1.txt、附表2.txt、附表3.txt、"
                "附表4.txt、附表5.txt和附表6.txt’，其中：附表.xls为Excel模板文件，附表1.txt-"
                "附表6.txt为内容文件，在模板文件基础上添加内容请执行如下操作："));
    EXPECT_EQ(lines[1], QString());
    EXPECT_EQ(lines[4],
              s("    3、在‘附表.xls’的【附表1区划】中定位到A3（区域名称下方单元格），执行粘贴操作"
                "（可按功能键Ctrl_V-粘贴）；"));
    EXPECT_EQ(lines[9], s("    8、重复以上步骤5-7，分别完成‘附表3.txt’-‘附表6.txt’的内容写入。"));
    EXPECT_EQ(lines[10], QString());

    const QString list = excelHelpText(s("D:\\清单.xls"), 2);
    EXPECT_TRUE(list.startsWith(
        s("    在【D:\\】目录下，有文件‘清单.xls和项目清单.txt’，其中：清单.xls为"
          "Excel模板文件，项目清单.txt为内容文件，在模板文件基础上添加内容请执行"
          "如下操作：\r\n\r\n    1、打开‘清单.xls’，选择【项目清单】工作表；\r\n")));
    EXPECT_TRUE(list.endsWith(s("    7、增加表名（根据需要）。\r\n")));
    EXPECT_EQ(list.count(QStringLiteral("\r\n")), 9);

    for (int mode : {0, 3})
        EXPECT_EQ(excelHelpText(s("D:\\a.xls"), mode), QString()) << mode;
}

// The help window from the keyboard: Tab between the steps and 退 出, Enter
// in the steps moves on, Enter on 退 出 or Esc closes.
TEST(ExcelHelpWindow, KeysWalkTheStepsAndClose) {
    for (const Qt::Key leave : {Qt::Key_Return, Qt::Key_Escape}) {
        QStringList walk;
        QString afterEnter;
        bool closed = false;
        testsupport::whenModal([&](QWidget* w) {
            walk = testsupport::walkFocus(w, QStringLiteral("Text1"), 2, Qt::Key_Tab);
            auto* steps = w->findChild<QWidget*>(QStringLiteral("Text1"));
            steps->setFocus();
            QTest::keyClick(steps, Qt::Key_Return);
            if (!w->isVisible())
                return; // Enter in the steps must not close the window
            QWidget* focus = QApplication::focusWidget();
            afterEnter = focus ? focus->objectName() : QStringLiteral("(none)");
            QWidget* at = leave == Qt::Key_Return ? QApplication::focusWidget() : steps;
            at->setFocus();
            QTest::keyClick(at, leave);
            closed = !w->isVisible();
            if (!closed)
                w->close();
        });
        showExcelHelp(nullptr, s("步骤"));
        EXPECT_EQ(walk, (QStringList{s("Text1"), s("Command1"), s("Text1")}));
        EXPECT_EQ(afterEnter, s("Command1"));
        EXPECT_TRUE(closed);
    }
}

// Runs the sequence on a file in a fresh folder with the given writers.
struct ExportRun {
    QTemporaryDir dir;
    QString file = dir.filePath(s("表.xlsx"));
    QString helpShown;
    bool helpOpened = false;
    QStringList written;

    // Only a run that is to end in the help window waits for a modal one.
    void go(bool excelWorks, bool textWorks, bool expectHelp = false) {
        setSaveFileChooser([this](QWidget*, const QString&) { return file; });
        if (expectHelp)
            testsupport::whenModal([this](QWidget* w) {
                helpOpened = w->objectName() == QStringLiteral("ExcelNode");
                EXPECT_EQ(w->windowTitle(), s("写入Excel文件操作步骤"));
                if (auto* text = w->findChild<QPlainTextEdit*>(QStringLiteral("Text1")))
                    helpShown = text->toPlainText();
                w->close();
            });
        runExport(
            nullptr, s("建议名"),
            [&](const QString& f, QString& why) {
                written << QStringLiteral("xls:") + f;
                if (!excelWorks)
                    why = s("文件夹“/只读”不能写入。");
                return excelWorks;
            },
            [&](const QString& f, QString& why) {
                written << QStringLiteral("txt:") + f;
                if (!textWorks)
                    why = s("无法写入文件“/只读/封面.txt”。");
                return textWorks;
            },
            [](const QString& f) { return QStringLiteral("steps for ") + f; });
        setSaveFileChooser({});
    }
};

TEST(ExportSequence, TextFallbackThenTheStepsForTheChosenFile) {
    // Each failure says why.
    const QString tryText = s("Excel文件没有输出成功，系统提供手工方式生成Excel文件，需要尝试吗？"
                              "\n\n原因：文件夹“/只读”不能写入。");
    const QString textFailed = s("文本文件没有输出成功：无法写入文件“/只读/封面.txt”。");
    const QString offerHelp = s("完成Excel表输出,需要查看操作说明吗？");
    struct Case {
        bool excelWorks, textWorks;
        std::vector<ui::Answer> answers;
        QStringList questions;
        int writes;
        bool help;
    };
    const Case cases[] = {
        {true, true, {}, {}, 1, false},
        {false, true, {ui::Answer::No}, {tryText}, 1, false},
        {false, false, {ui::Answer::Yes}, {tryText, textFailed}, 2, false},
        {false, true, {ui::Answer::Yes, ui::Answer::No}, {tryText, offerHelp}, 2, false},
        {false, true, {ui::Answer::Yes, ui::Answer::Yes}, {tryText, offerHelp}, 2, true},
    };
    for (const Case& c : cases) {
        ui::MessageScript script;
        for (ui::Answer a : c.answers)
            script.queue(a);
        ExportRun run;
        run.go(c.excelWorks, c.textWorks, c.help);
        QStringList asked;
        for (const ui::Message& m : script.shown())
            asked << m.text;
        EXPECT_EQ(asked, c.questions);
        EXPECT_EQ(run.written.size(), c.writes);
        EXPECT_EQ(run.helpOpened, c.help);
        if (c.help) {
            EXPECT_EQ(run.helpShown, QStringLiteral("steps for ") + run.file);
        }
    }
}

// Whatever name is typed, the file is a workbook of the newer format.
TEST(ExportSequence, ChosenNamesGetTheWorkbookEnding) {
    const struct {
        const char* chosen;
        const char* written;
    } cases[] = {
        {"/d/检查报告", "/d/检查报告.xlsx"},
        {"/d/检查报告.xls", "/d/检查报告.xlsx"},
        {"/d/检查报告.XLS", "/d/检查报告.XLSx"},
        {"/d/检查报告.xlsx", "/d/检查报告.xlsx"},
        {"/d/v1.2", "/d/v1.2.xlsx"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(workbookFileName(s(c.chosen)), s(c.written)) << c.chosen;
}

TEST(ExportSequence, AnExistingFileIsOverwrittenOnlyOnYes) {
    for (const ui::Answer answer : {ui::Answer::No, ui::Answer::Yes}) {
        ui::MessageScript script;
        script.queue(answer);
        ExportRun run;
        QFile f(run.file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        run.go(true, true);
        ASSERT_GE(script.shown().size(), 1u);
        EXPECT_EQ(script.shown()[0].text, s("文件已经存在,是否覆盖?"));
        EXPECT_EQ(run.written.size(), answer == ui::Answer::Yes ? 1 : 0);
    }
}

} // namespace
