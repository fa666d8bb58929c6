#include "platform/ui/Application.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>

int main(int argc, char** argv) {
    platform::ui::useChineseSystemLocale();
    QApplication app(argc, argv);
    platform::ui::setupApplication(0);
    platform::ui::info(QStringLiteral("Mossgard 尚未完成。"), QStringLiteral("提示"));
    return 0;
}
