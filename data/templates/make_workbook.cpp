// Build tool: make_workbook DESCRIPTION OUTPUT writes the workbook that the
// description file (UTF-8) describes.
#include "platform/workbook/TemplateBuilder.h"
#include "platform/workbook/Workbook.h"

#include <QFile>
#include <QString>

#include <cstdio>

int main(int argc, char** argv) {
    // A usage error exits with 2. Read, build and save failures exit with 1.
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s DESCRIPTION OUTPUT\n", argv[0]);
        return 2;
    }
    const QString in = QFile::decodeName(argv[1]);
    const QString out = QFile::decodeName(argv[2]);
    QFile f(in);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return 1;
    }
    platform::workbook::Workbook book;
    QString error;
    // The whole description is decoded as UTF-8. buildFromDescription fills book or sets error,
    // and the workbook is saved only after a successful build.
    if (!platform::workbook::buildFromDescription(QString::fromUtf8(f.readAll()), book, &error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], qPrintable(error));
        return 1;
    }
    if (!book.save(out)) {
        std::fprintf(stderr, "%s\n", qPrintable(book.errorString()));
        return 1;
    }
    return 0;
}
