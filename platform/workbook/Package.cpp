#include "platform/workbook/Package.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <zip.h>

#include <cstdio>

namespace platform::workbook::detail {

namespace {

QString zipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    const QString s = QString::fromLocal8Bit(zip_error_strerror(&e));
    zip_error_fini(&e);
    return s;
}

} // namespace

bool Package::read(const QString& path, QString& error) {
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(path).constData(), ZIP_RDONLY, &code);
    if (!za) {
        error = QStringLiteral("%1: %2").arg(path, zipError(code));
        return false;
    }
    std::vector<std::pair<QString, QByteArray>> parts;
    const zip_int64_t n = zip_get_num_entries(za, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        zip_stat_t st;
        if (zip_stat_index(za, i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME) ||
            !(st.valid & ZIP_STAT_SIZE))
            continue;
        const QString name = QString::fromUtf8(st.name);
        if (name.endsWith(u'/'))
            continue;
        if (st.size > (1u << 30)) {
            error = QStringLiteral("%1: part %2 too large").arg(path, name);
            zip_discard(za);
            return false;
        }
        QByteArray data(qsizetype(st.size), Qt::Uninitialized);
        zip_file_t* zf = zip_fopen_index(za, i, 0);
        if (!zf || zip_fread(zf, data.data(), st.size) != zip_int64_t(st.size)) {
            if (zf)
                zip_fclose(zf);
            error = QStringLiteral("%1: cannot read %2").arg(path, name);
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
    QTemporaryFile tmp(target.absolutePath() + QStringLiteral("/.wbXXXXXX"));
    if (!tmp.open()) {
        error = QStringLiteral("%1: cannot write in %2").arg(path, target.absolutePath());
        return false;
    }
    tmp.close();
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(tmp.fileName()).constData(), ZIP_TRUNCATE, &code);
    if (!za) {
        error = QStringLiteral("%1: %2").arg(path, zipError(code));
        return false;
    }
    // Content types first, as readers expect.
    std::vector<const std::pair<QString, QByteArray>*> order;
    for (const auto& p : m_parts)
        if (p.first == QStringLiteral("[Content_Types].xml"))
            order.push_back(&p);
    for (const auto& p : m_parts)
        if (p.first != QStringLiteral("[Content_Types].xml"))
            order.push_back(&p);
    for (const auto* p : order) {
        zip_source_t* src = zip_source_buffer(za, p->second.constData(), p->second.size(), 0);
        const QByteArray name = p->first.toUtf8();
        const zip_int64_t idx =
            src ? zip_file_add(za, name.constData(), src, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) : -1;
        if (idx < 0) {
            if (src)
                zip_source_free(src);
            error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_strerror(za)));
            zip_discard(za);
            return false;
        }
        // Fixed time stamps keep generated files identical from build to build.
        zip_file_set_dostime(za, idx, 0, (0 << 9) | (1 << 5) | 1, 0);
    }
    if (zip_close(za) != 0) {
        error = QStringLiteral("%1: %2").arg(path, QString::fromLocal8Bit(zip_strerror(za)));
        zip_discard(za);
        return false;
    }
    QFile::setPermissions(tmp.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                              QFile::ReadOther);
    if (std::rename(QFile::encodeName(tmp.fileName()).constData(),
                    QFile::encodeName(path).constData()) != 0) {
        error = QStringLiteral("%1: cannot replace the file").arg(path);
        return false;
    }
    tmp.setAutoRemove(false);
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

void Package::put(const QString& part, const QByteArray& data) {
    for (auto& p : m_parts)
        if (p.first == part) {
            p.second = data;
            return;
        }
    m_parts.emplace_back(part, data);
}

void Package::remove(const QString& part) {
    for (auto it = m_parts.begin(); it != m_parts.end(); ++it)
        if (it->first == part) {
            m_parts.erase(it);
            return;
        }
}

} // namespace platform::workbook::detail
