// Independent readers for the workbook tests: openpyxl through a small
// python script, and LibreOffice's headless conversion to CSV.
#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace probes {

// A python interpreter that can import openpyxl; empty when there is none.
QString python();
// The workbook as the probe script sees it; nothing (and *error) on failure.
std::optional<QJsonObject> dump(const QString& file, QString* error);
// A workbook of openpyxl's own making.
bool make(const QString& file, QString* error);

// soffice, or empty when LibreOffice is not installed.
QString soffice();
// Converts the workbook's first sheet to UTF-8 CSV in outDir with a private
// profile; the CSV text, or nothing (and *error) on failure.
std::optional<QString> toCsv(const QString& file, const QString& outDir, QString* error);

// Rows of fields of a CSV text (quoted fields may hold commas and breaks).
QList<QStringList> parseCsv(const QString& csv);

// Cell entry of a dumped sheet.
QJsonObject cell(const QJsonObject& sheet, const QString& a1);

} // namespace probes
