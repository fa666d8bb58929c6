/*
 * Reads a SpreadsheetML styles part into a pugixml DOM plus value lists of fonts, borders and cell
 * formats (xf), hands out indexes into those lists, and writes them back. load parses the lists
 * and, for each list, builds an index from an entry's serialized XML to its first position.
 * addFont, addBorder and addXf return an existing position when the serialized XML already
 * matches, so equal formats are shared. save regenerates the numFmts, fonts, borders and cellXfs
 * elements as text, splices them into the printed DOM at marker elements, and reparses the result.
 * Elements not held in the lists pass through the DOM as read, and the prefix taken from the root
 * by load is written into every generated element and every index key.
 */
#include "platform/workbook/Styles.h"

#include "platform/workbook/XmlUtil.h"

#include <charconv>
#include <sstream>

namespace platform::workbook::detail {

namespace {

// Sibling order of the styleSheet children, passed to insertInOrder whenever fills, cellStyleXfs
// or a regenerated list is inserted, so a new element is placed relative to the elements already
// present.
const std::vector<const char*> kStyleOrder = {"numFmts",      "fonts",   "fills",      "borders",
                                              "cellStyleXfs", "cellXfs", "cellStyles", "dxfs",
                                              "tableStyles",  "colors",  "extLst"};

// Built-in number formats by id; ids absent here, such as 5 to 8 or 23 to 36, map to nothing.
// numberFormatId scans this table before the custom ones, so a code equal to an entry here never
// gets a custom id.
const std::map<int, const char*>& builtinFormats() {
    static const std::map<int, const char*> m = {{0, "General"},
                                                 {1, "0"},
                                                 {2, "0.00"},
                                                 {3, "#,##0"},
                                                 {4, "#,##0.00"},
                                                 {9, "0%"},
                                                 {10, "0.00%"},
                                                 {11, "0.00E+00"},
                                                 {12, "# ?/?"},
                                                 {13, "# ?\?/?\?"},
                                                 {14, "mm-dd-yy"},
                                                 {15, "d-mmm-yy"},
                                                 {16, "d-mmm"},
                                                 {17, "mmm-yy"},
                                                 {18, "h:mm AM/PM"},
                                                 {19, "h:mm:ss AM/PM"},
                                                 {20, "h:mm"},
                                                 {21, "h:mm:ss"},
                                                 {22, "m/d/yy h:mm"},
                                                 {37, "#,##0 ;(#,##0)"},
                                                 {38, "#,##0 ;[Red](#,##0)"},
                                                 {39, "#,##0.00;(#,##0.00)"},
                                                 {40, "#,##0.00;[Red](#,##0.00)"},
                                                 {45, "mm:ss"},
                                                 {46, "[h]:mm:ss"},
                                                 {47, "mmss.0"},
                                                 {48, "##0.0E+0"},
                                                 {49, "@"}};
    return m;
}

// Prints a node with no indentation so that children kept as read are written back as the same
// text; these strings also become part of the deduplication keys.
std::string raw(pugi::xml_node n) {
    std::ostringstream os;
    n.print(os, "", pugi::format_raw);
    return os.str();
}

// to_chars gives the shortest round-trip form, e.g. 11 becomes "11" and 10.5 becomes "10.5", so
// sizes gain no trailing zeros.
std::string num(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Used for every attribute value this file writes, whether it came from the file or from a caller.
std::string esc(const QString& s) {
    std::string out;
    appendEscaped(out, s.toStdString(), true);
    return out;
}

bool flag(pugi::xml_node n) {
    // <b/> is on; <b val="0"/> or val="false" is off.
    pugi::xml_attribute v = n.attribute("val");
    return !v || v.as_bool();
}

// Sorts each child element into a field or into pre and post, so xml() can write them back in the
// order b, i, pre, sz, color, name, post. Elements it does not know go to pre, and family, charset
// and scheme go to post. A missing sz val gives 11.
FontData parseFont(pugi::xml_node f) {
    FontData d;
    d.name.clear();
    for (pugi::xml_node c : f.children()) {
        // Text and comment nodes between the elements are skipped.
        if (c.type() != pugi::node_element)
            continue;
        const std::string n = localName(c);
        if (n == "b")
            d.bold = flag(c);
        else if (n == "i")
            d.italic = flag(c);
        else if (n == "sz")
            d.size = c.attribute("val").as_double(11);
        else if (n == "name" || n == "rFont")
            d.name = QString::fromUtf8(c.attribute("val").value());
        else if (n == "color")
            d.color = raw(c);
        else if (n == "family" || n == "charset" || n == "scheme")
            d.post.push_back(raw(c));
        else
            d.pre.push_back(raw(c));
    }
    return d;
}

// An absent side yields an empty style, which line() reports as None.
BorderSide parseSide(pugi::xml_node s) {
    BorderSide b;
    if (!s)
        return b;
    b.style = s.attribute("style").value();
    if (pugi::xml_node c = childByLocalName(s, "color"))
        b.color = raw(c);
    return b;
}

// Attributes are kept whole in attrs. left falls back to start and right to end when the first has
// no style, and xml() writes them as left and right. For example, <start style="thin"/> with no
// <left> comes back as <left style="thin">.
BorderData parseBorder(pugi::xml_node n) {
    BorderData b;
    for (pugi::xml_attribute a : n.attributes())
        b.attrs += std::string(" ") + a.name() + "=\"" + esc(QString::fromUtf8(a.value())) + "\"";
    b.left = parseSide(childByLocalName(n, "left"));
    if (b.left.style.empty())
        b.left = parseSide(childByLocalName(n, "start"));
    b.right = parseSide(childByLocalName(n, "right"));
    if (b.right.style.empty())
        b.right = parseSide(childByLocalName(n, "end"));
    b.top = parseSide(childByLocalName(n, "top"));
    b.bottom = parseSide(childByLocalName(n, "bottom"));
    b.diagonal = parseSide(childByLocalName(n, "diagonal"));
    return b;
}

// apply* attributes are dropped because xml() recomputes them from the ids and content, e.g.
// applyFont="1" with fontId="0" is not written back. The alignment attributes go into a std::map,
// so they are written out sorted by name.
XfData parseXf(pugi::xml_node n) {
    XfData x;
    for (pugi::xml_attribute a : n.attributes()) {
        const std::string name = a.name();
        if (name == "numFmtId")
            x.numFmtId = a.as_int();
        else if (name == "fontId")
            x.fontId = a.as_int();
        else if (name == "fillId")
            x.fillId = a.as_int();
        else if (name == "borderId")
            x.borderId = a.as_int();
        else if (name == "xfId")
            x.xfId = a.as_int();
        else if (name.rfind("apply", 0) != 0)
            x.extraAttrs += " " + name + "=\"" + esc(QString::fromUtf8(a.value())) + "\"";
    }
    if (pugi::xml_node al = childByLocalName(n, "alignment"))
        for (pugi::xml_attribute a : al.attributes())
            x.align[a.name()] = a.value();
    if (pugi::xml_node pr = childByLocalName(n, "protection"))
        x.protection = raw(pr);
    return x;
}

// Any style not named here, such as "hair" or "mediumDashed", is reported as Thin; empty and
// "none" are None.
BorderLine lineOf(const std::string& s) {
    if (s.empty() || s == "none")
        return BorderLine::None;
    if (s == "medium")
        return BorderLine::Medium;
    if (s == "thick")
        return BorderLine::Thick;
    if (s == "double")
        return BorderLine::Double;
    if (s == "dashed")
        return BorderLine::Dashed;
    if (s == "dotted")
        return BorderLine::Dotted;
    return BorderLine::Thin;
}

// key is the entry's serialized XML. A hit returns the stored position and leaves the list alone;
// a miss appends. Entries are never removed, so every returned position stays valid.
template <typename T>
int addUnique(std::vector<T>& list, std::unordered_map<std::string, int>& index, const T& v,
              const std::string& key) {
    auto it = index.find(key);
    if (it != index.end())
        return it->second;
    list.push_back(v);
    const int id = int(list.size()) - 1;
    index.emplace(key, id);
    return id;
}

} // namespace

// ---------------------------------------------------------------------------

void FontData::dropSchemeAndCharset() {
    // post holds family as well as charset and scheme (see parseFont), so all three go.
    post.clear();
}

// Children are written in a fixed order, and sz is always written, even when the source font had
// none.
std::string FontData::xml(const std::string& p) const {
    std::string s = "<" + p + "font>";
    if (bold)
        s += "<" + p + "b/>";
    if (italic)
        s += "<" + p + "i/>";
    for (const auto& e : pre)
        s += e;
    s += "<" + p + "sz val=\"" + num(size) + "\"/>";
    s += color;
    if (!name.isEmpty())
        s += "<" + p + "name val=\"" + esc(name) + "\"/>";
    for (const auto& e : post)
        s += e;
    return s + "</" + p + "font>";
}

// None also clears the color, so xml() writes an empty element. Other lines keep an existing
// color, and an empty one gets indexed 64, e.g. setting Thin on an empty side gives style "thin"
// with <color indexed="64"/>.
void BorderSide::set(BorderLine line) {
    switch (line) {
    case BorderLine::None:
        style.clear();
        color.clear();
        return;
    case BorderLine::Thin:
        style = "thin";
        break;
    case BorderLine::Medium:
        style = "medium";
        break;
    case BorderLine::Thick:
        style = "thick";
        break;
    case BorderLine::Double:
        style = "double";
        break;
    case BorderLine::Dashed:
        style = "dashed";
        break;
    case BorderLine::Dotted:
        style = "dotted";
        break;
    }
    if (color.empty())
        color = "<color indexed=\"64\"/>";
}

BorderLine BorderSide::line() const {
    return lineOf(style);
}

std::string BorderData::xml(const std::string& p) const {
    auto side = [&](const char* name, const BorderSide& s) {
        // A side without a style is written self-closing, and any color it carries is dropped.
        if (s.style.empty())
            return "<" + p + name + "/>";
        return "<" + p + name + " style=\"" + s.style + "\">" + s.color + "</" + p + name + ">";
    };
    return "<" + p + "border" + attrs + ">" + side("left", left) + side("right", right) +
           side("top", top) + side("bottom", bottom) + side("diagonal", diagonal) + "</" + p +
           "border>";
}

// General erases the attribute instead of writing it (as Bottom does in setVAlign), so a format
// with default alignment has an empty map and gets no alignment element.
void XfData::setHAlign(HAlign h) {
    switch (h) {
    case HAlign::General:
        align.erase("horizontal");
        break;
    case HAlign::Left:
        align["horizontal"] = "left";
        break;
    case HAlign::Center:
        align["horizontal"] = "center";
        break;
    case HAlign::Right:
        align["horizontal"] = "right";
        break;
    }
}

void XfData::setVAlign(VAlign v) {
    switch (v) {
    case VAlign::Bottom:
        align.erase("vertical");
        break;
    case VAlign::Center:
        align["vertical"] = "center";
        break;
    case VAlign::Top:
        align["vertical"] = "top";
        break;
    }
}

// Only the attribute's presence is kept: false erases it.
void XfData::setWrap(bool wrap) {
    if (wrap)
        align["wrapText"] = "1";
    else
        align.erase("wrapText");
}

// Each apply flag follows from a nonzero id or nonempty content, e.g. fontId 2 with numFmtId 0 and
// empty align gives applyFont only and a self-closing element. This text is also the deduplication
// key.
std::string XfData::xml(const std::string& p) const {
    std::string s = "<" + p + "xf numFmtId=\"" + std::to_string(numFmtId) + "\" fontId=\"" +
                    std::to_string(fontId) + "\" fillId=\"" + std::to_string(fillId) +
                    "\" borderId=\"" + std::to_string(borderId) + "\" xfId=\"" +
                    std::to_string(xfId) + "\"";
    if (numFmtId)
        s += " applyNumberFormat=\"1\"";
    if (fontId)
        s += " applyFont=\"1\"";
    if (fillId)
        s += " applyFill=\"1\"";
    if (borderId)
        s += " applyBorder=\"1\"";
    if (!align.empty())
        s += " applyAlignment=\"1\"";
    if (!protection.empty())
        s += " applyProtection=\"1\"";
    s += extraAttrs;
    // With no alignment and no protection there are no children, so the element closes itself.
    if (align.empty() && protection.empty())
        return s + "/>";
    s += ">";
    if (!align.empty()) {
        s += "<" + p + "alignment";
        for (const auto& [k, v] : align)
            s += " " + k + "=\"" + esc(QString::fromStdString(v)) + "\"";
        s += "/>";
    }
    return s + protection + "</" + p + "xf>";
}

// ---------------------------------------------------------------------------

QByteArray Styles::emptyStylesXml() {
    // A minimal sheet: one font, the two fills, one empty border, one style xf, one cell xf and
    // the Normal cell style, all at index 0.
    return QByteArray(kXmlDeclaration) +
           R"(<styleSheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><fonts count="1"><font><sz val="11"/><name val="宋体"/><family val="3"/><charset val="134"/></font></fonts><fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills><borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders><cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs><cellXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/></cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles><dxfs count="0"/><tableStyles count="0"/></styleSheet>)";
}

bool Styles::load(const QByteArray& xml, QString& error) {
    const pugi::xml_parse_result res = m_doc.load_buffer(xml.constData(), xml.size());
    // localName ignores the prefix, so a prefixed root passes, and that prefix is recorded for
    // every element written later.
    if (!res || localName(m_doc.document_element()) != "styleSheet") {
        error = QStringLiteral("样式部分有误");
        return false;
    }
    pugi::xml_node root = m_doc.document_element();
    m_prefix = prefixOf(root);
    // Everything is cleared so that load can run again on the same object.
    m_fonts.clear();
    m_borders.clear();
    m_xfs.clear();
    m_fontIndex.clear();
    m_borderIndex.clear();
    m_xfIndex.clear();
    m_customFormats.clear();

    // Lists keep their positions (cells refer to them by index); equal
    // entries map to the first for reuse.
    for (pugi::xml_node n : childByLocalName(root, "numFmts").children())
        if (localName(n) == "numFmt")
            m_customFormats[n.attribute("numFmtId").as_int()] =
                QString::fromUtf8(n.attribute("formatCode").value());
    // Keys use m_prefix exactly as addFont does, so a font added later matches a loaded one with
    // the same XML.
    for (pugi::xml_node n : childByLocalName(root, "fonts").children())
        if (localName(n) == "font") {
            m_fonts.push_back(parseFont(n));
            m_fontIndex.emplace(m_fonts.back().xml(m_prefix), int(m_fonts.size()) - 1);
        }
    for (pugi::xml_node n : childByLocalName(root, "borders").children())
        if (localName(n) == "border") {
            m_borders.push_back(parseBorder(n));
            m_borderIndex.emplace(m_borders.back().xml(m_prefix), int(m_borders.size()) - 1);
        }
    for (pugi::xml_node n : childByLocalName(root, "cellXfs").children())
        if (localName(n) == "xf") {
            m_xfs.push_back(parseXf(n));
            m_xfIndex.emplace(m_xfs.back().xml(m_prefix), int(m_xfs.size()) - 1);
        }
    // Ensures index 0 exists in each list: a default XfData has every id 0, and the out-of-range
    // fallbacks in xfAt, font and border return entry 0.
    if (m_fonts.empty())
        addFont(FontData{QStringLiteral("宋体"), 11, false, false, {}, {}, {}});
    if (m_borders.empty())
        addBorder(BorderData{});
    if (m_xfs.empty())
        addXf(XfData{});

    // Parts every reader expects, even when the file lacked them.
    if (!childByLocalName(root, "fills")) {
        // Two fills are written, none and then gray125, with a matching count of 2.
        pugi::xml_node fills = insertInOrder(root, "fills", kStyleOrder);
        fills.append_attribute("count") = 2;
        for (const char* pattern : {"none", "gray125"})
            fills.append_child((m_prefix + "fill").c_str())
                .append_child((m_prefix + "patternFill").c_str())
                .append_attribute("patternType") = pattern;
    }
    // One style xf with all ids 0, which the default xfId of 0 refers to.
    if (!childByLocalName(root, "cellStyleXfs")) {
        pugi::xml_node x = insertInOrder(root, "cellStyleXfs", kStyleOrder);
        x.append_attribute("count") = 1;
        pugi::xml_node xf = x.append_child((m_prefix + "xf").c_str());
        for (const char* a : {"numFmtId", "fontId", "fillId", "borderId"})
            xf.append_attribute(a) = 0;
    }
    return true;
}

QByteArray Styles::save() {
    pugi::xml_node root = m_doc.document_element();
    const std::string& p = m_prefix;
    std::vector<std::pair<std::string, std::string>> parts;

    // std::map iterates by id, so custom formats are written in ascending id order.
    if (!m_customFormats.empty()) {
        std::string s =
            "<" + p + "numFmts count=\"" + std::to_string(m_customFormats.size()) + "\">";
        for (const auto& [id, code] : m_customFormats)
            s += "<" + p + "numFmt numFmtId=\"" + std::to_string(id) + "\" formatCode=\"" +
                 esc(code) + "\"/>";
        parts.emplace_back("numFmts", s + "</" + p + "numFmts>");
    }
    std::string s = "<" + p + "fonts count=\"" + std::to_string(m_fonts.size()) + "\">";
    for (const auto& f : m_fonts)
        s += f.xml(p);
    parts.emplace_back("fonts", s + "</" + p + "fonts>");
    s = "<" + p + "borders count=\"" + std::to_string(m_borders.size()) + "\">";
    for (const auto& b : m_borders)
        s += b.xml(p);
    parts.emplace_back("borders", s + "</" + p + "borders>");
    s = "<" + p + "cellXfs count=\"" + std::to_string(m_xfs.size()) + "\">";
    for (const auto& x : m_xfs)
        s += x.xml(p);
    parts.emplace_back("cellXfs", s + "</" + p + "cellXfs>");

    // Put marked empty elements where the lists go, print, then splice.
    std::vector<pugi::xml_node> marks;
    for (const auto& [name, xml] : parts) {
        (void)xml;
        // The old element goes, and an empty one carrying a zen-mark attribute with the list's
        // name is inserted in order; replaceMark is then given the same prefix and name to put the
        // list's text there.
        if (pugi::xml_node old = childByLocalName(root, name.c_str()))
            root.remove_child(old);
        pugi::xml_node n = insertInOrder(root, name.c_str(), kStyleOrder);
        n.append_attribute("zen-mark") = name.c_str();
        marks.push_back(n);
    }
    std::ostringstream os;
    // Printed raw without a declaration, so the single declaration is prepended at the end.
    m_doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    std::string out = os.str();
    // The marks are removed from the DOM before m_doc is replaced by the reparsed text.
    for (pugi::xml_node n : marks)
        root.remove_child(n);
    for (const auto& [name, xml] : parts)
        replaceMark(out, p, name, xml);
    // The regenerated lists have to be back in the DOM for the next save.
    pugi::xml_document again;
    again.load_buffer(out.data(), out.size());
    // The reparsed document, which contains the regenerated lists, becomes m_doc.
    m_doc.reset(again);
    return QByteArray(kXmlDeclaration) + QByteArray::fromStdString(out);
}

// A negative or too-large index falls back to entry 0, or to a default when the list is empty. A
// copy is returned, so callers edit it without touching the stored entry.
XfData Styles::xfAt(int index) const {
    if (index < 0 || index >= int(m_xfs.size()))
        return m_xfs.empty() ? XfData{} : m_xfs[0];
    return m_xfs[index];
}

FontData Styles::font(int index) const {
    if (index < 0 || index >= int(m_fonts.size()))
        return m_fonts.empty() ? FontData{} : m_fonts[0];
    return m_fonts[index];
}

BorderData Styles::border(int index) const {
    if (index < 0 || index >= int(m_borders.size()))
        return m_borders.empty() ? BorderData{} : m_borders[0];
    return m_borders[index];
}

// Adding a font whose XML equals that of font 3 returns 3 and appends nothing.
int Styles::addFont(const FontData& f) {
    return addUnique(m_fonts, m_fontIndex, f, f.xml(m_prefix));
}

int Styles::addBorder(const BorderData& b) {
    return addUnique(m_borders, m_borderIndex, b, b.xml(m_prefix));
}

int Styles::addXf(const XfData& x) {
    return addUnique(m_xfs, m_xfIndex, x, x.xml(m_prefix));
}

// Exact string match against built-in codes first, then against custom codes, then a new id from
// 164 up that skips used ids, e.g. with 164 and 165 taken a new code gets 166.
int Styles::numberFormatId(const QString& code) {
    for (const auto& [id, c] : builtinFormats())
        if (code == QLatin1String(c))
            return id;
    for (const auto& [id, c] : m_customFormats)
        if (c == code)
            return id;
    int id = 164;
    while (m_customFormats.count(id))
        ++id;
    m_customFormats[id] = code;
    return id;
}

// A custom entry wins over a built-in one with the same id; an unknown id reads as "General".
QString Styles::numberFormatCode(int id) const {
    if (auto it = m_customFormats.find(id); it != m_customFormats.end())
        return it->second;
    if (auto it = builtinFormats().find(id); it != builtinFormats().end())
        return QString::fromLatin1(it->second);
    return QStringLiteral("General");
}

// Goes from the xf to its font and border, and any out-of-range id at either step falls back as
// the accessors do. Horizontal centerContinuous reads as Center and any other unlisted value as
// General; vertical values other than top and center read as Bottom.
CellStyle Styles::describe(int xf) const {
    const XfData x = xfAt(xf);
    const FontData f = font(x.fontId);
    const BorderData b = border(x.borderId);
    CellStyle c;
    c.fontName = f.name;
    c.fontSize = f.size;
    c.bold = f.bold;
    c.italic = f.italic;
    c.left = b.left.line();
    c.right = b.right.line();
    c.top = b.top.line();
    c.bottom = b.bottom.line();
    auto get = [&](const char* k) {
        auto it = x.align.find(k);
        return it == x.align.end() ? std::string() : it->second;
    };
    const std::string h = get("horizontal"), v = get("vertical"), w = get("wrapText");
    c.hAlign = h == "left"                                  ? HAlign::Left
               : (h == "center" || h == "centerContinuous") ? HAlign::Center
               : h == "right"                               ? HAlign::Right
                                                            : HAlign::General;
    c.vAlign = v == "top" ? VAlign::Top : v == "center" ? VAlign::Center : VAlign::Bottom;
    c.wrap = w == "1" || w == "true";
    c.numberFormat = numberFormatCode(x.numFmtId);
    return c;
}

// Font 0 is rewritten rather than added. A new name drops the family, charset and scheme entries;
// a size change alone keeps them.
void Styles::setDefaultFont(const QString& name, double size) {
    FontData f = font(0);
    if (f.name != name) {
        f.name = name;
        f.dropSchemeAndCharset();
    }
    f.size = size;
    // Font 0 is changed in place: every format that uses it follows.
    const std::string oldKey = m_fonts[0].xml(m_prefix);
    // The old key is dropped only when it points at font 0, so a key owned by another font is left
    // alone.
    if (m_fontIndex[oldKey] == 0)
        m_fontIndex.erase(oldKey);
    m_fonts[0] = f;
    // emplace does not overwrite: if another font already has the new XML, the key keeps pointing
    // there and addFont returns that font rather than 0.
    m_fontIndex.emplace(f.xml(m_prefix), 0);
}

} // namespace platform::workbook::detail
