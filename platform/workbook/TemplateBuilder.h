// Builds a workbook from a plain-text description, so that the templates of
// the program folder are generated from readable sources at build time.
//
// One command a line; blank lines and lines starting with "#" are ignored.
// Fields are separated by blanks; TEXT is the rest of the line, in which
// "\n" stands for a line break, "\r" for a carriage return, "\t" for a tab
// and "\\" for a backslash.
//
//   default-font NAME SIZE              font of unformatted cells (before any sheet)
//   sheet NAME                          the first use names sheet 1, later ones add sheets
//   text CELL TEXT                      e.g. "text a1 附表1"
//   number CELL VALUE
//   font RANGE NAME SIZE [bold]         NAME "-" keeps the face
//   border RANGE [thin|medium|thick]
//   align RANGE left|center|right|general [top|center|bottom] [wrap]
//   merge RANGE
//   format RANGE CODE                   number format, e.g. "@"
//   width COLUMNS WIDTH                 COLUMNS "b" or "a:f"
//   column-format COLUMNS CODE
//   height ROWS POINTS                  ROWS "2" or "3:40"
//
// RANGE is an address such as "a3:o12" or "b7".
#pragma once

#include "platform/workbook/Workbook.h"

#include <QString>

namespace platform::workbook {

// Applies the description to the workbook; false with "line N: reason" in
// *error at the first line that cannot be applied.
bool buildFromDescription(const QString& description, Workbook& book, QString* error);

} // namespace platform::workbook
