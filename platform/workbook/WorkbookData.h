// The model behind Workbook and Worksheet: the package, the workbook and
// relationship documents, styles, and per sheet its rows, columns and
// merges read out of the sheet XML. Internal to this library.
#pragma once

#include "platform/workbook/Package.h"
#include "platform/workbook/Styles.h"
#include "platform/workbook/Workbook.h"
#include "platform/workbook/XmlUtil.h"

#include <QByteArray>
#include <QFileInfo>
#include <QHash>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <pugixml.hpp>
#include <set>
#include <string>
#include <vector>

namespace platform::workbook {

using namespace detail;

// Relationship types are compared verbatim with the Type attributes of relationship parts and
// written by addRelationship.
inline constexpr const char* kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
inline constexpr const char* kRelNs =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
inline constexpr const char* kWorksheetRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
inline constexpr const char* kStylesRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
inline constexpr const char* kSharedStringsRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
inline constexpr const char* kCalcChainRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
inline constexpr const char* kOfficeDocRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
// Content types written into Override elements by addContentOverride.
inline constexpr const char* kWorksheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
inline constexpr const char* kSharedStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
inline constexpr const char* kStylesType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

// Child order of a worksheet as the schema fixes it.
inline const std::vector<const char*> kWorksheetOrder = {"sheetPr",
                                                         "dimension",
                                                         "sheetViews",
                                                         "sheetFormatPr",
                                                         "cols",
                                                         "sheetData",
                                                         "sheetCalcPr",
                                                         "sheetProtection",
                                                         "protectedRanges",
                                                         "scenarios",
                                                         "autoFilter",
                                                         "sortState",
                                                         "dataConsolidate",
                                                         "customSheetViews",
                                                         "mergeCells",
                                                         "phoneticPr",
                                                         "conditionalFormatting",
                                                         "dataValidations",
                                                         "hyperlinks",
                                                         "printOptions",
                                                         "pageMargins",
                                                         "pageSetup",
                                                         "headerFooter",
                                                         "rowBreaks",
                                                         "colBreaks",
                                                         "customProperties",
                                                         "cellWatches",
                                                         "ignoredErrors",
                                                         "smartTags",
                                                         "drawing",
                                                         "legacyDrawing",
                                                         "legacyDrawingHF",
                                                         "picture",
                                                         "oleObjects",
                                                         "controls",
                                                         "webPublishItems",
                                                         "tableParts",
                                                         "extLst"};

// ---------------------------------------------------------------------------
// Internal data

struct Cell {
    // formulaXml holds the formula element as text, so it can be written back without being
    // evaluated.
    CellType type = CellType::Empty;
    QString text;
    double number = 0;
    std::string formulaXml; // the <f> element as read, kept verbatim
    // 0 is the default format, the one setDefaultFont changes.
    int style = 0;
};

// Cells are keyed by column, so they are kept in column order; an empty height means the default.
struct Row {
    std::map<int, Cell> cells;
    std::optional<double> height;
    bool hidden = false;
    // cellAt copies this into new cells of the row, ahead of any column format.
    int style = -1;         // row format (customFormat), -1 none
    std::string extraAttrs; // outlineLevel and the like, kept verbatim
};

// style -1 means no column format; cellAt gives new cells this style when their row has none.
struct Column {
    std::optional<double> width;
    bool hidden = false;
    int style = -1;
    bool operator==(const Column&) const = default;
};

struct SheetData {
    QString part;           // zip path of the sheet part
    // Points into WorkbookData::workbookDoc, so it is valid only while that document lives.
    pugi::xml_node entry;   // <sheet> element of workbook.xml
    pugi::xml_document doc; // worksheet without the parts we regenerate
    std::map<int, Row> rows;
    std::map<int, Column> cols;
    std::vector<CellRange> merges;
    // Owns the Worksheet handed out to callers, which points back to this SheetData.
    std::unique_ptr<Worksheet> handle;

    // Creates the row and the cell when missing. A new cell takes the row format if set, else the
    // column format, else keeps style 0; row style 3 with column style 5 gives 3. std::map does
    // not move elements on insert, so the reference stays valid while the cell remains.
    Cell& cellAt(int row, int col) {
        Row& r = rows[row];
        auto it = r.cells.find(col);
        if (it != r.cells.end())
            return it->second;
        Cell c;
        if (r.style >= 0)
            c.style = r.style;
        else if (auto ci = cols.find(col); ci != cols.end() && ci->second.style >= 0)
            c.style = ci->second.style;
        return r.cells.emplace(col, c).first->second;
    }
    // Looks a cell up without creating it, for const readers; nullptr when the row or the cell is
    // absent, so reading never adds rows.
    const Cell* findCell(int row, int col) const {
        auto ri = rows.find(row);
        if (ri == rows.end())
            return nullptr;
        auto ci = ri->second.cells.find(col);
        return ci == ri->second.cells.end() ? nullptr : &ci->second;
    }
};

// loadPackage fills pkg, the part names and the DOMs first, then styles and sheets. Save rewrites
// parts from these DOMs, so edits to them reach the file.
struct WorkbookData {
    Package pkg;
    QString workbookPart;
    QString workbookRelsPart;
    QString stylesPart;
    QString sharedStringsPart;
    pugi::xml_document contentTypes;
    pugi::xml_document workbookDoc;
    pugi::xml_document workbookRels;
    Styles styles;
    std::vector<std::unique_ptr<SheetData>> sheets;
    QString error;

