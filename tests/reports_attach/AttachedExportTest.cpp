// The attached-tables command: a saved workbook is never followed by the
// text fallback (which would put the empty template over it), also when
// the release-plan summary fails afterwards; a failed workbook leads to the
// text files only after Yes.
#include "reports/attached/AttachedTablesExport.h"
#include "reports/core/AttachedTableWriters.h"

#include "common/ui/ExcelHelp.h"
#include "platform/core/Notify.h"
#include "platform/workbook/Workbook.h"
#include "tests/reports_core/ZoningRows.h"
#include "tests/support/RightsFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace reportstest;
using platform::core::Answer;

// The text files that a text of steps names.
QStringList fileNames(const QString& steps) {
    QStringList names;
    auto it = QRegularExpression(s("(?i)(?:附表\\d|项目清单)\\.txt")).globalMatch(steps);
    while (it.hasNext())
        names << it.next().captured();
    names.removeDuplicates();
    return names;
}

struct AttachedExport : testsupport::RightsDb {
    QTemporaryDir dir;
    QString target = dir.filePath(s("示范区划.xlsx"));
    QString proposed;
    void SetUp() override {
        RightsDb::SetUp();
        fillZoning(conn());
        common::App().Cur_Area_Type = s("整装勘查区");
        common::setSaveFileChooser([this](QWidget*, const QString& p) {
            proposed = p;
            return target;
        });
    }
    void TearDown() override {
        common::setSaveFileChooser({});
        reports::setAttachedTableWriters({});
        RightsDb::TearDown();
    }
    // The view's 输出Excel... with the writers hung on its hook.
    void command(const reports::ReleasePlanSummary& summary = {}) {
        reports::installAttachedTableWriters(summary);
        const auto& w = reports::attachedTableWriters();
        common::runExport(nullptr, s("示范区划.xls"), w.workbook, w.text,
                          [](const QString& f) { return common::excelHelpText(f, 1); });
    }
};

TEST_F(AttachedExport, SummaryFailingAfterTheSaveKeepsTheWorkbook) {
    script.expect(s("Excel表输出完成..."));
    script.expect(s("投放计划汇总没有写出：磁盘已满"));
    int summaries = 0;
    command([&](const QString& name, QString& why) {
        ++summaries;
        EXPECT_EQ(name, s("示范区划"));
        why = s("磁盘已满");
        return false;
    });
    EXPECT_EQ(summaries, 1);
    // No text fallback was offered, so the workbook holds the tables, not
    // the empty template, and no text file was written.
    platform::workbook::Workbook book;
    ASSERT_TRUE(book.open(target));
    EXPECT_EQ(book.sheet(1)->text(3, 4), s("甲区勘探"));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(s("附表1.txt"))));
}

TEST_F(AttachedExport, SavedWorkbookReportsSuccessAndSummaryRuns) {
    script.expect(s("Excel表输出完成..."));
    QString written;
    QString why;
    EXPECT_TRUE(reports::writeAttachedTablesWorkbook(nullptr, target, why,
                                                     [&](const QString& name, QString&) {
                                                         written = name;
                                                         return true;
                                                     }));
    EXPECT_EQ(written, s("示范区划"));
}

TEST_F(AttachedExport, FailedWorkbookOffersTheTextFilesAndTheSteps) {
    // A target in a folder that does not exist cannot be saved; nor can the
    // text files be written there.
    target = dir.filePath(s("无此目录/表.xlsx"));
    script.expect(s("Excel文件没有输出成功，系统提供手工方式生成Excel文件，需要尝试吗？"),
                  Answer::Yes);
    script.expect(s("文本文件没有输出成功："));
    command();

    // A template our layer cannot read fails the workbook alone: the text
    // files beside a plain copy of it, then the offer of the steps.
    QTemporaryDir programDir;
    {
        QFile bad(QDir(programDir.path()).filePath(s("excout.sys")));
        ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
        bad.write("not a workbook");
    }
    common::App().Program_Dir = programDir.path();
    target = dir.filePath(s("表.xlsx"));
    script.expect(s("Excel文件没有输出成功"), Answer::Yes);
    script.expect(s("完成Excel表输出,需要查看操作说明吗？"), Answer::No);
    command();
    QFile copy(target);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), QByteArray("not a workbook"));
    for (int i = 1; i <= 6; ++i)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(s("附表%1.txt").arg(i)))) << i;

    // The steps name every file as it was written: a user looking for the
    // named file finds it, also where names differ by case.
    const QStringList named = fileNames(common::excelHelpText(target, 1));
    EXPECT_EQ(named.size(), 6) << named.join(u' ').toStdString();
    for (const QString& name : named)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(name))) << name.toStdString();
}

TEST_F(AttachedExport, DeclinedFallbackWritesNothing) {
    common::App().Program_Dir = dir.filePath(s("无模板"));
    script.expect(s("Excel文件没有输出成功"), Answer::No);
    command();
    EXPECT_FALSE(QFileInfo::exists(target));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(s("附表1.txt"))));
}

} // namespace
