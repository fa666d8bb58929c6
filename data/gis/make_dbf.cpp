// Build tool: make_dbf DESCRIPTION OUTDIR writes the empty dBASE templates
// that the description lists (see dbf_templates.txt) into OUTDIR.
#include <shapefil.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <iconv.h>

#include <cstdio>

namespace {

// GBK bytes of a UTF-8 text; empty when a character has no GBK form.
QByteArray toGbk(const QByteArray& utf8) {
    iconv_t cd = iconv_open("GBK", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray in = utf8;
    QByteArray out(in.size() * 2 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t inLeft = static_cast<size_t>(in.size());
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    if (r == static_cast<size_t>(-1) || inLeft != 0)
        return {};
    out.truncate(out.size() - static_cast<int>(outLeft));
    return out;
}

struct Field {
    QByteArray name; // GBK
    char type = 'C';
    int width = 0;
    int decimals = 0;
};

bool writeTemplate(const QString& target, const QList<Field>& fields, QString* error) {
    // The library names the file itself (.dbf); build it aside and move it.
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        *error = QStringLiteral("no temporary folder");
        return false;
    }
    const QByteArray path = QFile::encodeName(tmp.filePath(QStringLiteral("t.dbf")));
    // Language driver 77: code page 936 (GBK), recorded in the header.
    DBFHandle h = DBFCreateEx(path.constData(), "LDID/77");
    if (!h) {
        *error = QStringLiteral("cannot create the table");
        return false;
    }
    bool ok = true;
    for (const Field& f : fields) {
        if (DBFAddNativeFieldType(h, f.name.constData(), f.type, f.width, f.decimals) < 0) {
            *error = QStringLiteral("cannot add a column");
            ok = false;
            break;
        }
    }
    DBFClose(h);
    if (!ok)
        return false;
    QFile::remove(target);
    if (!QFile::copy(QFile::decodeName(path), target)) {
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
    QList<Field> fields;
    QString error;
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
        const QList<QByteArray> w = line.simplified().split(' ');
        if (w[0] == "template" && w.size() == 2) {
            if (!flush())
                break;
            current = QString::fromUtf8(w[1]);
            fields.clear();
            continue;
        }
        bool okWidth = false, okDec = false;
        Field f;
        if (w.size() == 4) {
            f.name = toGbk(w[0]);
            f.type = w[1].size() == 1 ? w[1][0] : '?';
            f.width = w[2].toInt(&okWidth);
            f.decimals = w[3].toInt(&okDec);
        }
        if (current.isEmpty() || f.name.isEmpty() || f.name.size() > XBASE_FLDNAME_LEN_WRITE ||
            (f.type != 'C' && f.type != 'N' && f.type != 'D') || !okWidth || !okDec ||
            f.width < 1 || f.width > 254) {
            error = QStringLiteral("line %1: bad column").arg(lineNo);
            break;
        }
        fields.append(f);
    }
    if (error.isEmpty())
        flush();
    if (!error.isEmpty()) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    return 0;
}
