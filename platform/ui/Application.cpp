#include "platform/ui/Application.h"

#include "platform/ui/Help.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Translations.h"

#include <QLocale>

namespace platform::ui {

void useChineseSystemLocale() {
    // LC_ALL outranks every other variable the system locale is read from.
    qputenv("LC_ALL", "zh_CN.UTF-8");
    qputenv("LANGUAGE", "zh_CN");
}

void setupApplication(int defaultHelpTopic) {
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
    installChineseTranslations();
    installMessagePresenter();
    installHelpKeyHandler(defaultHelpTopic);
}

} // namespace platform::ui
