// Chinese texts for the buttons and dialogs that Qt itself provides (message
// box buttons, file dialogs), for every program of the suite.
#pragma once

class QObject;
class QString;
class QTranslator;

namespace platform::ui {

// Qt's own translation when installed, and a small built-in table for what
// it lacks (all message box buttons when it is missing). Safe to call more
// than once.
void installChineseTranslations();
// The translator installChineseTranslations uses: Qt's file from the folder,
// or the built-in table when the folder has none.
QTranslator* makeChineseTranslator(const QString& translationsDir, QObject* parent);
// The built-in table alone.
QTranslator* makeSupplementTranslator(QObject* parent);

} // namespace platform::ui
