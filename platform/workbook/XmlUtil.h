// XML helpers of the workbook layer: names without their namespace prefix,
// element order of the schema, escaping of cell texts.
#pragma once

#include <QString>

#include <pugixml.hpp>
#include <string>
#include <vector>

namespace platform::workbook::detail {

inline constexpr const char* kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\r\n";

// "x:sheetData" → "sheetData".
std::string localName(pugi::xml_node n);
// "x:" for a prefixed element, "" otherwise.
std::string prefixOf(pugi::xml_node n);
// name with the prefix of parent.
std::string qualified(pugi::xml_node parent, const char* name);
pugi::xml_node childByLocalName(pugi::xml_node parent, const char* name);
// Returns the child of that name, inserting it where `order` puts it.
pugi::xml_node insertInOrder(pugi::xml_node parent, const char* name,
                             const std::vector<const char*>& order);

// Replaces the empty element <PREFIXname zen-mark="name"/> in printed XML.
bool replaceMark(std::string& xml, const std::string& prefix, const std::string& name,
                 const std::string& with);

// Appends UTF-8 text as XML character data. Carriage returns become a
// character reference (a bare one would be read back as a line feed), other
// control characters the spreadsheet's _xHHHH_ form.
void appendEscaped(std::string& out, const std::string& utf8, bool attribute);
// Undoes the _xHHHH_ form.
QString decodeXString(const char* utf8);
// Text of a string item: plain <t> or the runs of rich text, without
// phonetic guides.
QString richText(pugi::xml_node si);
// "xl/./worksheets/../styles.xml" → "xl/styles.xml".
QString normalizePartPath(const QString& path);

} // namespace platform::workbook::detail
