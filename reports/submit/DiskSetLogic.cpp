/*
 * Rebuilds a database that is split over several disks. A DISK1 marker beside the chosen file
 * gives the piece count. The pieces, first the chosen file and then those named by diskPiecePath,
 * are copied in kBlock chunks into one file inside a QTemporaryDir. Every problem goes to a
 * Retry/Cancel message in the old runtime's error format: Retry repeats the step and Cancel
 * abandons the set. The DiskSetJoin keeps the temporary folder until release, the next join or its
 * own destruction.
 */
#include "reports/submit/DiskSetLogic.h"

#include "common/Runtime.h"
#include "common/TextUtil.h"
#include "platform/core/Notify.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace reports {

using platform::core::Answer;
using platform::core::Buttons;
using platform::core::Icon;

namespace {

// Error numbers of the old runtime's file errors, which the message shows.
constexpr int kOverflow = 6;
constexpr int kFileNotFound = 53;
constexpr int kDeviceIo = 57;
constexpr int kPathAccess = 75;

// "读磁盘文件时发生错误！ # n" + CR + description, Retry or Cancel.
bool retryAfter(int number, const QString& description) {
    // The error number and the description are separated by a carriage return. The function
    // returns true only when the user picks Retry.
    const QString text = QStringLiteral("读磁盘文件时发生错误！ # ") + common::Str(number) +
                         QLatin1Char('\r') + description;
    return platform::core::notify(text, Icon::Critical, QStringLiteral("错误提示"),
                                  Buttons::RetryCancel) == Answer::Retry;
}

} // namespace

std::optional<int> diskCountOfMarker(const QString& markerText) {
    // Only the first line counts, taken without its carriage return.
    QString line = markerText.section(QLatin1Char('\n'), 0, 0);
    line.remove(QLatin1Char('\r'));
    QString field;
    const QString lead = line.trimmed();
    // A quoted field ends at the next quote, or runs to the end of the line when there is none.
    // Otherwise the field is the untrimmed text up to the first comma.
    if (lead.startsWith(QLatin1Char('"'))) {
        const int close = lead.indexOf(QLatin1Char('"'), 1);
        field = close < 0 ? lead.mid(1) : lead.mid(1, close - 1);
    } else {
        field = line.section(QLatin1Char(','), 0, 0);
    }
    const int slash = field.indexOf(QLatin1Char('/'));
    // Example: a first line of "1/3",x gives the field 1/3, the number 3 and a count of 3. With no
    // slash, the whole field is read.
    const QString number = slash >= 0 ? field.mid(slash + 1) : field;
    const double v = common::RoundHalfEven(common::Val(number));
    // Written this way, a NaN from Val also fails, since every comparison with NaN is false. 2.5
    // rounds to 2 and 3.5 to 4 before the test.
    if (!(v >= -32768 && v <= 32767))
        return std::nullopt;
    return int(v);
}

