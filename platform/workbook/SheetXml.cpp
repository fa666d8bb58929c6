// Sheet XML in and out of the model: cells, rows, columns and merges.
#include "platform/workbook/WorkbookData.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace platform::workbook {

// Writes the shortest text that reads back as the same double, using std::to_chars; for example,
// 3.0 gives "3" and 0.1 gives "0.1".
std::string numberText(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

// Reads an A1 reference, with an optional dollar sign before the letters and before the digits;
// for example, "$B$12" gives col 2 and row 12. The letters must be ASCII and at most three, and
// anything after the digits rejects the reference. Results beyond 1048576 rows or 16384 columns
// return false, and row and col may already be written when false is returned.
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

// Parses sheet XML into s: columns into s.cols, rows and cells into s.rows, and merges into
// s.merges. It then strips those elements and the dimension from s.doc, so saveSheet can rebuild
// them from the model while keeping the rest of the document as it was read. Shared string cells
// are resolved against shared.
bool loadSheet(SheetData& s, const QByteArray& xml, const std::vector<QString>& shared,
               QString& error) {
    // parse_ws_pcdata keeps text nodes made only of whitespace, so a value consisting of spaces is
    // not lost.
    const pugi::xml_parse_result res =
        s.doc.load_buffer(xml.constData(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!res) {
        error = QStringLiteral("%1: XML内容有误（第%2字节处）").arg(s.part).arg(res.offset);
        return false;
    }
    pugi::xml_node root = s.doc.document_element();
    if (localName(root) != "worksheet") {
        error = QStringLiteral("%1: 不是工作表").arg(s.part);
        return false;
    }
    if (pugi::xml_node cols = childByLocalName(root, "cols")) {
        for (pugi::xml_node c : cols.children()) {
            if (localName(c) != "col")
                continue;
            const int mn = c.attribute("min").as_int();
            // max is clamped to 16384 columns; a missing or unreadable min reads as 0, and the
            // entry is skipped.
            const int mx = std::min(c.attribute("max").as_int(), 16384);
            if (mn < 1 || mx < mn)
                continue;
            Column col;
            // A width is taken when it is marked custom or simply present; otherwise it is left
            // unset here.
            if (c.attribute("customWidth").as_bool() || c.attribute("width"))
                col.width = c.attribute("width").as_double();
            col.hidden = c.attribute("hidden").as_bool();
            if (c.attribute("style"))
                col.style = c.attribute("style").as_int();
            // Each column in the span gets its own copy, so min 2 and max 4 fill columns 2, 3 and
            // 4; saveSheet joins equal neighbours back into spans.
            for (int i = mn; i <= mx; ++i)
                s.cols[i] = col;
        }
    }
    if (pugi::xml_node data = childByLocalName(root, "sheetData")) {
        int nextRow = 1;
        for (pugi::xml_node r : data.children()) {
            if (localName(r) != "row")
                continue;
            // A row without r follows the previous one, so row 5 followed by an unnumbered row
            // gives 6; nextRow advances even when the row is skipped.
            const int rn = r.attribute("r") ? r.attribute("r").as_int() : nextRow;
            nextRow = rn + 1;
            if (rn < 1)
                continue;
            Row& row = s.rows[rn];
            // A height counts only when it is marked custom, and a row style only with
            // customFormat; saveSheet writes both back with those flags.
            if (r.attribute("ht") && r.attribute("customHeight").as_bool())
                row.height = r.attribute("ht").as_double();
            row.hidden = r.attribute("hidden").as_bool();
            if (r.attribute("customFormat").as_bool() && r.attribute("s"))
                row.style = r.attribute("s").as_int();
            // These attributes are not modelled; they are kept as raw text and appended to the row
            // unchanged on save.
            for (const char* keep : {"outlineLevel", "collapsed", "thickTop", "thickBot"})
                if (pugi::xml_attribute a = r.attribute(keep))
                    row.extraAttrs += std::string(" ") + keep + "=\"" + a.value() + "\"";
            int nextCol = 1;
            for (pugi::xml_node c : r.children()) {
                if (localName(c) != "c")
                    continue;
                // A cell without r takes the column after the previous cell. A cell whose r cannot
                // be read is dropped and does not move nextCol. Only the column is taken from r;
                // the cell always goes into the current row.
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
                    // The whole f element is kept as raw XML and written back verbatim, so its
                    // attributes survive.
                    std::ostringstream os;
                    f.print(os, "", pugi::format_raw);
                    cell.formulaXml = os.str();
                }
                if (t == "s") {
                    const int idx = vText.toInt();
                    cell.type = CellType::Text;
                    // An index outside the shared list gives empty text instead of failing the
                    // load.
                    cell.text = (idx >= 0 && idx < int(shared.size())) ? shared[idx] : QString();
                } else if (t == "inlineStr") {
                    cell.type = CellType::Text;
                    cell.text = richText(childByLocalName(c, "is"));
                } else if (t == "str" || t == "d") {
                    cell.type = CellType::Text;
                    cell.text = vText;
                } else if (t == "b") {
                    cell.type = CellType::Boolean;
                    // Any nonzero v reads as true, and the text mirrors it as TRUE or FALSE.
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
                // A later cell in the same column replaces the earlier one.
                row.cells[cc] = cell;
            }
        }
    }
    if (pugi::xml_node mc = childByLocalName(root, "mergeCells")) {
        // Merges whose ref does not parse are dropped.
        for (pugi::xml_node m : mc.children())
            if (localName(m) == "mergeCell")
                if (auto r = CellRange::parse(QString::fromUtf8(m.attribute("ref").value())))
                    s.merges.push_back(*r);
    }
    // The while loop removes every copy of each element, not only the first.
    for (const char* gone : {"dimension", "cols", "sheetData", "mergeCells"})
        while (pugi::xml_node n = childByLocalName(root, gone))
            root.remove_child(n);
    return true;
}

// Serializes s.doc with placeholder elements where the rebuilt parts belong, then swaps in freshly
// built dimension, cols, sheetData and mergeCells text. Text cells without a formula are appended
// to shared and deduplicated through sharedIndex, so the two must be kept in step by the caller.
QByteArray saveSheet(SheetData& s, std::vector<QString>& shared, QHash<QString, int>& sharedIndex) {
    pugi::xml_node root = s.doc.document_element();
    // The root's prefix is put on every generated element, so they fall in the same namespace as
    // the kept XML.
    const std::string p = prefixOf(root);

    // Placeholders where the regenerated elements belong.
    std::vector<pugi::xml_node> marks;
    auto mark = [&](const char* name) {
        // insertInOrder places each mark at its position in kWorksheetOrder, and each mark carries
        // its own name as an attribute.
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
    // The marks are removed right after serializing, so s.doc is left as it was and the sheet can
    // be saved again.
    for (pugi::xml_node n : marks)
        root.remove_child(n);

    // dimension
    int minR = 0, maxR = 0, minC = 0, maxC = 0;
    // The dimension is the bounding box of the cells alone; rows without cells do not widen it,
    // and a sheet with no cells writes A1.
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
            // The run grows while column numbers stay consecutive and settings equal those of the
            // run's first column: equal columns 2, 3 and 4 become one col with min 2 and max 4,
            // and a gap at 5 starts a new element.
            while (next != s.cols.end() && next->first == last->first + 1 &&
                   next->second == it->second) {
                last = next;
                ++next;
            }
            const Column& c = it->second;
            // An unset width is written with the fallback width but without customWidth.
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
        // Rows with no cells and no settings of their own are left out.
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
            // Style 0 is not written.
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
                // Plain text goes to the shared string list, reusing the index of an equal string
                // already there; a formula's text result is written inline as str, together with
                // its formula.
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
            // A cell with neither a value nor a formula is written self-closing, keeping only its
            // reference and style.
            if (value.empty() && cell.formulaXml.empty()) {
                data += "/>";
                continue;
            }
            // The formula is written before v, the order the sheet schema requires.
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

// Builds the shared strings part from the list in index order; count and uniqueCount are both set
// to the list size.
QByteArray saveSharedStrings(const std::vector<QString>& shared) {
    std::string out = kXmlDeclaration;
    out += "<sst xmlns=\"";
    out += kMainNs;
    out += "\" count=\"" + std::to_string(shared.size()) + "\" uniqueCount=\"" +
           std::to_string(shared.size()) + "\">";
    for (const QString& s : shared) {
        const std::string u = s.toStdString();
        // Text with leading or trailing whitespace gets xml:space preserve, so readers keep those
        // spaces.
        const bool keepSpace = !s.isEmpty() && (s.front().isSpace() || s.back().isSpace());
        out += keepSpace ? "<si><t xml:space=\"preserve\">" : "<si><t>";
        appendEscaped(out, u, false);
        out += "</t></si>";
    }
    out += "</sst>";
    return QByteArray::fromStdString(out);
}

} // namespace platform::workbook
