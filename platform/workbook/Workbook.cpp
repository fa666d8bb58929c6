#include "platform/workbook/Workbook.h"

#include "platform/workbook/Package.h"
#include "platform/workbook/Styles.h"
#include "platform/workbook/XmlUtil.h"

#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <pugixml.hpp>
#include <set>
#include <sstream>

namespace platform::workbook {

using namespace detail;

namespace {

const char* const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
const char* const kRelNs = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
const char* const kWorksheetRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet";
const char* const kStylesRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles";
const char* const kSharedStringsRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/sharedStrings";
const char* const kCalcChainRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/calcChain";
const char* const kOfficeDocRel =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument";
const char* const kWorksheetType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml";
const char* const kSharedStringsType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml";
const char* const kStylesType =
    "application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml";

// Child order of a worksheet as the schema fixes it.
const std::vector<const char*> kWorksheetOrder = {"sheetPr",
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

// A fresh package: one empty sheet, the minimum every reader expects.
Package newPackage() {
    Package p;
    p.put(QStringLiteral("[Content_Types].xml"),
          R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types"><Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/><Default Extension="xml" ContentType="application/xml"/><Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/><Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/><Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/></Types>)");
    p.put(QStringLiteral("_rels/.rels"),
          R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument" Target="xl/workbook.xml"/></Relationships>)");
    p.put(QStringLiteral("xl/workbook.xml"),
          R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<workbook xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><bookViews><workbookView activeTab="0"/></bookViews><sheets><sheet name="Sheet1" sheetId="1" r:id="rId1"/></sheets><calcPr calcId="0"/></workbook>)");
    p.put(QStringLiteral("xl/_rels/workbook.xml.rels"),
          R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships"><Relationship Id="rId1" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/worksheet" Target="worksheets/sheet1.xml"/><Relationship Id="rId2" Type="http://schemas.openxmlformats.org/officeDocument/2006/relationships/styles" Target="styles.xml"/></Relationships>)");
    p.put(QStringLiteral("xl/styles.xml"), Styles::emptyStylesXml());
    p.put(QStringLiteral("xl/worksheets/sheet1.xml"),
          QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="13.5"/><sheetData/><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)"));
    return p;
}

QByteArray newSheetXml() {
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="13.5"/><sheetData/><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)");
}

std::string numberText(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Parses "B7" into row and column; false when malformed.
bool parseCellRef(const QString& ref, int& row, int& col) {
    int i = 0;
    const int n = ref.size();
    if (i < n && ref[i] == u'$')
        ++i;
    const int letStart = i;
    while (i < n && ref[i].isLetter() && ref[i].unicode() < 128)
        ++i;
    if (i == letStart || i - letStart > 3)
        return false;
    col = columnNumber(ref.mid(letStart, i - letStart));
    if (i < n && ref[i] == u'$')
        ++i;
    const int digStart = i;
    while (i < n && ref[i].isDigit())
        ++i;
    if (i == digStart || i != n)
        return false;
    bool ok = false;
    row = ref.mid(digStart).toInt(&ok);
    return ok && row >= 1 && row <= 1048576 && col >= 1 && col <= 16384;
}

bool sheetNameAllowed(const QString& name) {
    if (name.isEmpty() || name.size() > 31)
        return false;
    for (QChar ch : name)
        if (QStringLiteral(":\\/?*[]").contains(ch))
            return false;
    return !name.startsWith(u'\'') && !name.endsWith(u'\'');
}

} // namespace

// ---------------------------------------------------------------------------
// Addresses

QString columnLetters(int column) {
    QString s;
    while (column > 0) {
        const int rem = (column - 1) % 26;
        s.prepend(QChar(u'A' + rem));
        column = (column - 1) / 26;
    }
    return s;
}

int columnNumber(const QString& letters) {
    if (letters.isEmpty() || letters.size() > 3)
        return 0;
    int n = 0;
    for (QChar ch : letters) {
        const char16_t u = ch.toUpper().unicode();
        if (u < u'A' || u > u'Z')
            return 0;
        n = n * 26 + (u - u'A' + 1);
    }
    return n;
}

CellRange::CellRange(int r1, int c1, int r2, int c2)
    : row1(std::min(r1, r2)), col1(std::min(c1, c2)), row2(std::max(r1, r2)),
      col2(std::max(c1, c2)) {}

std::optional<CellRange> CellRange::parse(const QString& a1) {
    const QStringList parts = a1.trimmed().split(u':');
    if (parts.size() > 2)
        return std::nullopt;
    int r1 = 0, c1 = 0;
    if (!parseCellRef(parts[0], r1, c1))
        return std::nullopt;
    int r2 = r1, c2 = c1;
    if (parts.size() == 2 && !parseCellRef(parts[1], r2, c2))
        return std::nullopt;
    return CellRange(r1, c1, r2, c2);
}

QString CellRange::toA1() const {
    QString s = columnLetters(col1) + QString::number(row1);
    if (!isSingleCell())
        s += u':' + columnLetters(col2) + QString::number(row2);
    return s;
}

// ---------------------------------------------------------------------------
// Internal data

struct Cell {
    CellType type = CellType::Empty;
    QString text;
    double number = 0;
    std::string formulaXml; // the <f> element as read, kept verbatim
    int style = 0;
};

struct Row {
    std::map<int, Cell> cells;
    std::optional<double> height;
    bool hidden = false;
    int style = -1;         // row format (customFormat), -1 none
    std::string extraAttrs; // outlineLevel and the like, kept verbatim
};

struct Column {
    std::optional<double> width;
    bool hidden = false;
    int style = -1;
    bool operator==(const Column&) const = default;
};

struct SheetData {
    QString part;           // zip path of the sheet part
    pugi::xml_node entry;   // <sheet> element of workbook.xml
    pugi::xml_document doc; // worksheet without the parts we regenerate
    std::map<int, Row> rows;
    std::map<int, Column> cols;
    std::vector<CellRange> merges;
    std::unique_ptr<Worksheet> handle;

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
    const Cell* findCell(int row, int col) const {
        auto ri = rows.find(row);
        if (ri == rows.end())
            return nullptr;
        auto ci = ri->second.cells.find(col);
        return ci == ri->second.cells.end() ? nullptr : &ci->second;
    }
};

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

