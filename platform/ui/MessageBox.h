// Every message box of the suite goes through here, so that tests can script
// the answers and read what was shown (MessageScript, platform/core/Notify.h).
#pragma once

#include "platform/core/Notify.h"

#include <QString>

class QWidget;

namespace platform::ui {

using core::Answer;
using core::Buttons;
using core::Icon;
using core::Message;
using core::MessageScript;

// Shows a modal box (or hands it to the installed script) and returns the answer.
Answer msgBox(const Message& m, QWidget* parent = nullptr);

// Short forms used throughout the programs.
Answer msgBox(const QString& text, Icon icon, const QString& title, Buttons buttons = Buttons::Ok,
              QWidget* parent = nullptr);
void info(const QString& text, const QString& title = QStringLiteral("提示"),
          QWidget* parent = nullptr);
void warning(const QString& text, const QString& title = QStringLiteral("警告"),
             QWidget* parent = nullptr);
void critical(const QString& text, const QString& title = QStringLiteral("错误"),
              QWidget* parent = nullptr);
bool askYesNo(const QString& text, const QString& title = QStringLiteral("提示"),
              Icon icon = Icon::Question, QWidget* parent = nullptr);

// Installs the box presenter for messages of the widget-free libraries
// (platform/core/Notify.h). Safe to call more than once.
void installMessagePresenter();

} // namespace platform::ui
