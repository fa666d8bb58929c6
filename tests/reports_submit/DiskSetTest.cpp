// Joining a submission database split over several disks: the marker, the
// piece names, the 4096-byte blocks at their boundaries, the prompts for a
// missing disk, a cancelled set, a retried piece, and the joined file that
// goes with the join; then a three-piece set of a real submission imported.
#include "reports/submit/DbImportLogic.h"
#include "reports/submit/DiskSetLogic.h"
#include "reports/submit/SubmitExportLogic.h"

#include "tests/compare/SubmissionFixture.h"
#include "tests/reports_submit/SubmitSupport.h"
#include "tests/support/BoxScript.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace submittest;
using platform::core::Answer;
using reports::DiskSetJoin;

namespace {

QByteArray bytes(qint64 n, int seed) {
    QByteArray b(int(n), Qt::Uninitialized);
    QRandomGenerator g(quint32(seed + 1));
    for (char& c : b)
        c = char(g.bounded(256));
    return b;
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct DiskSet : ::testing::Test {
    QTemporaryDir dir;
    testsupport::BoxScript script;
    QString first() const { return dir.filePath(QStringLiteral("SUBMIT.MDB")); }
    void TearDown() override { script.verify(); }
    // The pieces of `data` cut at the given sizes, and the marker.
    void split(const QByteArray& data, const std::vector<qint64>& sizes, const QString& marker) {
        qint64 at = 0;
        for (std::size_t i = 0; i < sizes.size(); ++i) {
            const QString p = i == 0 ? first() : reports::diskPiecePath(first(), int(i) + 1);
            writeFile(p, data.mid(at, sizes[i]));
            at += sizes[i];
        }
        writeFile(dir.filePath(QStringLiteral("DISK1")), marker.toUtf8());
    }
};

} // namespace

TEST(DiskSetMarker, NumberOfDisksAndPieceNames) {
    struct Case {
        const char* text;
        std::optional<int> disks;
    } cases[] = {{"1/3", 3},
                 {"\"1/3\",x", 3},
                 {"2/4,abc\r\nmore", 4},
                 {"5", 5},
                 {"disk", 0},
                 {"", 0},
                 {"1/2.5", 2},
                 {"1/3.5", 4},
                 {" 1/ 7 ,x", 7},
                 {"1/40000", std::nullopt}};
    for (const Case& c : cases)
        EXPECT_EQ(reports::diskCountOfMarker(QString::fromUtf8(c.text)), c.disks) << c.text;
    EXPECT_EQ(reports::diskPiecePath(QStringLiteral("/a/S.MDB"), 2), QStringLiteral("/a/S.M02"));
    EXPECT_EQ(reports::diskPiecePath(QStringLiteral("/a/S.MDB"), 100), QStringLiteral("/a/S.M100"));
    EXPECT_EQ(reports::diskPiecePath(QStringLiteral("/a/S"), 3), QStringLiteral("/a/S.M03"));
}

// No marker, or one naming no disk: the chosen file itself, nothing written.
TEST_F(DiskSet, WithoutASetTheChosenFileIsRead) {
    writeFile(first(), "abc");
    DiskSetJoin join;
    EXPECT_EQ(join.Join_Disk_Set(first()), first());
    writeFile(dir.filePath(QStringLiteral("DISK1")), "none");
    EXPECT_EQ(join.Join_Disk_Set(first()), first());
    EXPECT_TRUE(join.joinedPath().isEmpty());
}

// Pieces of 4096, 4097 and 1 byte, and a set of one: the joined file is the
// pieces in order, copied in whole blocks and one remainder per piece.
TEST_F(DiskSet, PiecesAreJoinedInBlocksOf4096Bytes) {
    struct Case {
        std::vector<qint64> sizes;
        long long blocks;
    } cases[] = {{{4096, 4097, 1}, 1 + 2 + 1}, {{8192, 4095, 12288}, 2 + 1 + 3}, {{4097}, 2}};
    int seed = 0;
    for (const Case& c : cases) {
        qint64 total = 0;
        for (qint64 n : c.sizes)
            total += n;
        const QByteArray data = bytes(total, seed++);
        split(data, c.sizes, QStringLiteral("1/%1").arg(c.sizes.size()));
        DiskSetJoin join;
        const QString joined = join.Join_Disk_Set(first());
        ASSERT_FALSE(joined.isEmpty());
        EXPECT_NE(joined, first());
        EXPECT_EQ(readFile(joined), data);
        EXPECT_EQ(join.blocksCopied(), c.blocks);
        // The joined file lies in a private folder and goes with the join.
        EXPECT_EQ(QFileInfo(QFileInfo(joined).absolutePath()).permissions() &
                      (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
                  QFile::Permissions());
        join.release();
        EXPECT_FALSE(QFile::exists(joined));
    }
}

// A missing disk is asked for; Cancel abandons the set and leaves no file.
// OK with the disk still missing is a read error; Retry once the piece is
// there copies it whole, without a gap or a piece twice.
TEST_F(DiskSet, AMissingDiskIsAskedForAndTheSetCanBeAbandoned) {
    const QByteArray data = bytes(3 * 4096 + 17, 7);
    split(data, {4096, 4096, 4096 + 17}, QStringLiteral("1/3"));
    const QString third = reports::diskPiecePath(first(), 3);
    const QByteArray thirdBytes = readFile(third);
    QFile::remove(third);

    {
        DiskSetJoin join;
        script.expect(QStringLiteral("请插入第3张软盘到驱动器中!"), Answer::Cancel);
        EXPECT_EQ(join.Join_Disk_Set(first()), QString());
        EXPECT_TRUE(join.joinedPath().isEmpty());
    }
    {
        DiskSetJoin join;
        script.expect(QStringLiteral("请插入第3张软盘到驱动器中!"), Answer::Ok);
        script.expect(QStringLiteral("读磁盘文件时发生错误！ #  53\r"), Answer::Cancel);
        EXPECT_EQ(join.Join_Disk_Set(first()), QString());
    }
    {
        DiskSetJoin join;
        // The disk goes in while the error is shown; Retry reads it.
        platform::core::MessageScript insert([&](const platform::core::Message& m) {
            if (m.text.startsWith(QStringLiteral("读磁盘文件时发生错误！"))) {
                writeFile(third, thirdBytes);
                return Answer::Retry;
            }
            return Answer::Ok;
        });
        const QString joined = join.Join_Disk_Set(first());
        ASSERT_FALSE(joined.isEmpty());
        EXPECT_EQ(readFile(joined), data);
    }
}

// A marker whose count overflows is a read error too.
TEST_F(DiskSet, AnOverflowingMarkerIsAnError) {
    split(bytes(10, 1), {10}, QStringLiteral("1/70000"));
    DiskSetJoin join;
    script.expect(QStringLiteral("读磁盘文件时发生错误！ #  6\r"), Answer::Cancel);
    EXPECT_EQ(join.Join_Disk_Set(first()), QString());
}

// A submission file cut into three pieces across block boundaries is
// joined and imported through the dialog's logic; the joined file is gone
// after the import.
TEST_F(DiskSet, AThreePieceSetOfASubmissionIsImported) {
    const QString work = dir.filePath(QStringLiteral("work.mdb"));
    ASSERT_TRUE(copyFile(programFile(QStringLiteral("demo/示范规划.mdb")), work));
    auto conn = openDb(work, kDemoPassword);
    const QString zoning = comparetest::demoZoning();
    const QString whole = dir.filePath(QStringLiteral("whole.mdb"));
    reports::SubmitExport e(*conn, programFile(QStringLiteral("data.sys")));
    ASSERT_TRUE(e.exportTo(zoning, whole).done);
    const QByteArray data = readFile(whole);
    ASSERT_GT(data.size(), 3 * 4096);
    const qint64 a = 4096 * 2, b = 4096 + 1;
    split(data, {a, b, data.size() - a - b}, QStringLiteral("1/3"));

    const QString empty = dir.filePath(QStringLiteral("empty.mdb"));
    ASSERT_TRUE(copyFile(programFile(QStringLiteral("data.sys")), empty));
    auto target = openDb(empty);
    const QString version =
        target->scalar(QStringLiteral("select NA_DB_Ver from DB_SYSTEM")).toString();
    reports::DbImportLogic logic(*target, version, testsupport::programDir(), empty);
    ASSERT_EQ(logic.load(first()), 1);
    EXPECT_EQ(logic.sourceLabel(), first());
    const QString joined = logic.Import_Source();
    EXPECT_NE(joined, first());
    EXPECT_EQ(readFile(joined), data);
    script.expect(QStringLiteral("数据库导入结束!"));
    script.expect(QStringLiteral("数据库导入完成！"));
    const auto out = logic.runImport(false);
    ASSERT_EQ(out.status, reports::ImportOutcome::Status::Done) << out.message.toStdString();
    EXPECT_FALSE(QFile::exists(joined));
    for (const char* t : {"DB_SETTED_MINING", "DB_PLAN_PERAMBULATE"}) {
        const QString table = QString::fromLatin1(t);
        EXPECT_TRUE(sameRows(rowsOf(*target, table),
                             rowsOf(*conn, table, QStringLiteral(" where FAQ_UID=?"), {zoning})))
            << t;
    }
}