    // "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels"; a part at the root such as
    // "workbook.xml" gives "_rels/workbook.xml.rels".
    QString relsPartOf(const QString& part) const {
        QFileInfo fi(part);
        const QString dir = part.contains(u'/') ? part.left(part.lastIndexOf(u'/') + 1) : QString();
        return dir + QStringLiteral("_rels/") + fi.fileName() + QStringLiteral(".rels");
    }
    // Directory of the workbook part with its trailing slash, such as "xl/", or empty at the root.
    // Relative targets and new part names are built from it.
    QString workbookDir() const {
        return workbookPart.contains(u'/') ? workbookPart.left(workbookPart.lastIndexOf(u'/') + 1)
                                           : QString();
    }
    // Relationship target → zip path.
    QString resolve(const QString& target) const {
        // An absolute "/xl/styles.xml" loses its slash; a relative "worksheets/sheet1.xml" is
        // joined to workbookDir. Both pass through normalizePartPath.
        if (target.startsWith(u'/'))
            return normalizePartPath(target.mid(1));
        return normalizePartPath(workbookDir() + target);
    }
    // Found by local name, so a prefixed sheets element is found too.
    pugi::xml_node sheetsNode() {
        return childByLocalName(workbookDoc.document_element(), "sheets");
    }
    // PartName is the zip path with a leading slash. An existing override for the part only has
    // its type replaced, so repeated calls add no duplicate.
    void addContentOverride(const QString& part, const char* type) {
        pugi::xml_node types = contentTypes.document_element();
        const std::string partName = "/" + part.toStdString();
        for (pugi::xml_node o : types.children())
            if (localName(o) == "Override" && o.attribute("PartName").value() == partName) {
                o.attribute("ContentType").set_value(type);
                return;
            }
        pugi::xml_node o = types.append_child(qualified(types, "Override").c_str());
        o.append_attribute("PartName") = partName.c_str();
        o.append_attribute("ContentType") = type;
    }
    // Removes every override of the part, not only the first; next is taken before removal so the
    // walk continues.
    void removeContentOverride(const QString& part) {
        pugi::xml_node types = contentTypes.document_element();
        const std::string partName = "/" + part.toStdString();
        for (pugi::xml_node o = types.first_child(); o;) {
            pugi::xml_node next = o.next_sibling();
            if (localName(o) == "Override" && o.attribute("PartName").value() == partName)
                types.remove_child(o);
            o = next;
        }
    }
    // Takes the lowest free "rIdN": with rId1, rId2 and rId4 present the new id is rId3. The id is
    // returned for the caller to put on the referring element.
    QString addRelationship(const char* type, const QString& target) {
        pugi::xml_node rels = workbookRels.document_element();
        std::set<std::string> ids;
        for (pugi::xml_node r : rels.children())
            ids.insert(r.attribute("Id").value());
        int n = 1;
        while (ids.count("rId" + std::to_string(n)))
            ++n;
        const std::string id = "rId" + std::to_string(n);
        pugi::xml_node r = rels.append_child(qualified(rels, "Relationship").c_str());
        r.append_attribute("Id") = id.c_str();
        r.append_attribute("Type") = type;
        r.append_attribute("Target") = target.toUtf8().constData();
        return QString::fromStdString(id);
    }
};

// The shortest text that reads back as the same double.
std::string numberText(double v);
// Parses "B7" into row and column; false when malformed.
bool parseCellRef(const QString& ref, int& row, int& col);
// Names a sheet may take.
bool sheetNameAllowed(const QString& name);

// Reads <sheetData>, <cols> and <mergeCells> into the model and takes them
// (and <dimension>) out of the DOM; they are written anew on save.
bool loadSheet(SheetData& s, const QByteArray& xml, const std::vector<QString>& shared,
               QString& error);
// Serialises one sheet; texts go to the shared string table.
QByteArray saveSheet(SheetData& s, std::vector<QString>& shared, QHash<QString, int>& sharedIndex);
// Builds the shared string part from the texts saveSheet collected over all sheets, in index
// order.
QByteArray saveSharedStrings(const std::vector<QString>& shared);

} // namespace platform::workbook
