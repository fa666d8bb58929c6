// A workbook read back through openpyxl as {sheet: {A1: text}}, with the
// height of row 3 of each sheet and the number of sheets.
#pragma once

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

#include <optional>

namespace comparetest {

// Nothing when python3 is missing; {"error": …} when openpyxl cannot read it
// (it reads by the file's name, so a workbook misnamed is refused).
inline std::optional<QJsonObject> readWorkbook(const QString& file) {
    const QString py = QStringLiteral("/usr/bin/python3");
    if (!QFile::exists(py))
        return std::nullopt;
    QProcess p;
    p.start(py,
            {QStringLiteral("-c"),
             QStringLiteral(
                 "import json,sys,openpyxl\n"
                 "wb=openpyxl.load_workbook(sys.argv[1])\n"
                 "out={ws.title:{c.coordinate:str(c.value) for r in ws.iter_rows() for c in r "
                 "if c.value is not None} for ws in wb.worksheets}\n"
                 "out['_heights']={ws.title:ws.row_dimensions[3].height for ws in wb.worksheets}\n"
                 "out['_sheets']=len(wb.worksheets)\n"
                 "print(json.dumps(out,ensure_ascii=False))"),
             file});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        QJsonObject failed;
        failed.insert(QStringLiteral("error"),
                      QString::fromUtf8(p.readAllStandardError()) + p.errorString());
        return failed;
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace comparetest
