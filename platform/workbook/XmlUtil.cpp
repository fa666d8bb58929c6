/*
 * Helpers for pugixml documents that may or may not prefix their element names. They compare
 * elements by local name, and new children take their parent's prefix. insertInOrder builds on
 * childByLocalName and qualified to place a new element where a schema order list puts it.
 * replaceMark swaps a placeholder element in already printed XML. appendEscaped and decodeXString
 * are a matched pair around the spreadsheet's _xHHHH_ form, and richText joins a string item's
 * text through decodeXString.
 */
#include "platform/workbook/XmlUtil.h"

#include <QStringList>

#include <cctype>
#include <cstring>

namespace platform::workbook::detail {

// Everything after the first colon, or the whole name when there is none.
std::string localName(pugi::xml_node n) {
    const char* name = n.name();
    const char* colon = std::strchr(name, ':');
    return colon ? std::string(colon + 1) : std::string(name);
}

// The prefix keeps its colon, so qualified can simply concatenate: parent "x:worksheet" and name
// "sheetPr" give "x:sheetPr".
std::string prefixOf(pugi::xml_node n) {
    const std::string name = n.name();
    const auto colon = name.find(':');
    return colon == std::string::npos ? std::string() : name.substr(0, colon + 1);
}

std::string qualified(pugi::xml_node parent, const char* name) {
    return prefixOf(parent) + name;
}

// Only element children are compared, by local name, and the first match in document order wins; a
// null node means there is none.
pugi::xml_node childByLocalName(pugi::xml_node parent, const char* name) {
    for (pugi::xml_node c : parent.children())
        if (c.type() == pugi::node_element && localName(c) == name)
            return c;
    return {};
}

// An existing child is returned where it stands, even if it is out of order. A new one goes before
// the first element child whose rank is higher than its own. Children missing from order rank -1
// and never stop the scan. Example with order {sheetPr, dimension, sheetViews} and children
// dimension and sheetViews: sheetPr (rank 0) lands before dimension (rank 1). A name missing from
// order ranks -1 and so lands before the first listed child.
pugi::xml_node insertInOrder(pugi::xml_node parent, const char* name,
                             const std::vector<const char*>& order) {
    if (pugi::xml_node existing = childByLocalName(parent, name))
        return existing;
    auto rank = [&](const std::string& n) -> int {
        for (size_t i = 0; i < order.size(); ++i)
            if (n == order[i])
                return int(i);
        return -1;
    };
    const int mine = rank(name);
    const std::string qname = qualified(parent, name);
    for (pugi::xml_node c : parent.children()) {
        if (c.type() != pugi::node_element)
            continue;
        const int r = rank(localName(c));
        if (r > mine)
            return parent.insert_child_before(qname.c_str(), c);
    }
    return parent.append_child(qname.c_str());
}

bool replaceMark(std::string& xml, const std::string& prefix, const std::string& name,
                 const std::string& with) {
    // Only this exact printed form is found, with zen-mark as the sole attribute, ending in "/>"
    // or " />". For prefix "x:" and name "sheetData" that is <x:sheetData zen-mark="sheetData"/>.
    // Only the first occurrence is replaced.
    const std::string head = "<" + prefix + name + " zen-mark=\"" + name + "\"";
    for (const char* tail : {"/>", " />"}) {
        const std::string needle = head + tail;
        const auto pos = xml.find(needle);
        if (pos != std::string::npos) {
            xml.replace(pos, needle.size(), with);
            return true;
        }
    }
    return false;
}

// Works byte by byte, so UTF-8 sequences (bytes of 0x80 and above) are copied unchanged.
void appendEscaped(std::string& out, const std::string& s, bool attribute) {
    static const char* hex = "0123456789ABCDEF";
    for (size_t i = 0; i < s.size(); ++i) {
        const unsigned char ch = static_cast<unsigned char>(s[i]);
        switch (ch) {
        case '&':
            out += "&amp;";
            continue;
        case '<':
            out += "&lt;";
            continue;
        case '>':
            out += "&gt;";
            continue;
        // Inside attributes, quotes, line feeds and tabs must be references: XML attribute value
        // normalization would otherwise turn the whitespace into spaces. In element text they stay
        // literal.
        case '"':
            out += attribute ? "&quot;" : "\"";
            continue;
        case '\r':
            out += "&#13;";
            continue;
        case '\n':
            out += attribute ? "&#10;" : "\n";
            continue;
        case '\t':
            out += attribute ? "&#9;" : "\t";
            continue;
        default:
            break;
        }
        // Each remaining control byte becomes four hex digits, the first two always 00: byte 0x01
        // gives "_x0001_".
        if (ch < 0x20) {
            out += "_x00";
            out += hex[ch >> 4];
            out += hex[ch & 15];
            out += '_';
            continue;
        }
        // A literal "_xHHHH_" would be decoded by readers: escape its underscore.
        if (ch == '_' && i + 6 < s.size() && s[i + 1] == 'x' && s[i + 6] == '_' &&
            std::isxdigit(static_cast<unsigned char>(s[i + 2])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 3])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 4])) &&
            std::isxdigit(static_cast<unsigned char>(s[i + 5]))) {
            // The escaped underscore reads back as "_", and the rest of the literal follows
            // unchanged. Text "_x0041_" is written as "_x005F_x0041_", and decodeXString turns
            // that back into "_x0041_".
            out += "_x005F_";
            continue;
        }
        out += static_cast<char>(ch);
    }
}

QString decodeXString(const char* utf8) {
    const QString s = QString::fromUtf8(utf8);
    // Fast path: text without "_x" cannot hold an escape.
    if (!s.contains(QStringLiteral("_x")))
        return s;
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        // Each _xHHHH_ with valid hex becomes one UTF-16 unit, so "A_x000D_B" gives A, carriage
        // return, B. When the four characters are not hex, the underscore is copied and scanning
        // goes on at the next character.
        if (s[i] == u'_' && i + 6 < s.size() && s[i + 1] == u'x' && s[i + 6] == u'_') {
            bool ok = false;
            const ushort code = s.mid(i + 2, 4).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                i += 6;
                continue;
            }
        }
        out += s[i];
    }
    return out;
}

// Joins the direct <t> children and, for each <r> run, only its first <t>. Any other child element
// adds nothing.
QString richText(pugi::xml_node si) {
    QString text;
    for (pugi::xml_node c : si.children()) {
        const std::string n = localName(c);
        if (n == "t")
            text += decodeXString(c.text().get());
        else if (n == "r")
            if (pugi::xml_node t = childByLocalName(c, "t"))
                text += decodeXString(t.text().get());
    }
    return text;
}

// Empty segments vanish, so a leading slash is lost ("/xl//a.xml" gives "xl/a.xml"). A ".." with
// nothing left to remove is dropped, so "../a" gives "a".
QString normalizePartPath(const QString& path) {
    QStringList out;
    for (const QString& p : path.split(u'/', Qt::SkipEmptyParts)) {
        if (p == u'.')
            continue;
        if (p == QStringLiteral("..")) {
            if (!out.isEmpty())
                out.removeLast();
            continue;
        }
        out << p;
    }
    return out.join(u'/');
}

} // namespace platform::workbook::detail
