// A database file with an unfinished write journal beside it: only a writer
// may roll the journal back, so a read-only open refuses the file. One test
// and one message for every program that reads files handed in by others.
#pragma once

#include <QString>

namespace platform::db {

// True when a non-empty "<file>-journal" lies beside the database file.
bool hasHotJournal(const QString& path);
// The message for such a file, naming the database and its journal.
QString hotJournalMessage(const QString& path);

} // namespace platform::db
