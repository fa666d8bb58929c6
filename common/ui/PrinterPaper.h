// The printer that printing windows print on, and the switch of its paper
// size and orientation for one print job (remembered, then put back).
#pragma once

#include <QString>
#include <QtGlobal>

class QPrinter;

namespace common {

// The suite's one printer object; it follows the system's default printer
// (the PDF printer when no printer is installed).
QPrinter& Current_Printer();
// Installed printers plus the PDF printer: the value of Printer_Count.
int countPrinters();

// Paper sizes: 8 A3, 9 A4, 12 B4 (also 1 Letter, 5 Legal, 11 A5, 13 B5);
// orientation 1 portrait, 2 landscape. failed 0 and an empty text when the
// printer took them (or there is no printer); failed 1 and a text such as
// "[A4横向]" when it refused.
void Set_PrinterPaper(qint16& paperSize, qint16& orientation, qint16& failed, QString& failText);
// Puts back what the last Set_PrinterPaper found; errors are ignored.
void Restore_PrinterPaper();
// Centimetres to twips, rounded half to even; 0 when it does not fit 16 bits.
qint16 Cm_To_Twip(float cm);

// The failure text of a refused request: "[A3"/"[A4"/"[B4"/"[未知" then
// "纵向]" or "横向]" (nothing for another orientation).
QString paperFailureText(int paperSize, int orientation);

} // namespace common
