// The zip package behind a workbook: its parts by path, in file order.
#pragma once

#include <QByteArray>
#include <QString>

#include <utility>
#include <vector>

namespace platform::workbook::detail {

class Package {
public:
    bool read(const QString& path, QString& error);
    // Writes to a temporary file beside the target and renames it, so an
    // existing file is only replaced by a complete one.
    bool write(const QString& path, QString& error) const;

    bool has(const QString& part) const;
    QByteArray get(const QString& part) const;
    void put(const QString& part, const QByteArray& data);
    void remove(const QString& part);

private:
    std::vector<std::pair<QString, QByteArray>> m_parts;
};

} // namespace platform::workbook::detail
