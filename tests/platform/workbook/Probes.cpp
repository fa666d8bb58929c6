/*
 * Runs outside programs as independent checks on workbooks that the tests write. A python
 * interpreter that can import openpyxl runs WORKBOOK_TEST_SCRIPT to dump a workbook as JSON or to
 * make one of its own. LibreOffice's headless soffice converts a workbook to CSV. Every launch
 * goes through one helper, which waits with time limits and turns a failed start, a timeout or a
 * nonzero exit into false with a message. python() caches its search, so callers test it for
 * emptiness before dump or make. parseCsv and cell take apart these outputs for assertions.
 */
#include "Probes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace probes {

namespace {

// Waits up to ten seconds for the start and timeoutMs for the end; out and error may each be null.
// Standard output is captured even when the exit then counts as failure, and in that case error
// gets the program's standard error text.
bool run(const QString& program, const QStringList& args, int timeoutMs, QByteArray* out,
         QString* error) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(10000)) {
        if (error)
            *error = program + QStringLiteral(" did not start");
        return false;
    }
    // On timeout the child is killed and waited for again, so QProcess is not destroyed while the
    // child still runs.
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        if (error)
            *error = program + QStringLiteral(" timed out");
        return false;
    }
    if (out)
        *out = p.readAllStandardOutput();
    // A crash counts as failure just as a nonzero exit code does.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        if (error)
            *error = QString::fromUtf8(p.readAllStandardError());
        return false;
    }
    return true;
}

} // namespace

QString python() {
    // The lambda runs only on the first call; later calls return the cached result, including an
    // empty one when no candidate qualified.
    static const QString found = [] {
        // The fixed path is tried before the one found on PATH; when both are the same file, it is
        // simply probed twice.
        QStringList candidates{QStringLiteral("/usr/bin/python3")};
        const QString onPath = QStandardPaths::findExecutable(QStringLiteral("python3"));
        if (!onPath.isEmpty())
            candidates << onPath;
        // A candidate qualifies when it is executable and "import openpyxl" exits with code 0
        // within 30 seconds; the first such candidate wins.
        for (const QString& c : candidates)
            if (QFileInfo(c).isExecutable() &&
                run(c, {QStringLiteral("-c"), QStringLiteral("import openpyxl")}, 30000, nullptr,
                    nullptr))
                return c;
        return QString();
    }();
    return found;
}

std::optional<QJsonObject> dump(const QString& file, QString* error) {
    QByteArray out;
    if (!run(python(), {QStringLiteral(WORKBOOK_TEST_SCRIPT), QStringLiteral("dump"), file}, 60000,
             &out, error))
        return std::nullopt;
    QJsonParseError pe;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &pe);
    // Output that parses to an array or fails to parse counts as failure, and the parser's message
    // goes to error.
    if (!doc.isObject()) {
        if (error)
            *error = pe.errorString();
        return std::nullopt;
    }
    return doc.object();
}

bool make(const QString& file, QString* error) {
    return run(python(), {QStringLiteral(WORKBOOK_TEST_SCRIPT), QStringLiteral("make"), file},
               60000, nullptr, error);
}

QString soffice() {
    return QStandardPaths::findExecutable(QStringLiteral("soffice"));
}

std::optional<QString> toCsv(const QString& file, const QString& outDir, QString* error) {
    // Each conversion gets its own empty profile directory, passed below as UserInstallation,
    // which is deleted when profile leaves scope at return.
    QTemporaryDir profile;
    // Filter options: comma, double quote, UTF-8, start at row 1.
    const QStringList args{QStringLiteral("-env:UserInstallation=file://") + profile.path(),
                           QStringLiteral("--headless"),
                           QStringLiteral("--norestore"),
                           QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1"),
                           QStringLiteral("--outdir"),
                           outDir,
                           file};
    // The first start of a fresh profile is slow.
    if (!run(soffice(), args, 240000, nullptr, error))
        return std::nullopt;
    // soffice names its output after the input's complete base name, so calc.xlsx gives calc.csv
    // in outDir. A missing file here means soffice exited cleanly but wrote nothing there.
    QFile csv(QDir(outDir).filePath(QFileInfo(file).completeBaseName() + QStringLiteral(".csv")));
    if (!csv.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QStringLiteral("no CSV written for ") + file;
        return std::nullopt;
    }
    return QString::fromUtf8(csv.readAll());
}

// A character-by-character state machine; quoted tells whether the scan is inside double quotes,
// where commas and line breaks stay part of the field.
QList<QStringList> parseCsv(const QString& csv) {
    QList<QStringList> rows;
    QStringList row;
    QString field;
    bool quoted = false;
    for (int i = 0; i < csv.size(); ++i) {
        const QChar ch = csv[i];
        if (quoted) {
            // Inside quotes, two quotes in a row stand for one literal quote and the second one is
            // skipped. For example, "a""b" gives a"b.
            if (ch == u'"' && i + 1 < csv.size() && csv[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (ch == u'"') {
                quoted = false;
            } else {
                field += ch;
            }
        } else if (ch == u'"') {
            quoted = true;
        } else if (ch == u',') {
            row << field;
            field.clear();
        } else if (ch == u'\n') {
            row << field;
            rows << row;
            row.clear();
            field.clear();
        } else if (ch != u'\r') {
            field += ch;
        }
    }
    // A last row without a trailing line feed is still added, and text ending in a line feed adds
    // no empty row; empty input gives no rows at all.
    if (!field.isEmpty() || !row.isEmpty())
        rows << (row << field);
    return rows;
}

// A missing "cells" key or a missing address gives an empty object, so later value lookups yield
// undefined values and comparisons fail instead of crashing.
QJsonObject cell(const QJsonObject& sheet, const QString& a1) {
    return sheet.value(QStringLiteral("cells")).toObject().value(a1).toObject();
}

} // namespace probes
