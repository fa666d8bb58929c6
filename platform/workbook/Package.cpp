/*
 * Reads a workbook's zip archive into memory as pairs of part name and bytes, in archive order,
 * and writes them back through a scratch file beside the target. has, get, put and remove find
 * parts by name with one linear pass over the list. Each failure is reported through the caller's
 * error string as the path, a colon and a reason, with libzip error codes turned into the texts in
 * zipErrorText.
 */
#include "platform/workbook/Package.h"

#include "platform/core/Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <cerrno>
#include <cstdio>
#include <iterator>

namespace platform::workbook::detail {

namespace {

// Scratch files beside a target being saved.
const QString kScratchPrefix = QStringLiteral(".wb");

// The library's own texts are English; the messages they end up in are not.
QString zipErrorText(zip_error_t* e) {
    // Indexed by libzip error code, so the entries must stay in the order of the ZIP_ER_ constants
    // noted beside them.
    static const char* const texts[] = {
        "没有错误",                   // ZIP_ER_OK
        "不支持分卷压缩包",           // ZIP_ER_MULTIDISK
        "临时文件改名失败",           // ZIP_ER_RENAME
        "关闭压缩包失败",             // ZIP_ER_CLOSE
        "定位失败",                   // ZIP_ER_SEEK
        "读取失败",                   // ZIP_ER_READ
        "写入失败",                   // ZIP_ER_WRITE
        "校验错误",                   // ZIP_ER_CRC
        "所在的压缩包已关闭",         // ZIP_ER_ZIPCLOSED
        "文件不存在",                 // ZIP_ER_NOENT
        "文件已存在",                 // ZIP_ER_EXISTS
        "不能打开文件",               // ZIP_ER_OPEN
        "不能建立临时文件",           // ZIP_ER_TMPOPEN
        "压缩数据处理出错",           // ZIP_ER_ZLIB
        "内存不足",                   // ZIP_ER_MEMORY
        "内容已被改动",               // ZIP_ER_CHANGED
        "不支持的压缩方式",           // ZIP_ER_COMPNOTSUPP
        "文件意外结束",               // ZIP_ER_EOF
        "参数无效",                   // ZIP_ER_INVAL
        "不是Excel文件（zip压缩包）", // ZIP_ER_NOZIP
        "内部错误",                   // ZIP_ER_INTERNAL
        "压缩包内容不一致",           // ZIP_ER_INCONS
        "不能删除文件",               // ZIP_ER_REMOVE
        "内容已被删除",               // ZIP_ER_DELETED
        "不支持的加密方式",           // ZIP_ER_ENCRNOTSUPP
        "压缩包只读",                 // ZIP_ER_RDONLY
        "文件有密码保护",             // ZIP_ER_NOPASSWD
        "密码错误",                   // ZIP_ER_WRONGPASSWD
        "不支持的操作",               // ZIP_ER_OPNOTSUPP
        "资源仍在使用中",             // ZIP_ER_INUSE
        "不能确定读写位置",           // ZIP_ER_TELL
        "压缩数据无效",               // ZIP_ER_COMPRESSED_DATA
        "操作已取消",                 // ZIP_ER_CANCELLED
    };
    const int code = zip_error_code_zip(e);
    // The table holds 33 entries, so a code such as 33 or -1 gets the generic text with its
    // number.
    QString s = code >= 0 && code < int(std::size(texts))
                    ? QString::fromUtf8(texts[code])
                    : QStringLiteral("压缩包错误（%1）").arg(code);
    // The system's own reason, as for any other file.
    if (zip_error_system_type(e) == ZIP_ET_SYS && zip_error_code_system(e) != 0)
        s += QStringLiteral("：") + qt_error_string(zip_error_code_system(e));
    return s;
}

// Wraps a bare code, as zip_open returns it, so that it takes the same text path; the wrapper is
// freed before returning.
QString zipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString s = zipErrorText(&e);
    zip_error_fini(&e);
    return s;
}

} // namespace

