// Further files of the program folder: FILECOPY.AVI, the clip the submission
// import needs (a well-formed RIFF AVI whose index lists every frame), and
// the help pages of every topic the windows open.
#include "RawDb.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>

#include <iterator>
#include <vector>

namespace {
using namespace datatest;

quint32 le32(const QByteArray& d, int off) {
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(d[off + i]);
    return v;
}

struct Chunk {
    QByteArray id;
    int data;
    quint32 size;
};

// Leaf chunks of a RIFF file in file order; false when a size runs past its list.
bool walk(const QByteArray& d, int off, int end, std::vector<Chunk>& out) {
    while (off + 8 <= end) {
        const QByteArray id = d.mid(off, 4);
        const quint32 size = le32(d, off + 4);
        if (off + 8 + static_cast<qint64>(size) > end)
            return false;
        if (id == "RIFF" || id == "LIST") {
            if (!walk(d, off + 12, off + 8 + static_cast<int>(size), out))
                return false;
        } else {
            out.push_back({id, off + 8, size});
        }
        off += 8 + static_cast<int>(size) + static_cast<int>(size & 1);
    }
    return off == end;
}

TEST(ImportClip, IsAnIndexedAvi) {
    QFile f(programFile(QStringLiteral("FILECOPY.AVI")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray d = f.readAll();
    ASSERT_GE(d.size(), 12);
    EXPECT_EQ(d.left(4), QByteArray("RIFF"));
    EXPECT_EQ(d.mid(8, 4), QByteArray("AVI "));
    EXPECT_EQ(le32(d, 4) + 8, static_cast<quint32>(d.size()));

    std::vector<Chunk> chunks;
    ASSERT_TRUE(walk(d, 0, d.size(), chunks));
    const Chunk* avih = nullptr;
    const Chunk* idx1 = nullptr;
    int frames = 0;
    for (const auto& c : chunks) {
        if (c.id == "avih")
            avih = &c;
        else if (c.id == "idx1")
            idx1 = &c;
        else if (c.id == "00db")
            ++frames;
    }
    ASSERT_TRUE(avih && idx1);
    const quint32 total = le32(d, avih->data + 16);
    const quint32 width = le32(d, avih->data + 32);
    const quint32 height = le32(d, avih->data + 36);
    EXPECT_GT(total, 1u);
    EXPECT_EQ(static_cast<quint32>(frames), total);
    EXPECT_EQ(idx1->size, 16 * total);
    // The import dialog shows the clip in an area of 300 x 50.
    EXPECT_LE(width, 300u);
    EXPECT_LE(height, 50u);
}

TEST(HelpPages, EveryTopicTheWindowsOpenIsThere) {
    // Main window, login, database file dialog, record windows and pickers,
    // settings dialog, submission export and import.
    const int topics[] = {1001, 4200, 4300, 5330, 5610, 5730,
                          // pickers and registration import dialogs
                          5341, 5342, 5343, 5344, 5345, 5346, 5347};
    // The reports: statistics, basic information, overlap report and diagram.
    const int reportTopics[] = {5760, 5770, 5810, 5820};
    QFile index(programFile(QStringLiteral("help/index.html")));
    ASSERT_TRUE(index.open(QIODevice::ReadOnly));
    const QString contents = QString::fromUtf8(index.readAll());
    QList<int> all(std::begin(topics), std::end(topics));
    all.append(QList<int>(std::begin(reportTopics), std::end(reportTopics)));
    for (int topic : all) {
        const QString page = QString::number(topic) + QStringLiteral(".html");
        EXPECT_TRUE(QFile::exists(programFile(QStringLiteral("help/") + page))) << topic;
        EXPECT_TRUE(contents.contains(QStringLiteral("href=\"") + page + u'"')) << topic;
    }
}

} // namespace