QString diskPiecePath(const QString& firstPiece, int i) {
    // For a first piece DATA.MDB and i 2 the extension becomes M02. i 12 gives M12 and i 100 gives
    // M100, since two digits is only the minimum width.
    return common::Set_FileExt(
        firstPiece, QStringLiteral("M") + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')));
}

qint64 GetFileSize(const QString& path) {
    const QFileInfo fi(path);
    // A folder or a missing path gives -1, while an empty file gives 0. Join_Disk_Set treats both
    // as errors, each with its own text.
    if (!fi.exists() || !fi.isFile())
        return -1;
    return fi.size();
}

DiskSetJoin::DiskSetJoin() = default;

DiskSetJoin::~DiskSetJoin() {
    release();
}

void DiskSetJoin::release() {
    m_joined.clear();
    // Destroying a QTemporaryDir removes its folder by default.
    m_dir.reset(); // removes the folder and the joined file with it
}

QString DiskSetJoin::Join_Disk_Set(const QString& path) {
    // Removing an earlier join first means one object never holds two temporary folders.
    release();
    m_blocks = 0;

    QString folder = common::Get_FileDir(path);
    // Either separator is accepted, so the marker is looked for directly beside the file.
    if (!folder.endsWith(QLatin1Char('\\')) && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString marker = folder + QStringLiteral("DISK1");
    int disks = 0;
    // No marker means a single file: disks stays 0 and the path is returned unchanged.
    if (common::File_Exists(marker)) {
        for (;;) {
            QFile f(marker);
            if (!f.open(QIODevice::ReadOnly)) {
                if (retryAfter(kPathAccess,
                               QStringLiteral("不能读取分盘标记文件“%1”：%2")
                                   .arg(QDir::toNativeSeparators(marker), f.errorString())))
                    continue;
                return {};
            }
            const auto n = diskCountOfMarker(common::decodeSettingsText(f.readAll()));
            // An unreadable count is reported as an overflow, and on Retry the marker is read
            // again.
            if (!n) {
                if (retryAfter(kOverflow,
                               QStringLiteral("溢出：分盘标记文件中的盘数不是有效的数目。")))
                    continue;
                return {};
            }
            disks = *n;
            break;
        }
    }
    // A count of 0 or less is treated like no marker.
    if (disks < 1)
        return path;

    // A private folder: no other user or process shares the joined file, and
    // it goes with this object.
    auto dir = std::make_unique<QTemporaryDir>();
    if (!dir->isValid()) {
        retryAfter(kPathAccess, QStringLiteral("不能建立临时文件夹：%1").arg(dir->errorString()));
        return {};
    }
    const QString joined = dir->filePath(QStringLiteral("TEMP0001CK.MDB"));
    QFile out(joined);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        retryAfter(kPathAccess, out.errorString());
        return {};
    }
    // One buffer of kBlock bytes serves every read.
    QByteArray buffer(int(kBlock), Qt::Uninitialized);
    // done runs across all pieces, so onProgress sees the total bytes joined so far.
    qint64 done = 0;
    for (int i = 1; i <= disks; ++i) {
        const QString piece = i == 1 ? path : diskPiecePath(path, i);
        // A missing piece asks for its disk. OK goes on to the size test, which offers Retry again
        // if the piece is still missing.
        if (!QFileInfo::exists(piece)) {
            const Answer a = platform::core::notify(
                QStringLiteral("请插入第") + QString::number(i) +
                    QStringLiteral("张软盘到驱动器中!"),
                Icon::Information, QStringLiteral("提示"), Buttons::OkCancel);
            if (a != Answer::Ok)
                return {};
        }
        // start is where this piece's bytes begin in the output.
        const qint64 start = out.pos();
        for (;;) {
            // A retried piece starts again where it began: no gap, no piece twice.
            out.resize(start);
            out.seek(start);
            const qint64 size = GetFileSize(piece);
            if (size <= 0) {
                const QString what =
                    size < 0 ? QStringLiteral("文件未找到：%1") : QStringLiteral("文件是空的：%1");
                if (retryAfter(kFileNotFound, what.arg(QDir::toNativeSeparators(piece))))
                    continue;
                return {};
            }
            QFile in(piece);
            if (!in.open(QIODevice::ReadOnly)) {
                if (retryAfter(kPathAccess, in.errorString()))
                    continue;
                return {};
            }
            // A piece of 10000 bytes is copied as 4096, 4096 and 1808 bytes, which counts as three
            // blocks in m_blocks.
            qint64 left = size;
            bool failed = false;
            QString why;
            while (left > 0) {
                const qint64 want = std::min(left, kBlock);
                const qint64 got = in.read(buffer.data(), want);
                // A short read means the file got shorter or could not be read. The whole piece is
                // then offered for retry and copied again from start.
                if (got != want) {
                    why = got < 0 ? in.errorString()
                                  : QStringLiteral("文件在读取时变短了：%1")
                                        .arg(QDir::toNativeSeparators(piece));
                    failed = true;
                    break;
                }
                if (out.write(buffer.constData(), want) != want) {
                    why = out.errorString();
                    failed = true;
                    break;
                }
                left -= want;
                done += want;
                ++m_blocks;
                // A false from onProgress abandons the set at once, as Cancel does.
                if (onProgress && !onProgress(done))
                    return {};
            }
            if (failed) {
                if (retryAfter(kDeviceIo, why))
                    continue;
                return {};
            }
            break;
        }
    }
    // Any early return drops the local dir, which removes the partial output together with its
    // folder. Only after a full copy and flush does ownership move to m_dir.
    if (!out.flush()) {
        retryAfter(kDeviceIo, out.errorString());
        return {};
    }
    out.close();
    m_dir = std::move(dir);
    m_joined = joined;
    return m_joined;
}

} // namespace reports
