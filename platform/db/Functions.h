// SQLite-side helpers of the layer: value binding, date texts and the SQL
// functions that statements written in the Access dialect call.
#pragma once

#include <QString>
#include <QVariant>

class QDate;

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
// The stored form of a date, 'YYYY-MM-DD', as 10 bytes at out; false (and
// nothing written) for a date that form cannot hold.
bool dateToUtf8(const QDate& d, char* out);

} // namespace platform::db
