// Build tool: make_dbf DESCRIPTION OUTDIR writes the empty dBASE templates
// that the description lists (see dbf_templates.txt) into OUTDIR.
#include "platform/dbase/Dbase.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdio>

namespace {

using platform::dbase::DbfField;

// Builds the table in a temporary folder under the fixed name t.dbf, then puts a copy at target;
// the folder and its file are deleted when tmp goes out of scope. On any failure it sets *error
// and returns false.
bool writeTemplate(const QString& target, const QList<DbfField>& fields, QString* error) {
    // The writer names the file itself (.dbf); build it aside and move it.
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QString path = tmp.filePath(QStringLiteral("t.dbf"));
    {
        // The table object is destroyed at the end of this block, so the copy below is made only
        // after it is gone.
        platform::dbase::DbfTable table;
        if (!table.create(path, fields, error))
            return false;
    }
    // QFile::copy refuses to overwrite an existing file, so an older template at target has to be
    // removed first.
    QFile::remove(target);
    if (!QFile::copy(path, target)) {
        *error = QStringLiteral("cannot write ") + target;
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION OUTDIR\n", argv[0]);
        return 2;
    }
    QFile in(QFile::decodeName(argv[1]));
    if (!in.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    const QDir outDir(QFile::decodeName(argv[2]));
    const QList<QByteArray> lines = in.readAll().split('\n');

    QString current;
    QList<DbfField> fields;
    QString error;
    // Writes the template collected so far. Before the first "template" line there is nothing to
    // write; a template with no column lines is an error.
    auto flush = [&]() {
        if (current.isEmpty())
            return true;
        if (fields.isEmpty()) {
            error = current + QStringLiteral(": no columns");
            return false;
        }
        return writeTemplate(outDir.filePath(current), fields, &error);
    };
    int lineNo = 0;
    for (const QByteArray& raw : lines) {
        ++lineNo;
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // simplified() collapses runs of blanks, so "NAME C 10 0" splits into four words whatever
        // the spacing. A line is either "template NAME" or a column of name, one-letter type,
        // width and decimals.
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w[0] == "template" && w.size() == 2) {
            if (!flush())
                break;
            current = QString::fromUtf8(w[1]);
            fields.clear();
            continue;
        }
        bool okWidth = false, okDec = false;
        DbfField f;
        QByteArray gbk;
        if (w.size() == 4) {
            f.name = QString::fromUtf8(w[0]);
            // The name must encode to GBK in 1 to 10 bytes. For example, five two-byte Chinese
            // characters pass and six are refused. A name that cannot be encoded leaves gbk empty
            // and is refused.
            gbk = platform::dbase::toGbk(f.name).value_or(QByteArray());
            f.type = w[1].size() == 1 ? w[1][0] : '?';
            f.width = w[2].toInt(&okWidth);
            f.decimals = w[3].toInt(&okDec);
        }
        // This also refuses column lines before any template and lines of other word counts,
        // because gbk then stays empty. Decimals only need to be an integer.
        if (current.isEmpty() || gbk.isEmpty() || gbk.size() > 10 ||
            (f.type != 'C' && f.type != 'N' && f.type != 'D') || !okWidth || !okDec ||
            f.width < 1 || f.width > 254) {
            error = QStringLiteral("line %1: bad column").arg(lineNo);
            break;
        }
        fields.append(f);
    }
    // The last template is written only if no earlier line failed; flush sets error itself if it
    // fails.
    if (error.isEmpty())
        flush();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    return 0;
}
