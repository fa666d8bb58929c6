/*
 * Builds a workbook from a line-based text description. Each line that is not blank and does not
 * start with # is split on spaces into a command and its fields, checked, and applied to the
 * current sheet, which starts as sheet 0. The first sheet command renames sheet 0, and each later
 * one adds a sheet and makes it current. Processing stops at the first bad line with a "line N:
 * ..." message, and lines before it stay applied to the book.
 */
#include "platform/workbook/TemplateBuilder.h"

#include <QStringList>

namespace platform::workbook {

namespace {

QString unescapeText(const QString& s) {
    QString out;
    out.reserve(s.size());
    for (int i = 0; i < s.size(); ++i) {
        if (s[i] == u'\\' && i + 1 < s.size()) {
            const QChar n = s[++i];
            if (n == u'n')
                out += u'\n';
            else if (n == u'r')
                out += u'\r';
            else if (n == u't')
                out += u'\t';
            else
                out += n;
            continue;
        }
        out += s[i];
    }
    return out;
}

// "b" or "a:f" → first and last column; "3" or "3:40" → first and last row.
bool parseSpan(const QString& s, bool columns, int& first, int& last) {
    // More than one colon is rejected.
    const QStringList p = s.split(u':');
    if (p.size() > 2)
        return false;
    // Columns go through columnNumber and rows through toInt; either way the value has to be above
    // 0.
    auto one = [&](const QString& t, int& v) {
        bool ok = true;
        v = columns ? columnNumber(t) : t.toInt(&ok);
        return ok && v > 0;
    };
    if (!one(p[0], first))
        return false;
    last = first;
    // "3:40" gives 3 and 40, while "40:3" fails because last is below first.
    return p.size() == 1 || (one(p[1], last) && last >= first);
}

} // namespace

// error may be null; then failures only return false.
bool buildFromDescription(const QString& description, Workbook& book, QString* error) {
    Worksheet* sheet = book.sheet(0);
    bool firstSheetNamed = false;
    const QStringList lines = description.split(u'\n');
    for (int ln = 0; ln < lines.size(); ++ln) {
        QString line = lines[ln];
        if (line.endsWith(u'\r'))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#'))
            continue;
        auto fail = [&](const QString& why) {
            if (error)
                *error = QStringLiteral("line %1: %2").arg(ln + 1).arg(why);
            return false;
        };
        // SkipEmptyParts makes a run of spaces one separator, and f is never empty because trimmed
        // is not.
        const QStringList f = trimmed.split(u' ', Qt::SkipEmptyParts);
        const QString cmd = f[0];
        // The rest of the line after the first `n` fields.
        auto rest = [&](int n) {
            // Each field is found in the shrinking remainder and cut off with the spaces after it,
            // so spacing inside the kept text survives, e.g. rest(2) of "text A1  Hello  world" is
            // "Hello  world".
            QString s = trimmed;
            for (int i = 0; i < n; ++i) {
                s = s.mid(s.indexOf(f[i]) + f[i].size());
                while (s.startsWith(u' '))
                    s.remove(0, 1);
            }
            return unescapeText(s);
        };
        // A missing field gives nullopt, so every command that uses it checks the result.
        auto range = [&](int i) -> std::optional<CellRange> {
            return i < f.size() ? CellRange::parse(f[i]) : std::nullopt;
        };

        // The name is one field, so a font name containing spaces cannot be given here.
        if (cmd == QLatin1String("default-font")) {
            bool ok = false;
            const double size = f.value(2).toDouble(&ok);
            if (f.size() != 3 || !ok)
                return fail(QStringLiteral("default-font NAME SIZE"));
            book.setDefaultFont(f[1], size);
        } else if (cmd == QLatin1String("sheet")) {
            // The name is the rest of the line, so it may contain spaces.
            const QString name = rest(1);
            if (!firstSheetNamed) {
                firstSheetNamed = true;
                if (!sheet->setName(name))
                    return fail(QStringLiteral("sheet name not allowed: ") + name);
            } else {
                sheet = book.addSheet(name);
                if (!sheet)
                    return fail(QStringLiteral("sheet name not allowed: ") + name);
            }
        } else if (cmd == QLatin1String("text")) {
            // The text may be empty when nothing follows the cell.
            const auto r = range(1);
            if (!r || !r->isSingleCell())
                return fail(QStringLiteral("text CELL TEXT"));
            sheet->setText(r->row1, r->col1, rest(2));
        } else if (cmd == QLatin1String("number")) {
            const auto r = range(1);
            bool ok = false;
            const double v = f.value(2).toDouble(&ok);
            if (!r || !r->isSingleCell() || !ok || f.size() != 3)
                return fail(QStringLiteral("number CELL VALUE"));
            sheet->setNumber(r->row1, r->col1, v);
        } else if (cmd == QLatin1String("font")) {
            const auto r = range(1);
            bool ok = false;
            // NAME "-" leaves the name out of the change; SIZE is required, and a fifth field must
            // be "bold".
            const double size = f.value(3).toDouble(&ok);
            const bool bold = f.value(4) == QLatin1String("bold");
            if (!r || !ok || f.size() < 4 || f.size() > 5 || (f.size() == 5 && !bold))
                return fail(QStringLiteral("font RANGE NAME SIZE [bold]"));
            FontChange fc;
            if (f[2] != u'-')
                fc.name = f[2];
            fc.size = size;
            fc.bold = bold;
            sheet->setFont(*r, fc);
        } else if (cmd == QLatin1String("border")) {
            const auto r = range(1);
            // The kind defaults to thin when absent; only thin, medium and thick are accepted.
            const QString kind = f.value(2, QStringLiteral("thin"));
            BorderLine line = BorderLine::Thin;
            if (kind == QLatin1String("medium"))
                line = BorderLine::Medium;
            else if (kind == QLatin1String("thick"))
                line = BorderLine::Thick;
            else if (kind != QLatin1String("thin"))
                return fail(QStringLiteral("border RANGE [thin|medium|thick]"));
            if (!r || f.size() > 3)
                return fail(QStringLiteral("border RANGE [thin|medium|thick]"));
            sheet->setBorders(*r, line);
        } else if (cmd == QLatin1String("align")) {
            const auto r = range(1);
            if (!r || f.size() < 3)
                return fail(QStringLiteral("align RANGE H [V] [wrap]"));
            // H is required. Fields after it set V or wrap in any order, and a later V replaces an
            // earlier one.
            std::optional<HAlign> h;
            const QString hs = f[2];
            if (hs == QLatin1String("left"))
                h = HAlign::Left;
            else if (hs == QLatin1String("center"))
                h = HAlign::Center;
            else if (hs == QLatin1String("right"))
                h = HAlign::Right;
            else if (hs == QLatin1String("general"))
                h = HAlign::General;
            else
                return fail(QStringLiteral("unknown horizontal alignment ") + hs);
            std::optional<VAlign> v;
            bool wrap = false;
            for (int i = 3; i < f.size(); ++i) {
                if (f[i] == QLatin1String("top"))
                    v = VAlign::Top;
                else if (f[i] == QLatin1String("center"))
                    v = VAlign::Center;
                else if (f[i] == QLatin1String("bottom"))
                    v = VAlign::Bottom;
                else if (f[i] == QLatin1String("wrap"))
                    wrap = true;
                else
                    return fail(QStringLiteral("unknown alignment ") + f[i]);
            }
            sheet->setAlignment(*r, h, v);
            // wrap can only be switched on from here.
            if (wrap)
                sheet->setWrap(*r, true);
        } else if (cmd == QLatin1String("merge")) {
            const auto r = range(1);
            if (!r || f.size() != 2)
                return fail(QStringLiteral("merge RANGE"));
            sheet->merge(*r);
        } else if (cmd == QLatin1String("format")) {
            const auto r = range(1);
            if (!r || f.size() < 3)
                return fail(QStringLiteral("format RANGE CODE"));
            // The code is the rest of the line, unescaped, so it may contain spaces.
            sheet->setNumberFormat(*r, rest(2));
        } else if (cmd == QLatin1String("width") || cmd == QLatin1String("column-format")) {
            // width and column-format share the column span parsing and then differ in what they
            // apply to each column.
            int c1 = 0, c2 = 0;
            if (f.size() < 3 || !parseSpan(f[1], true, c1, c2))
                return fail(cmd + QStringLiteral(" COLUMNS VALUE"));
            if (cmd == QLatin1String("width")) {
                bool ok = false;
                const double w = f[2].toDouble(&ok);
                if (!ok || f.size() != 3)
                    return fail(QStringLiteral("width COLUMNS WIDTH"));
                for (int c = c1; c <= c2; ++c)
                    sheet->setColumnWidth(c, w);
            } else {
                for (int c = c1; c <= c2; ++c)
                    sheet->setColumnNumberFormat(c, rest(2));
            }
        } else if (cmd == QLatin1String("height")) {
            // Rows accept one number or a first:last span, e.g. "3:40".
            int r1 = 0, r2 = 0;
            bool ok = false;
            const double h = f.value(2).toDouble(&ok);
            if (f.size() != 3 || !ok || !parseSpan(f[1], false, r1, r2))
                return fail(QStringLiteral("height ROWS POINTS"));
            for (int r = r1; r <= r2; ++r)
                sheet->setRowHeight(r, h);
        } else {
            return fail(QStringLiteral("unknown command ") + cmd);
        }
    }
    // Also reached for an empty description or one made only of comments.
    return true;
}

} // namespace platform::workbook
