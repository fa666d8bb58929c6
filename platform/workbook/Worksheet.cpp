// One sheet of a workbook: values, styles, merges, column widths, row heights.
#include "platform/workbook/WorkbookData.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace platform::workbook {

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

void Worksheet::setPrintFitToWidth(bool landscape) {
    using namespace detail;
    pugi::xml_node root = m_data->doc.document_element();
    auto set = [](pugi::xml_node n, const char* name, const char* value) {
        pugi::xml_attribute a = n.attribute(name);
        if (!a)
            a = n.append_attribute(name);
        a.set_value(value);
    };
    pugi::xml_node pr = insertInOrder(root, "sheetPr", kWorksheetOrder);
    pugi::xml_node fit = childByLocalName(pr, "pageSetUpPr");
    if (!fit)
        fit = pr.append_child(qualified(pr, "pageSetUpPr").c_str());
    set(fit, "fitToPage", "1");
    pugi::xml_node page = insertInOrder(root, "pageSetup", kWorksheetOrder);
    set(page, "paperSize", "9"); // A4
    set(page, "orientation", landscape ? "landscape" : "portrait");
    set(page, "fitToWidth", "1");
    set(page, "fitToHeight", "0");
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

} // namespace platform::workbook
