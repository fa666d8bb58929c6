// Opening and saving a workbook package, its sheet list, and cell addresses.
#include "platform/workbook/WorkbookData.h"

#include <algorithm>
#include <cmath>

namespace platform::workbook {

namespace {

// A fresh package: one empty sheet, the minimum every reader expects.
Package newPackage() {
    // Parts of the new package, which loadPackage then reads like any file, so the names and ids
    // here must agree: the root relationships point at xl/workbook.xml, its <sheet> entry uses
    // rId1, and the workbook relationships map rId1 to the sheet and rId2 to the styles.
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
    // The same empty styles XML is used when an opened workbook has no styles part, so both paths
    // start from one style table.
    p.put(QStringLiteral("xl/styles.xml"), Styles::emptyStylesXml());
    // Only this first sheet carries tabSelected="1"; sheets added later come from newSheetXml
    // without it, so sheet 1 stays the selected tab.
    p.put(QStringLiteral("xl/worksheets/sheet1.xml"),
          QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetViews><sheetView tabSelected="1" workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="13.5"/><sheetData/><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)"));
    return p;
}

// Body of each sheet made by addSheet: the same as sheet1.xml of newPackage except that it is not
// the selected tab.
QByteArray newSheetXml() {
    return QByteArray(R"(<?xml version="1.0" encoding="UTF-8" standalone="yes"?>
<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main" xmlns:r="http://schemas.openxmlformats.org/officeDocument/2006/relationships"><sheetViews><sheetView workbookViewId="0"/></sheetViews><sheetFormatPr defaultRowHeight="13.5"/><sheetData/><pageMargins left="0.7" right="0.7" top="0.75" bottom="0.75" header="0.3" footer="0.3"/></worksheet>)");
}

// The r:id attribute of a <sheet> element, whatever its prefix.
pugi::xml_attribute relIdAttribute(pugi::xml_node sheet) {
    // Matches on the local name after a colon, so "r:id" and any other prefix are found; an
    // unprefixed "id" has no colon and is skipped. With no match the null attribute is returned,
    // whose value() is empty and so finds no relationship.
    for (pugi::xml_attribute a : sheet.attributes()) {
        const std::string n = a.name();
        const auto colon = n.find(':');
        if (colon != std::string::npos && n.substr(colon + 1) == "id")
            return a;
    }
    return {};
}

QByteArray saveDoc(const pugi::xml_document& doc) {
    std::ostringstream os;
    // Saved raw and without pugixml's own declaration; kXmlDeclaration is prepended instead, so
    // each part written by saveDoc starts with the same declaration.
    doc.save(os, "", pugi::format_raw | pugi::format_no_declaration, pugi::encoding_utf8);
    return QByteArray(kXmlDeclaration) + QByteArray::fromStdString(os.str());
}

// Parses one package part into doc. A missing part or a parse error sets error and returns false,
// the parse error naming the byte offset pugixml reports.
bool loadDoc(pugi::xml_document& doc, const Package& pkg, const QString& part, QString& error) {
    if (!pkg.has(part)) {
        error = QStringLiteral("缺少%1部分").arg(part);
        return false;
    }
    const QByteArray xml = pkg.get(part);
    const pugi::xml_parse_result res = doc.load_buffer(xml.constData(), xml.size());
    if (!res) {
        error = QStringLiteral("%1: XML内容有误（第%2字节处）").arg(part).arg(res.offset);
        return false;
    }
    return true;
}

// Builds the model from a package; false with the reason in d.error.
bool loadPackage(WorkbookData& d, Package pkg) {
    // The package is moved in first and every later lookup reads d.pkg. On failure d is left
    // partly filled, which is why open() loads into a fresh WorkbookData and swaps it in only on
    // success.
    d.pkg = std::move(pkg);
    QString& err = d.error;
    if (!loadDoc(d.contentTypes, d.pkg, QStringLiteral("[Content_Types].xml"), err))
        return false;
    pugi::xml_document rootRels;
    if (!loadDoc(rootRels, d.pkg, QStringLiteral("_rels/.rels"), err))
        return false;
    // The officeDocument relationship gives the workbook part, with a leading "/" dropped to get
    // the zip path; if several match, the last one wins.
    for (pugi::xml_node r : rootRels.document_element().children())
        if (std::string(r.attribute("Type").value()) == kOfficeDocRel) {
            QString t = QString::fromUtf8(r.attribute("Target").value());
            d.workbookPart = normalizePartPath(t.startsWith(u'/') ? t.mid(1) : t);
        }
    if (d.workbookPart.isEmpty()) {
        err = QStringLiteral("缺少工作簿部分");
        return false;
    }
    // For example "xl/workbook.xml" gives "xl/_rels/workbook.xml.rels".
    d.workbookRelsPart = d.relsPartOf(d.workbookPart);
    if (!loadDoc(d.workbookDoc, d.pkg, d.workbookPart, err) ||
        !loadDoc(d.workbookRels, d.pkg, d.workbookRelsPart, err))
        return false;
    // Checked by local name, so a prefixed spreadsheetml root element also passes.
    if (localName(d.workbookDoc.document_element()) != "workbook") {
        err = QStringLiteral("不是Excel工作簿");
        return false;
    }

    // Every workbook relationship is kept by Id so each <sheet> below can be checked to point at a
    // worksheet. The styles and shared string parts are noted on the way, the last of each type
    // winning.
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
    // No shared strings relationship or part leaves the table empty. parse_ws_pcdata keeps
    // whitespace-only text nodes, so texts made only of blanks survive.
    if (!d.sharedStringsPart.isEmpty() && d.pkg.has(d.sharedStringsPart)) {
        pugi::xml_document sst;
        const QByteArray xml = d.pkg.get(d.sharedStringsPart);
        if (!sst.load_buffer(xml.constData(), xml.size(),
                             pugi::parse_default | pugi::parse_ws_pcdata)) {
            err = QStringLiteral("共享字符串部分有误");
            return false;
        }
        // Only <si> children are taken, so a text's position in shared equals its <si> index.
        for (pugi::xml_node si : sst.document_element().children())
            if (localName(si) == "si")
                shared.push_back(richText(si));
    }

    // A workbook without styles gets an empty styles part beside the workbook part, with its
    // relationship and content type. Every format change goes through d.styles and save writes
    // stylesPart, so the part must exist.
    if (d.stylesPart.isEmpty()) {
        d.stylesPart = normalizePartPath(d.workbookDir() + QStringLiteral("styles.xml"));
        d.addRelationship(kStylesRel, QStringLiteral("styles.xml"));
        d.addContentOverride(d.stylesPart, kStylesType);
        d.pkg.put(d.stylesPart, Styles::emptyStylesXml());
    }
    if (!d.styles.load(d.pkg.get(d.stylesPart), err))
        return false;

    // Sheets follow the order of <sheets>, which becomes the index order of sheet(int). A <sheet>
    // whose relationship is missing or is not a worksheet fails the whole load.
    for (pugi::xml_node sh : d.sheetsNode().children()) {
        if (localName(sh) != "sheet")
            continue;
        const auto rel = rels.find(relIdAttribute(sh).value());
        if (rel == rels.end() || rel->second.first != kWorksheetRel) {
            err = QStringLiteral("“%1”不是工作表")
                      .arg(QString::fromUtf8(sh.attribute("name").value()));
            return false;
        }
        auto s = std::make_unique<SheetData>();
        s->part = rel->second.second;
        s->entry = sh;
        if (!d.pkg.has(s->part)) {
            err = QStringLiteral("缺少%1部分").arg(s->part);
            return false;
        }
        if (!loadSheet(*s, d.pkg.get(s->part), shared, err))
            return false;
        d.sheets.push_back(std::move(s));
    }
    // A workbook must keep at least one sheet, so an empty <sheets> is rejected.
    if (d.sheets.empty()) {
        err = QStringLiteral("工作簿中没有工作表");
        return false;
    }
    return true;
}

} // namespace

// For example "Sheet1" passes, while "Q1/Q2" fails on the slash, "'x" on the leading apostrophe
// and a 32-character name on length. Length counts UTF-16 code units.
bool sheetNameAllowed(const QString& name) {
    if (name.isEmpty() || name.size() > 31)
        return false;
    for (QChar ch : name)
        if (QStringLiteral(":\\/?*[]").contains(ch))
            return false;
    return !name.startsWith(u'\'') && !name.endsWith(u'\'');
}

// ---------------------------------------------------------------------------
// Addresses

// ---------------------------------------------------------------------------
// Addresses

QString columnLetters(int column) {
    // Bijective base 26: subtracting 1 before each step makes 26 give "Z" rather than "A0". For
    // 28, rem 27%26=1 gives "B" and column becomes 1, then rem 0 gives "A", so the result is "AB".
    // Column 0 or below gives an empty string.
    QString s;
    while (column > 0) {
        const int rem = (column - 1) % 26;
        s.prepend(QChar(u'A' + rem));
        column = (column - 1) / 26;
    }
    return s;
}

// At most three letters, so the largest accepted name is "ZZZ" = 18278; any non-letter gives 0.
// For example "ab" → 1*26+2 = 28.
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

// Corners are sorted so row1<=row2 and col1<=col2; (5,3,2,1) becomes rows 2..5, columns 1..3.
CellRange::CellRange(int r1, int c1, int r2, int c2)
    : row1(std::min(r1, r2)), col1(std::min(c1, c2)), row2(std::max(r1, r2)),
      col2(std::max(c1, c2)) {}

// More than one colon fails, and a single reference gives a one-cell range. Reversed corners are
// accepted: "c5:a1" gives r1=5,c1=3,r2=1,c2=1, which the constructor turns into A1:C5.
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

// Always written in upper case, with no $ signs.
QString CellRange::toA1() const {
    QString s = columnLetters(col1) + QString::number(row1);
    if (!isSingleCell())
        s += u':' + columnLetters(col2) + QString::number(row2);
    return s;
}

// Workbook

Workbook::Workbook() : d(std::make_unique<WorkbookData>()) {
    // The built-in package goes through the same loader as a file, so a failure here means
    // newPackage and loadPackage disagree. Q_ASSERT is compiled out in release builds.
    const bool ok = loadPackage(*d, newPackage());
    Q_ASSERT(ok);
    (void)ok;
    // Each SheetData owns its Worksheet handle; the constructor is private, so only Workbook can
    // make one.
    for (auto& s : d->sheets)
        s->handle.reset(new Worksheet(this, s.get()));
}

Workbook::~Workbook() = default;

// The file is read and loaded into a fresh model before d is replaced, so any failure leaves the
// current workbook and its Worksheet pointers intact. A load error is prefixed with the path.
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
    // Replacing d destroys the old SheetData and with it every Worksheet handed out earlier.
    d = std::move(fresh);
    for (auto& s : d->sheets)
        s->handle.reset(new Worksheet(this, s.get()));
    return true;
}

// Works on a copy of the package, so parts this code does not rewrite pass through unchanged. The
// shared string table is rebuilt on every save: saveSheet fills shared, and one sharedIndex is
// passed to all sheets so one table serves the whole workbook.
bool Workbook::save(const QString& path) {
    std::vector<QString> shared;
    QHash<QString, int> sharedIndex;
    Package out = d->pkg;
    for (auto& s : d->sheets)
        out.put(s->part, saveSheet(*s, shared, sharedIndex));

    // Shared strings: written whenever a text is held, the part and its
    // relationship added when the workbook had none.
    if (!shared.empty() || !d->sharedStringsPart.isEmpty()) {
        // This changes d itself (part name and relationship), so a later save finds the part
        // already set.
        if (d->sharedStringsPart.isEmpty()) {
            d->sharedStringsPart =
                normalizePartPath(d->workbookDir() + QStringLiteral("sharedStrings.xml"));
            d->addRelationship(kSharedStringsRel, QStringLiteral("sharedStrings.xml"));
        }
        // Called on each such save; an existing override only has its type reset.
        d->addContentOverride(d->sharedStringsPart, kSharedStringsType);
        out.put(d->sharedStringsPart, saveSharedStrings(shared));
    }

    // A calculation chain may name cells whose formulas were overwritten; the
    // spreadsheet rebuilds it when it is missing.
    pugi::xml_node rels = d->workbookRels.document_element();
    // next is taken before a possible removal so the walk can go on after remove_child. The calc
    // chain part is removed from d->pkg and from the copy, so it is neither written now nor
    // brought back by a later save.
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

    // These come after the loop so the saved workbook relationships and content types no longer
    // name the removed calc chain.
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

// With two sheets, index 2 and index -1 both give nullptr.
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

// The first case-insensitive match in tab order wins.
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

// Names the spreadsheet would refuse, and names already used in any letter case, are rejected
// before anything changes.
Worksheet* Workbook::addSheet(const QString& name) {
    if (!sheetNameAllowed(name) || sheet(name))
        return nullptr;
    // Takes the first free worksheets/sheetN.xml beside the workbook; with sheet1.xml and
    // sheet2.xml present the new part is sheet3.xml.
    int n = 1;
    QString part;
    do {
        part =
            normalizePartPath(d->workbookDir() + QStringLiteral("worksheets/sheet%1.xml").arg(n++));
    } while (d->pkg.has(part));
    // The relationship target is relative to the workbook directory: "xl/worksheets/sheet3.xml"
    // under "xl/" becomes "worksheets/sheet3.xml".
    const QString target = part.mid(d->workbookDir().size());
    const QString relId = d->addRelationship(kWorksheetRel, target);
    d->addContentOverride(part, kWorksheetType);

    pugi::xml_node sheets = d->sheetsNode();
    // The largest sheetId is found before the entry is appended, so ids 1 and 4 give 5.
    int maxId = 0;
    for (pugi::xml_node sh : sheets.children())
        maxId = std::max(maxId, sh.attribute("sheetId").as_int());
    pugi::xml_node entry = sheets.append_child(qualified(sheets, "sheet").c_str());
    entry.append_attribute("name") = name.toUtf8().constData();
    entry.append_attribute("sheetId") = maxId + 1;
    // The id attribute copies the prefixed name used by the existing entries. xmlns:r is declared
    // only when falling back to "r:id" and the root lacks it.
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
    // The new part goes into d->pkg, so the search above sees it as taken next time, and loadSheet
    // builds the model from the same XML.
    const QByteArray xml = newSheetXml();
    d->pkg.put(part, xml);
    QString err;
    loadSheet(*s, xml, {}, err);
    s->handle.reset(new Worksheet(this, s.get()));
    d->sheets.push_back(std::move(s));
    return d->sheets.back()->handle.get();
}

// Only the styles model changes; it reaches the file on the next save.
void Workbook::setDefaultFont(const QString& name, double size) {
    d->styles.setDefaultFont(name, size);
}

} // namespace platform::workbook
