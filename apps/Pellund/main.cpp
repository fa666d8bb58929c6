#include "platform/ui/MessageBox.h"
#include "platform/ui/Translations.h"

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    platform::ui::installChineseTranslations();
    platform::ui::info(QStringLiteral("Pellund 尚未完成。"), QStringLiteral("提示"));
    return 0;
}
