#include "platform/ui/MessageBox.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::ui::info(QStringLiteral("Tralvik 尚未完成。"), QStringLiteral("提示"));
    return 0;
}