bool Package::read(const QString& path, QString& error) {
    int code = 0;
    // Opened read-only and never changed, so every exit closes it with zip_discard.
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za) {
        error = QStringLiteral("%1: %2").arg(path, zipError(code));
        return false;
    }
    // Parts are collected locally and moved into m_parts only on success, so a failed read leaves
    // the earlier parts untouched.
    std::vector<std::pair<QString, QByteArray>> parts;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        // Entries whose name or size the library cannot report are skipped, as are directory
        // entries whose names end in a slash.
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            continue;
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(u'/'))
            continue;
        // Each part is limited to 1 << 30 bytes (1073741824), checked before the buffer is
        // allocated.
        if (st.size > (1u << 30)) {
            error = QStringLiteral("%1: 其中的“%2”太大").arg(path, name);
            zip_discard(za);
            return false;
        }
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* zf = zip_fopen_index(za, i, 0);
        // A short read counts as a failure, so a part is never stored truncated.
        if (!zf || zip_fread(zf, data.data(), st.size) != zip_int64_t(st.size)) {
            if (zf)
                zip_fclose(zf);
            error = QStringLiteral("%1: 不能读出其中的“%2”").arg(path, name);
            zip_discard(za);
            return false;
        }
        zip_fclose(zf);
        parts.emplace_back(name, data);
    }
    zip_discard(za);
    m_parts = std::move(parts);
    return true;
}

bool Package::write(const QString& path, QString& error) const {
    const QFileInfo target(path);
    const QString dir = target.absolutePath();
    // What a killed save left beside its target goes before this one adds its own.
    platform::core::removeLeftovers(dir, kScratchPrefix);
    QTemporaryFile tmp(platform::core::scratchTemplate(dir, kScratchPrefix));
    if (!tmp.open()) {
        error = QStringLiteral("%1: 不能在文件夹“%2”中写入：%3")
                    .arg(path, QDir::toNativeSeparators(dir), tmp.errorString());
        return false;
    }
    // The temporary file only reserves a unique scratch name in the target's folder; it is closed
    // here, and libzip truncates and writes it.
    tmp.close();
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(tmp.fileName()).constData(), ZIP_TRUNCATE, &code);
    // On this and every later early return, the QTemporaryFile still removes its scratch file when
    // it goes out of scope.
    if (!za) {
        error = QStringLiteral("%1: %2").arg(path, zipError(code));
        return false;
    }
    // Content types first, as readers expect.
    std::vector<const std::pair<QString, QByteArray>*> order;
    // Two passes put the content types part first and keep all other parts in their stored order.
    for (const auto& p : m_parts)
        if (p.first == QStringLiteral("[Content_Types].xml"))
            order.push_back(&p);
    for (const auto& p : m_parts)
        if (p.first != QStringLiteral("[Content_Types].xml"))
            order.push_back(&p);
    for (const auto* p : order) {
        // With freep 0, libzip neither copies nor frees the bytes; it reads them during zip_close,
        // so m_parts must stay unchanged until then, which holds because this method is const.
        zip_source_t* src = zip_source_buffer(za, p->second.constData(), p->second.size(), 0);
        const QByteArray name = p->first.toUtf8();
        const zip_int64_t idx =
            src ? zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            // A source that the add did not take over is freed here.
            if (src)
                zip_source_free(src);
            error = QStringLiteral("%1: %2").arg(path, zipErrorText(zip_get_error(za)));
            zip_discard(za);
            return false;
        }
        // Fixed time stamps keep generated files identical from build to build.
        zip_file_set_dostime(za, idx, 0, (0 << 9) | (1 << 5) | 1, 0);
    }
    // zip_close writes the whole archive; when it fails, the handle stays open and must be
    // discarded.
    if (zip_close(za) != 0) {
        error = QStringLiteral("%1: %2").arg(path, zipErrorText(zip_get_error(za)));
        zip_discard(za);
        return false;
    }
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        error = QStringLiteral("%1: 不能替换原文件：%2").arg(path, qt_error_string(errno));
        return false;
    }
    // After the rename the scratch name no longer exists, so the destructor must not try to remove
    // it.
    tmp.setAutoRemove(false);
    // Opened up only under its own name: a scratch file left by a kill stays
    // readable by its owner alone, which is how a later save knows it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                    QFile::ReadOther);
    return true;
}

bool Package::has(const QString& part) const {
    for (const auto& p : m_parts)
        if (p.first == part)
            return true;
    return false;
}

QByteArray Package::get(const QString& part) const {
    for (const auto& p : m_parts)
        if (p.first == part)
            return p.second;
    return {};
}

// Replaces the data in place and keeps the part's position; a new name is appended at the end.
void Package::put(const QString& part, const QByteArray& data) {
    for (auto& p : m_parts)
        if (p.first == part) {
            p.second = data;
            return;
        }
    m_parts.emplace_back(part, data);
}

// Removes only the first part with that name; a name that is absent is ignored.
void Package::remove(const QString& part) {
    for (auto it = m_parts.begin(); it != m_parts.end(); ++it)
        if (it->first == part) {
            m_parts.erase(it);
            return;
        }
}

} // namespace platform::workbook::detail
