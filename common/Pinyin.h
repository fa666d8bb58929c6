// Pinyin initials of Chinese texts for the record searches: ABIT.SYS holds
// one byte per GB2312 cell from 0xB0A1 on (94 cells a row), the letter's
// position in the alphabet.
#pragma once

#include <QByteArray>
#include <QString>

namespace common {

// The table as read from ABIT.SYS (empty until loaded).
extern QByteArray ABIT_Table;

// Largest table the layout allows.
inline constexpr int kAbitMaxBytes = 32767;

// Reads ABIT.SYS of the program folder into ABIT_Table. False (table left
// empty) when the file is missing, empty or longer than the layout allows.
bool Load_ABIT();
// The same from a given file.
bool loadAbitFile(const QString& path);

// The search key: each GB2312 Chinese character becomes the lower-case
// initial of its pinyin; every other character is kept as it is.
QString Get_PYCode(const QString& text);

} // namespace common
