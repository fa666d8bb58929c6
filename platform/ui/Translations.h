// Chinese texts for the buttons and dialogs that Qt itself provides (message
// box buttons, file dialogs), for every program of the suite.
#pragma once

class QObject;
class QString;
class QTranslator;

namespace platform::ui {

// Qt's own translation when installed, else a small built-in table for the
// message box buttons. Safe to call more than once.
void installChineseTranslations();
// The translator installChineseTranslations uses: Qt's file from the folder,
// or the built-in table when the folder has none.
QTranslator* makeChineseTranslator(const QString& translationsDir, QObject* parent);

} // namespace platform::ui
