// dBASE tables and polygon shapefiles through shapelib: the one writer of
// the GIS export and of the build's empty dBASE templates. Texts go into
// the table as GBK (language driver 77) with a ".cpg" file beside it, so
// that a ten-byte column name holds five Chinese characters and desktop GIS
// programs read the texts right.
#pragma once

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <vector>

namespace platform::dbase {

// GBK bytes of a text; nothing when a character has no GBK form, the first
// such character then in *unencodable.
std::optional<QByteArray> toGbk(const QString& text, QString* unencodable = nullptr);
QString fromGbk(const QByteArray& bytes);

struct DbfField {
    QString name;    // at most ten GBK bytes
    char type = 'C'; // C text, N number, D date
    int width = 10;
    int decimals = 0;
};

// The ".cpg" file beside a dBASE table names its code page.
inline constexpr char kCodePageName[] = "GBK";
bool writeCodePageFile(const QString& dbfPath, QString* error);

class DbfTable {
public:
    DbfTable() = default;
    ~DbfTable();
    DbfTable(const DbfTable&) = delete;
    DbfTable& operator=(const DbfTable&) = delete;

    // A new table of these columns, replacing a file of that name.
    bool create(const QString& path, const QList<DbfField>& fields, QString* error);
    // An existing table (a copy of a template), to append records.
    bool open(const QString& path, QString* error);
    // Writes the header and closes the file; false when the last bytes
    // could not be written out (a full disk shows only here).
    bool close();
    bool isOpen() const { return m_handle != nullptr; }

    int fieldCount() const;
    QString fieldName(int field) const;
    char fieldType(int field) const;
    int fieldWidth(int field) const;
    int recordCount() const;

    // Appends an empty record; its index (from 0), or -1 on failure.
    int appendRecord();
    // A text longer than its column is cut at a character boundary; false
    // (and *error) only when a character has no GBK form.
    bool setText(int record, int field, const QString& text, QString* error);
    bool setNumber(int record, int field, double value);
    bool setDate(int record, int field, const QDate& date);
    bool setNull(int record, int field);

private:
    void* m_handle = nullptr;
};

struct RingPoint {
    double x = 0; // longitude
    double y = 0; // latitude
};
// A ring as it goes into the file: closed (last point equal to the first),
// in the orientation wanted.
using PolygonRing = std::vector<RingPoint>;

// A polygon shapefile (.shp and .shx) written record by record.
class ShapeWriter {
public:
    ShapeWriter() = default;
    ~ShapeWriter();
    ShapeWriter(const ShapeWriter&) = delete;
    ShapeWriter& operator=(const ShapeWriter&) = delete;

    // `path` names the .shp; the index takes the same name with ".shx".
    // Files of those names are replaced.
    bool create(const QString& path, QString* error);
    // Appends one polygon of these rings; false when it cannot be written.
    bool addPolygon(const std::vector<PolygonRing>& rings, QString* error);
    // Writes both headers (lengths, the box over all records) and closes;
    // false when the files could not be written out.
    bool close();
    int count() const { return m_count; }

private:
    void* m_handle = nullptr;
    int m_count = 0;
    std::vector<double> m_x, m_y;
    std::vector<int> m_parts;
};

} // namespace platform::dbase