    QString relsPartOf(const QString& part) const {
        QFileInfo fi(part);
        const QString dir = part.contains(u'/') ? part.left(part.lastIndexOf(u'/') + 1) : QString();
        return dir + QStringLiteral("_rels/") + fi.fileName() + QStringLiteral(".rels");
    }
    QString workbookDir() const {
        return workbookPart.contains(u'/') ? workbookPart.left(workbookPart.lastIndexOf(u'/') + 1)
                                           : QString();
    }
    // Relationship target → zip path.
    QString resolve(const QString& target) const {
        if (target.startsWith(u'/'))
            return normalizePartPath(target.mid(1));
        return normalizePartPath(workbookDir() + target);
    }
    pugi::xml_node sheetsNode() {
        return childByLocalName(workbookDoc.document_element(), "sheets");
    }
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

namespace {

// The r:id attribute of a <sheet> element, whatever its prefix.
pugi::xml_attribute relIdAttribute(pugi::xml_node sheet) {
    for (pugi::xml_attribute a : sheet.attributes()) {
        const std::string n = a.name();
        const auto colon = n.find(':');
        if (colon != std::string::npos && n.substr(colon + 1) == "id")
            return a;
    }
    return {};
}

// Reads <sheetData>, <cols> and <mergeCells> into the model and takes them
// (and <dimension>) out of the DOM; they are written anew on save.
bool loadSheet(SheetData& s, const QByteArray& xml, const std::vector<QString>& shared,
               QString& error) {
    const pugi::xml_parse_result res =
        s.doc.load_buffer(xml.constData(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!res) {
        error = QStringLiteral("%1: %2").arg(s.part, QString::fromUtf8(res.description()));
        return false;
    }
    pugi::xml_node root = s.doc.document_element();
    if (localName(root) != "worksheet") {
        error = QStringLiteral("%1: not a worksheet").arg(s.part);
        return false;
    }
    if (pugi::xml_node cols = childByLocalName(root, "cols")) {
        for (pugi::xml_node c : cols.children()) {
            if (localName(c) != "col")
                continue;
            const int mn = c.attribute("min").as_int();
            const int mx = std::min(c.attribute("max").as_int(), 16384);
            if (mn < 1 || mx < mn)
                continue;
            Column col;
            if (c.attribute("customWidth").as_bool() || c.attribute("width"))
                col.width = c.attribute("width").as_double();
            col.hidden = c.attribute("hidden").as_bool();
            if (c.attribute("style"))
                col.style = c.attribute("style").as_int();
            for (int i = mn; i <= mx; ++i)
                s.cols[i] = col;
        }
    }
    if (pugi::xml_node data = childByLocalName(root, "sheetData")) {
        int nextRow = 1;
        for (pugi::xml_node r : data.children()) {
            if (localName(r) != "row")
                continue;
            const int rn = r.attribute("r") ? r.attribute("r").as_int() : nextRow;
            nextRow = rn + 1;
            if (rn < 1)
                continue;
            Row& row = s.rows[rn];
            if (r.attribute("ht") && r.attribute("customHeight").as_bool())
                row.height = r.attribute("ht").as_double();
            row.hidden = r.attribute("hidden").as_bool();
            if (r.attribute("customFormat").as_bool() && r.attribute("s"))
                row.style = r.attribute("s").as_int();
            for (const char* keep : {"outlineLevel", "collapsed", "thickTop", "thickBot"})
                if (pugi::xml_attribute a = r.attribute(keep))
                    row.extraAttrs += std::string(" ") + keep + "=\"" + a.value() + "\"";
            int nextCol = 1;
            for (pugi::xml_node c : r.children()) {
                if (localName(c) != "c")
                    continue;
                int cr = rn, cc = nextCol;
                if (c.attribute("r")) {
                    if (!parseCellRef(QString::fromUtf8(c.attribute("r").value()), cr, cc))
                        continue;
                }
                nextCol = cc + 1;
                Cell cell;
                cell.style = c.attribute("s").as_int();
                const std::string t = c.attribute("t").value();
                pugi::xml_node v = childByLocalName(c, "v");
                const QString vText = decodeXString(v.text().get());
                if (pugi::xml_node f = childByLocalName(c, "f")) {
                    std::ostringstream os;
                    f.print(os, "", pugi::format_raw);
                    cell.formulaXml = os.str();
                }
                if (t == "s") {
                    const int idx = vText.toInt();
                    cell.type = CellType::Text;
                    cell.text = (idx >= 0 && idx < int(shared.size())) ? shared[idx] : QString();
                } else if (t == "inlineStr") {
                    cell.type = CellType::Text;
                    cell.text = richText(childByLocalName(c, "is"));
                } else if (t == "str" || t == "d") {
                    cell.type = CellType::Text;
                    cell.text = vText;
                } else if (t == "b") {
                    cell.type = CellType::Boolean;
                    cell.number = vText.toInt() ? 1 : 0;
                    cell.text = cell.number ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
                } else if (t == "e") {
                    cell.type = CellType::Error;
                    cell.text = vText;
                } else if (v) {
                    cell.type = CellType::Number;
                    cell.number = vText.toDouble();
                    cell.text = QString::fromStdString(numberText(cell.number));
                }
                row.cells[cc] = cell;
            }
        }
    }
    if (pugi::xml_node mc = childByLocalName(root, "mergeCells")) {
        for (pugi::xml_node m : mc.children())
            if (localName(m) == "mergeCell")
                if (auto r = CellRange::parse(QString::fromUtf8(m.attribute("ref").value())))
                    s.merges.push_back(*r);
    }
    for (const char* gone : {"dimension", "cols", "sheetData", "mergeCells"})
        while (pugi::xml_node n = childByLocalName(root, gone))
            root.remove_child(n);
    return true;
}

// Serialises one sheet; texts go to the shared string table.
QByteArray saveSheet(SheetData& s, std::vector<QString>& shared, QHash<QString, int>& sharedIndex) {
    pugi::xml_node root = s.doc.document_element();
    const std::string p = prefixOf(root);

    // Placeholders where the regenerated elements belong.
    std::vector<pugi::xml_node> marks;
    auto mark = [&](const char* name) {
        pugi::xml_node n = insertInOrder(root, name, kWorksheetOrder);
        n.append_attribute("zen-mark") = name;
        marks.push_back(n);
    };
    mark("dimension");
    if (!s.cols.empty())
        mark("cols");
    mark("sheetData");
    if (!s.merges.empty())
        mark("mergeCells");

    std::ostringstream os;
    s.doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string xml = os.str();
    for (pugi::xml_node n : marks)
        root.remove_child(n);

    // dimension
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    for (const auto& [rn, row] : s.rows)
        for (const auto& [cn, cell] : row.cells) {
            (void)cell;
            if (!minR || rn < minR)
                minR = rn;
            if (rn > maxR)
                maxR = rn;
            if (!minC || cn < minC)
                minC = cn;
            if (cn > maxC)
                maxC = cn;
        }
    std::string dim =
        "<" + p + "dimension ref=\"" +
        (minR ? CellRange(minR, minC, maxR, maxC).toA1().toStdString() : std::string("A1")) +
        "\"/>";

    std::string cols;
    if (!s.cols.empty()) {
        cols = "<" + p + "cols>";
        auto it = s.cols.begin();
        while (it != s.cols.end()) {
            auto last = it;
            auto next = std::next(it);
            while (next != s.cols.end() && next->first == last->first + 1 &&
                   next->second == it->second) {
                last = next;
                ++next;
            }
            const Column& c = it->second;
            cols += "<" + p + "col min=\"" + std::to_string(it->first) + "\" max=\"" +
                    std::to_string(last->first) + "\" width=\"" +
                    numberText(c.width.value_or(9.140625)) + "\"";
            if (c.style >= 0)
                cols += " style=\"" + std::to_string(c.style) + "\"";
            if (c.hidden)
                cols += " hidden=\"1\"";
            if (c.width)
                cols += " customWidth=\"1\"";
            cols += "/>";
            it = next;
        }
        cols += "</" + p + "cols>";
    }

    std::string data = "<" + p + "sheetData>";
    for (const auto& [rn, row] : s.rows) {
        if (row.cells.empty() && !row.height && !row.hidden && row.style < 0 &&
            row.extraAttrs.empty())
            continue;
        data += "<" + p + "row r=\"" + std::to_string(rn) + "\"";
        if (row.style >= 0)
            data += " s=\"" + std::to_string(row.style) + "\" customFormat=\"1\"";
        if (row.height)
            data += " ht=\"" + numberText(*row.height) + "\" customHeight=\"1\"";
        if (row.hidden)
            data += " hidden=\"1\"";
        data += row.extraAttrs;
        if (row.cells.empty()) {
            data += "/>";
            continue;
        }
        data += ">";
        for (const auto& [cn, cell] : row.cells) {
            data +=
                "<" + p + "c r=\"" + columnLetters(cn).toStdString() + std::to_string(rn) + "\"";
            if (cell.style)
                data += " s=\"" + std::to_string(cell.style) + "\"";
            std::string value;
            switch (cell.type) {
            case CellType::Empty:
                break;
            case CellType::Number:
                value = numberText(cell.number);
                break;
            case CellType::Text:
                if (cell.formulaXml.empty()) {
                    auto found = sharedIndex.constFind(cell.text);
                    int idx;
                    if (found == sharedIndex.constEnd()) {
                        idx = int(shared.size());
                        shared.push_back(cell.text);
                        sharedIndex.insert(cell.text, idx);
                    } else {
                        idx = *found;
                    }
                    data += " t=\"s\"";
                    value = std::to_string(idx);
                } else {
                    data += " t=\"str\"";
                    appendEscaped(value, cell.text.toStdString(), false);
                }
                break;
            case CellType::Boolean:
                data += " t=\"b\"";
                value = cell.number ? "1" : "0";
                break;
            case CellType::Error:
                data += " t=\"e\"";
                appendEscaped(value, cell.text.toStdString(), false);
                break;
            }
            if (value.empty() && cell.formulaXml.empty()) {
                data += "/>";
                continue;
            }
            data += ">" + cell.formulaXml;
            if (!value.empty())
                data += "<" + p + "v>" + value + "</" + p + "v>";
            data += "</" + p + "c>";
        }
        data += "</" + p + "row>";
    }
    data += "</" + p + "sheetData>";

    std::string merges;
    if (!s.merges.empty()) {
        merges = "<" + p + "mergeCells count=\"" + std::to_string(s.merges.size()) + "\">";
        for (const CellRange& m : s.merges)
            merges += "<" + p + "mergeCell ref=\"" + m.toA1().toStdString() + "\"/>";
        merges += "</" + p + "mergeCells>";
    }

    replaceMark(xml, p, "dimension", dim);
    replaceMark(xml, p, "cols", cols);
    replaceMark(xml, p, "sheetData", data);
    replaceMark(xml, p, "mergeCells", merges);
    return QByteArray(kXmlDeclaration) + QByteArray::fromStdString(xml);
}

QByteArray saveSharedStrings(const std::vector<QString>& shared) {
    std::string out = kXmlDeclaration;
    out += "<sst xmlns=\"";
    out += kMainNs;
    out += "\" count=\"" + std::to_string(shared.size()) + "\" uniqueCount=\"" +
           std::to_string(shared.size()) + "\">";
    for (const QString& s : shared) {
        const std::string u = s.toStdString();
        const bool keepSpace = !s.isEmpty() && (s.front().isSpace() || s.back().isSpace());
        out += keepSpace ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        appendEscaped(out, u, false);
        out += "</t></si>";
    }
    out += "</sst>";
    return QByteArray::fromStdString(out);
}

QByteArray saveDoc(const pugi::xml_document& doc) {
    std::ostringstream os;
    doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArray(kXmlDeclaration) + QByteArray::fromStdString(os.str());
}

bool loadDoc(pugi::xml_document& doc, const Package& pkg, const QString& part, QString& error) {
    if (!pkg.has(part)) {
        error = QStringLiteral("missing part %1").arg(part);
        return false;
    }
    const QByteArray xml = pkg.get(part);
    const pugi::xml_parse_result res = doc.load_buffer(xml.constData(), xml.size());
    if (!res) {
        error = QStringLiteral("%1: %2").arg(part, QString::fromUtf8(res.description()));
        return false;
    }
    return true;
}

// Builds the model from a package; false with the reason in d.error.
bool loadPackage(WorkbookData& d, Package pkg) {
    d.pkg = std::move(pkg);
    QString& err = d.error;
    if (!loadDoc(d.contentTypes, d.pkg, QStringLiteral("[Content_Types].xml"), err))
        return false;
    pugi::xml_document rootRels;
    if (!loadDoc(rootRels, d.pkg, QStringLiteral("_rels/.rels"), err))
        return false;
    for (pugi::xml_node r : rootRels.document_element().children())
        if (std::string(r.attribute("Type").value()) == kOfficeDocRel) {
            QString t = QString::fromUtf8(r.attribute("Target").value());
            d.workbookPart = normalizePartPath(t.startsWith(u'/') ? t.mid(1) : t);
        }
    if (d.workbookPart.isEmpty()) {
        err = QStringLiteral("no workbook part");
        return false;
    }
    d.workbookRelsPart = d.relsPartOf(d.workbookPart);
    if (!loadDoc(d.workbookDoc, d.pkg, d.workbookPart, err) ||
        !loadDoc(d.workbookRels, d.pkg, d.workbookRelsPart, err))
        return false;
    if (localName(d.workbookDoc.document_element()) != "workbook") {
        err = QStringLiteral("not a spreadsheet workbook");
        return false;
    }

    std::map<std::string, std::pair<std::string, QString>> rels; // id → (type, part)
    for (pugi::xml_node r : d.workbookRels.document_element().children()) {
        const std::string type = r.attribute("Type").value();
        const QString part = d.resolve(QString::fromUtf8(r.attribute("Target").value()));
        rels[r.attribute("Id").value()] = {type, part};
        if (type == kStylesRel)
            d.stylesPart = part;
        else if (type == kSharedStringsRel)
            d.sharedStringsPart = part;
    }

    std::vector<QString> shared;
    if (!d.sharedStringsPart.isEmpty() && d.pkg.has(d.sharedStringsPart)) {
        pugi::xml_document sst;
        const QByteArray xml = d.pkg.get(d.sharedStringsPart);
        if (!sst.load_buffer(xml.constData(), xml.size(),
                             pugi::parse_default | pugi::parse_ws_pcdata)) {
            err = QStringLiteral("bad shared strings");
            return false;
        }
        for (pugi::xml_node si : sst.document_element().children())
            if (localName(si) == "si")
                shared.push_back(richText(si));
    }

    if (d.stylesPart.isEmpty()) {
        d.stylesPart = normalizePartPath(d.workbookDir() + QStringLiteral("styles.xml"));
        d.addRelationship(kStylesRel, QStringLiteral("styles.xml"));
        d.addContentOverride(d.stylesPart, kStylesType);
        d.pkg.put(d.stylesPart, Styles::emptyStylesXml());
    }
    if (!d.styles.load(d.pkg.get(d.stylesPart), err))
        return false;

    for (pugi::xml_node sh : d.sheetsNode().children()) {
        if (localName(sh) != "sheet")
            continue;
        const auto rel = rels.find(relIdAttribute(sh).value());
        if (rel == rels.end() || rel->second.first != kWorksheetRel) {
            err = QStringLiteral("sheet %1 is not a worksheet")
                      .arg(QString::fromUtf8(sh.attribute("name").value()));
            return false;
        }
        auto s = std::make_unique<SheetData>();
        s->part = rel->second.second;
        s->entry = sh;
        if (!d.pkg.has(s->part)) {
            err = QStringLiteral("missing part %1").arg(s->part);
            return false;
        }
        if (!loadSheet(*s, d.pkg.get(s->part), shared, err))
            return false;
        d.sheets.push_back(std::move(s));
    }
    if (d.sheets.empty()) {
        err = QStringLiteral("workbook without sheets");
        return false;
    }
    return true;
}

} // namespace

// ---------------------------------------------------------------------------
// Worksheet

QString Worksheet::name() const {
    return QString::fromUtf8(m_data->entry.attribute("name").value());
}

int Worksheet::index() const {
    const auto& sheets = m_book->d->sheets;
    for (size_t i = 0; i < sheets.size(); ++i)
        if (sheets[i].get() == m_data)
            return int(i);
    return -1;
}

bool Worksheet::setName(const QString& name) {
    if (!sheetNameAllowed(name))
        return false;
    const QString old = this->name();
    if (old == name)
        return true;
    for (const auto& s : m_book->d->sheets)
        if (s.get() != m_data && QString::fromUtf8(s->entry.attribute("name").value())
                                         .compare(name, Qt::CaseInsensitive) == 0)
            return false;
    m_data->entry.attribute("name").set_value(name.toUtf8().constData());
    // Print areas and other defined names refer to the sheet by name.
    if (pugi::xml_node dn =
            childByLocalName(m_book->d->workbookDoc.document_element(), "definedNames")) {
        const QString quotedOld = u'\'' + QString(old).replace(u'\'', QStringLiteral("''")) + u'\'';
        const QString quotedNew =
            u'\'' + QString(name).replace(u'\'', QStringLiteral("''")) + u'\'';
        for (pugi::xml_node n : dn.children()) {
            QString f = QString::fromUtf8(n.text().get());
            f.replace(quotedOld + u'!', quotedNew + u'!');
            static const QString before = QStringLiteral("(^|[^A-Za-z0-9_.'\\]])");
            f.replace(QRegularExpression(before + QRegularExpression::escape(old) + u'!'),
                      QStringLiteral("\\1") + quotedNew + u'!');
            n.text().set(f.toUtf8().constData());
        }
    }
    return true;
}

void Worksheet::setText(int row, int col, const QString& text) {
    Cell& c = m_data->cellAt(row, col);
    c.type = CellType::Text;
    c.text = text;
    c.number = 0;
    c.formulaXml.clear();
}

void Worksheet::setNumber(int row, int col, double value) {
    Cell& c = m_data->cellAt(row, col);
    if (!std::isfinite(value)) {
        // The file format has no infinities: store what the spreadsheet shows.
        c.type = CellType::Error;
        c.text = QStringLiteral("#NUM!");
        c.number = 0;
        c.formulaXml.clear();
        return;
    }
    c.type = CellType::Number;
    c.number = value;
    c.text = QString::fromStdString(numberText(value));
    c.formulaXml.clear();
}

void Worksheet::clearValue(int row, int col) {
    auto ri = m_data->rows.find(row);
    if (ri == m_data->rows.end())
        return;
    auto ci = ri->second.cells.find(col);
    if (ci == ri->second.cells.end())
        return;
    ci->second.type = CellType::Empty;
    ci->second.text.clear();
    ci->second.number = 0;
    ci->second.formulaXml.clear();
}

CellValue Worksheet::value(int row, int col) const {
    CellValue v;
    if (const Cell* c = m_data->findCell(row, col)) {
        v.type = c->type;
        v.text = c->text;
        v.number = c->number;
        if (!c->formulaXml.empty()) {
            pugi::xml_document f;
            if (f.load_string(c->formulaXml.c_str()))
                v.formula = QString::fromUtf8(f.document_element().text().get());
        }
    }
    return v;
}

int Worksheet::lastRow() const {
    for (auto it = m_data->rows.rbegin(); it != m_data->rows.rend(); ++it)
        if (!it->second.cells.empty())
            return it->first;
    return 0;
}

int Worksheet::lastColumn() const {
    int last = 0;
    for (const auto& [rn, row] : m_data->rows)
        if (!row.cells.empty())
            last = std::max(last, row.cells.rbegin()->first);
    return last;
}

namespace {

// Applies a style change to every cell of a block, deriving each distinct
// old format only once.
template <typename Change>
void restyle(SheetData& s, Styles& styles, const CellRange& r, Change change) {
    std::map<int, int> derived;
    for (int row = r.row1; row <= r.row2; ++row)
        for (int col = r.col1; col <= r.col2; ++col) {
            Cell& c = s.cellAt(row, col);
            auto it = derived.find(c.style);
            if (it == derived.end())
                it = derived.emplace(c.style, styles.derive(c.style, change)).first;
            c.style = it->second;
        }
}

} // namespace

void Worksheet::setFont(const CellRange& range, const FontChange& font) {
    Styles& st = m_book->d->styles;
    restyle(*m_data, st, range, [&](XfData& xf) {
        FontData f = st.font(xf.fontId);
        if (font.name && *font.name != f.name) {
            f.name = *font.name;
            f.dropSchemeAndCharset();
        }
        if (font.size)
            f.size = *font.size;
        if (font.bold)
            f.bold = *font.bold;
        if (font.italic)
            f.italic = *font.italic;
        xf.fontId = st.addFont(f);
    });
}

void Worksheet::setBorders(const CellRange& range, BorderLine line) {
    Styles& st = m_book->d->styles;
    restyle(*m_data, st, range, [&](XfData& xf) {
        BorderData b = st.border(xf.borderId);
        for (BorderSide* side : {&b.left, &b.right, &b.top, &b.bottom})
            side->set(line);
        xf.borderId = st.addBorder(b);
    });
}

void Worksheet::setAlignment(const CellRange& range, std::optional<HAlign> h,
                             std::optional<VAlign> v) {
    restyle(*m_data, m_book->d->styles, range, [&](XfData& xf) {
        if (h)
            xf.setHAlign(*h);
        if (v)
            xf.setVAlign(*v);
    });
}

void Worksheet::setWrap(const CellRange& range, bool wrap) {
    restyle(*m_data, m_book->d->styles, range, [&](XfData& xf) { xf.setWrap(wrap); });
}

void Worksheet::setNumberFormat(const CellRange& range, const QString& format) {
    Styles& st = m_book->d->styles;
    const int id = st.numberFormatId(format);
    restyle(*m_data, st, range, [&](XfData& xf) { xf.numFmtId = id; });
}

CellStyle Worksheet::style(int row, int col) const {
    int xf = 0;
    if (const Cell* c = m_data->findCell(row, col))
        xf = c->style;
    else if (auto ri = m_data->rows.find(row); ri != m_data->rows.end() && ri->second.style >= 0)
        xf = ri->second.style;
    else if (auto ci = m_data->cols.find(col); ci != m_data->cols.end() && ci->second.style >= 0)
        xf = ci->second.style;
    return m_book->d->styles.describe(xf);
}

void Worksheet::merge(const CellRange& range) {
    unmerge(range);
    if (!range.isSingleCell())
        m_data->merges.push_back(range);
}

void Worksheet::unmerge(const CellRange& range) {
    auto& m = m_data->merges;
    m.erase(
        std::remove_if(m.begin(), m.end(), [&](const CellRange& r) { return r.intersects(range); }),
        m.end());
}

QList<CellRange> Worksheet::mergedRanges() const {
    return QList<CellRange>(m_data->merges.begin(), m_data->merges.end());
}

void Worksheet::setColumnWidth(int col, double width) {
    if (col < 1 || col > 16384)
        return;
    Column& c = m_data->cols[col];
    if (width <= 0) {
        c.hidden = true;
        c.width = 0.0;
    } else {
        c.hidden = false;
        c.width = width;
    }
}

std::optional<double> Worksheet::columnWidth(int col) const {
    auto it = m_data->cols.find(col);
    return it == m_data->cols.end() ? std::nullopt : it->second.width;
}

bool Worksheet::isColumnHidden(int col) const {
    auto it = m_data->cols.find(col);
    return it != m_data->cols.end() && it->second.hidden;
}

void Worksheet::setColumnNumberFormat(int col, const QString& format) {
    if (col < 1 || col > 16384)
        return;
    Styles& st = m_book->d->styles;
    const int id = st.numberFormatId(format);
    auto change = [&](XfData& xf) { xf.numFmtId = id; };
    Column& c = m_data->cols[col];
    c.style = st.derive(std::max(c.style, 0), change);
    std::map<int, int> derived;
    for (auto& [rn, row] : m_data->rows) {
        auto ci = row.cells.find(col);
        if (ci == row.cells.end())
            continue;
        auto it = derived.find(ci->second.style);
        if (it == derived.end())
            it = derived.emplace(ci->second.style, st.derive(ci->second.style, change)).first;
        ci->second.style = it->second;
    }
}

void Worksheet::setRowHeight(int row, double points) {
    if (row < 1 || row > 1048576)
        return;
    Row& r = m_data->rows[row];
    r.hidden = points <= 0;
    r.height = std::max(points, 0.0);
}

std::optional<double> Worksheet::rowHeight(int row) const {
    auto it = m_data->rows.find(row);
    return it == m_data->rows.end() ? std::nullopt : it->second.height;
}

bool Worksheet::isRowHidden(int row) const {
    auto it = m_data->rows.find(row);
    return it != m_data->rows.end() && it->second.hidden;
}

// ---------------------------------------------------------------------------
// Workbook

Workbook::Workbook() : d(std::make_unique<WorkbookData>()) {
    const bool ok = loadPackage(*d, newPackage());
    Q_ASSERT(ok);
    (void)ok;
    for (auto& s : d->sheets)
        s->handle.reset(new Worksheet(this, s.get()));
}

Workbook::~Workbook() = default;

bool Workbook::open(const QString& path) {
    Package pkg;
    QString err;
    if (!pkg.read(path, err)) {
        d->error = err;
        return false;
    }
    auto fresh = std::make_unique<WorkbookData>();
    if (!loadPackage(*fresh, std::move(pkg))) {
        d->error = QStringLiteral("%1: %2").arg(path, fresh->error);
        return false;
    }
    d = std::move(fresh);
    for (auto& s : d->sheets)
        s->handle.reset(new Worksheet(this, s.get()));
    return true;
}

bool Workbook::save(const QString& path) {
    std::vector<QString> shared;
    QHash<QString, int> sharedIndex;
    Package out = d->pkg;
    for (auto& s : d->sheets)
        out.put(s->part, saveSheet(*s, shared, sharedIndex));

    // Shared strings: written whenever a text is held, the part and its
    // relationship added when the workbook had none.
    if (!shared.empty() || !d->sharedStringsPart.isEmpty()) {
        if (d->sharedStringsPart.isEmpty()) {
            d->sharedStringsPart =
                normalizePartPath(d->workbookDir() + QStringLiteral("sharedStrings.xml"));
            d->addRelationship(kSharedStringsRel, QStringLiteral("sharedStrings.xml"));
        }
        d->addContentOverride(d->sharedStringsPart, kSharedStringsType);
        out.put(d->sharedStringsPart, saveSharedStrings(shared));
    }

    // A calculation chain may name cells whose formulas were overwritten; the
    // spreadsheet rebuilds it when it is missing.
    pugi::xml_node rels = d->workbookRels.document_element();
    for (pugi::xml_node r = rels.first_child(); r;) {
        pugi::xml_node next = r.next_sibling();
        if (std::string(r.attribute("Type").value()) == kCalcChainRel) {
            const QString part = d->resolve(QString::fromUtf8(r.attribute("Target").value()));
            d->pkg.remove(part);
            out.remove(part);
            d->removeContentOverride(part);
            rels.remove_child(r);
        }
        r = next;
    }

    out.put(d->stylesPart, d->styles.save());
    out.put(d->workbookPart, saveDoc(d->workbookDoc));
    out.put(d->workbookRelsPart, saveDoc(d->workbookRels));
    out.put(QStringLiteral("[Content_Types].xml"), saveDoc(d->contentTypes));
    QString err;
    if (!out.write(path, err)) {
        d->error = err;
        return false;
    }
    return true;
}

QString Workbook::errorString() const {
    return d->error;
}

int Workbook::sheetCount() const {
    return int(d->sheets.size());
}

Worksheet* Workbook::sheet(int index) {
    if (index < 0 || index >= sheetCount())
        return nullptr;
    return d->sheets[index]->handle.get();
}

const Worksheet* Workbook::sheet(int index) const {
    if (index < 0 || index >= sheetCount())
        return nullptr;
    return d->sheets[index]->handle.get();
}

Worksheet* Workbook::sheet(const QString& name) {
    for (auto& s : d->sheets)
        if (s->handle->name().compare(name, Qt::CaseInsensitive) == 0)
            return s->handle.get();
    return nullptr;
}

QStringList Workbook::sheetNames() const {
    QStringList names;
    for (const auto& s : d->sheets)
        names << s->handle->name();
    return names;
}

Worksheet* Workbook::addSheet(const QString& name) {
    if (!sheetNameAllowed(name) || sheet(name))
        return nullptr;
    int n = 1;
    QString part;
    do {
        part =
            normalizePartPath(d->workbookDir() + QStringLiteral("worksheets/sheet%1.xml").arg(n++));
    } while (d->pkg.has(part));
    const QString target = part.mid(d->workbookDir().size());
    const QString relId = d->addRelationship(kWorksheetRel, target);
    d->addContentOverride(part, kWorksheetType);

    pugi::xml_node sheets = d->sheetsNode();
    int maxId = 0;
    for (pugi::xml_node sh : sheets.children())
        maxId = std::max(maxId, sh.attribute("sheetId").as_int());
    pugi::xml_node entry = sheets.append_child(qualified(sheets, "sheet").c_str());
    entry.append_attribute("name") = name.toUtf8().constData();
    entry.append_attribute("sheetId") = maxId + 1;
    std::string relAttr = "r:id";
    for (pugi::xml_node sh : sheets.children())
        if (pugi::xml_attribute a = relIdAttribute(sh)) {
            relAttr = a.name();
            break;
        }
    if (relAttr == "r:id" && !d->workbookDoc.document_element().attribute("xmlns:r"))
        d->workbookDoc.document_element().append_attribute("xmlns:r") = kRelNs;
    entry.append_attribute(relAttr.c_str()) = relId.toUtf8().constData();

    auto s = std::make_unique<SheetData>();
    s->part = part;
    s->entry = entry;
    const QByteArray xml = newSheetXml();
    d->pkg.put(part, xml);
    QString err;
    loadSheet(*s, xml, {}, err);
    s->handle.reset(new Worksheet(this, s.get()));
    d->sheets.push_back(std::move(s));
    return d->sheets.back()->handle.get();
}

void Workbook::setDefaultFont(const QString& name, double size) {
    d->styles.setDefaultFont(name, size);
}

} // namespace platform::workbook
