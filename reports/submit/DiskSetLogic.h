// A submission database that arrives split over several disks: a marker
// file DISK1 beside the chosen file gives the number of pieces, which are
// joined, piece after piece, into one file of a private temporary folder.
// The joined file lives as long as the DiskSetJoin that made it.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QTemporaryDir;

namespace reports {

// The number of disks a marker's text names: its first field (first line up
// to the first comma, quotes taken off), the number after its first "/" or,
// without one, its leading number; rounded halves to even. Unset when it
// does not fit a 16-bit integer.
std::optional<int> diskCountOfMarker(const QString& markerText);

// The path of piece i (2 and up): the extension replaced by "M" and i with
// at least two digits.
QString diskPiecePath(const QString& firstPiece, int i);

class DiskSetJoin {
public:
    // Block size in which the pieces are copied.
    static constexpr qint64 kBlock = 4096;

    DiskSetJoin();
    ~DiskSetJoin();
    DiskSetJoin(const DiskSetJoin&) = delete;
    DiskSetJoin& operator=(const DiskSetJoin&) = delete;

    // Join_Disk_Set: `path` itself when no marker lies beside it (or the
    // marker gives no disk), the joined file after a complete join, and ""
    // when the user abandons the set (prompts and errors through the
    // message boxes). A joined file of an earlier call is removed first.
    QString Join_Disk_Set(const QString& path);

    // The joined file, "" when none is held.
    QString joinedPath() const { return m_joined; }
    // Removes the joined file now.
    void release();

    // Blocks copied by the last join (for the block-boundary tests).
    long long blocksCopied() const { return m_blocks; }

    // Called after each block; false abandons the set (as Cancel).
    std::function<bool(qint64 done)> onProgress;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_joined;
    long long m_blocks = 0;
};

// DB_Import.GetFileSize: the file's length, -1 when it cannot be read.
qint64 GetFileSize(const QString& path);

} // namespace reports
