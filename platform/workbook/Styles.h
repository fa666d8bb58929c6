// The style sheet of a workbook: fonts, borders and cell formats (xf) as
// value records, deduplicated, so that formatting a cell means deriving a new
// format from its old one. Fills, named styles and the rest are kept as read.
#pragma once

#include "platform/workbook/Workbook.h"

#include <QByteArray>
#include <QString>

#include <map>
#include <pugixml.hpp>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::workbook::detail {

struct FontData {
    QString name;
    double size = 11;
    bool bold = false;
    bool italic = false;
    std::vector<std::string> pre;  // strike, u, vertAlign ... as read
    std::string color;             // <color .../> as read
    std::vector<std::string> post; // family, charset, scheme as read
    // Family, character set and theme scheme describe the old face: a
    // theme scheme would even override the new name.
    void dropSchemeAndCharset();
    std::string xml(const std::string& p) const;
};

struct BorderSide {
    std::string style; // "" none, "thin", ...
    std::string color; // <color .../> as read
    void set(BorderLine line);
    BorderLine line() const;
};

struct BorderData {
    std::string attrs; // diagonalUp/Down as read
    BorderSide left, right, top, bottom, diagonal;
    std::string xml(const std::string& p) const;
};

struct XfData {
    int numFmtId = 0, fontId = 0, fillId = 0, borderId = 0, xfId = 0;
    std::map<std::string, std::string> align; // attributes of <alignment>
    std::string protection;                   // <protection .../> as read
    std::string extraAttrs;                   // quotePrefix and the like
    void setHAlign(HAlign h);
    void setVAlign(VAlign v);
    void setWrap(bool wrap);
    std::string xml(const std::string& p) const;
};

class Styles {
public:
    static QByteArray emptyStylesXml();

    bool load(const QByteArray& xml, QString& error);
    QByteArray save();

    template <typename Change> int derive(int xf, Change change) {
        XfData x = xfAt(xf);
        change(x);
        return addXf(x);
    }
    XfData xfAt(int index) const;
    FontData font(int index) const;
    BorderData border(int index) const;
    int addFont(const FontData& f);
    int addBorder(const BorderData& b);
    int addXf(const XfData& x);
    // Built-in id for the common codes ("@" 49, "0.00" 2 ...), else a custom one.
    int numberFormatId(const QString& code);
    QString numberFormatCode(int id) const;
    CellStyle describe(int xf) const;
    void setDefaultFont(const QString& name, double size);

private:
    pugi::xml_document m_doc;
    std::string m_prefix;
    std::vector<FontData> m_fonts;
    std::vector<BorderData> m_borders;
    std::vector<XfData> m_xfs;
    std::unordered_map<std::string, int> m_fontIndex, m_borderIndex, m_xfIndex;
    std::map<int, QString> m_customFormats;
};

} // namespace platform::workbook::detail
