// SQLite-side helpers of the layer: value binding, date texts and the SQL
// functions that statements written in the Access dialect call.
#pragma once

#include <QString>
#include <QVariant>

struct sqlite3;
struct sqlite3_stmt;

namespace platform::db {

void registerBuiltinFunctions(sqlite3* db);
void forgetHandle(sqlite3* db);
void bindValue(sqlite3_stmt* st, int index, const QVariant& v);
// 'YYYY-MM-DD' → QDate, with a time → QDateTime; anything else stays text.
QVariant dateFromText(const QString& s);
// QDate/QDateTime (or a date text) → the stored form.
QString dateToText(const QVariant& v);

}  // namespace platform::db
