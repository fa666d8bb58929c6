#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace platform::ui {

namespace {

// The standard button texts of message boxes, for a system without Qt's
// own Chinese translation.
class ButtonTextTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override {
        if (qstrcmp(context, "QPlatformTheme") != 0 || !sourceText)
            return {};
        static const char* const table[][2] = {
            {"OK", "确定"},    {"Cancel", "取消"}, {"&Yes", "是(&Y)"}, {"&No", "否(&N)"},
            {"Abort", "中止"}, {"Retry", "重试"},  {"Ignore", "忽略"}, {"Close", "关闭"},
            {"Open", "打开"},  {"Save", "保存"},   {"Help", "帮助"},   {"Apply", "应用"},
        };
        for (const auto& row : table)
            if (qstrcmp(sourceText, row[0]) == 0)
                return QString::fromUtf8(row[1]);
        return {};
    }
    bool isEmpty() const override { return false; }
};

} // namespace

QTranslator* makeChineseTranslator(const QString& translationsDir, QObject* parent) {
    auto* qt = new QTranslator(parent);
    if (qt->load(QStringLiteral("qtbase_zh_CN"), translationsDir))
        return qt;
    delete qt;
    auto* fallback = new ButtonTextTranslator;
    fallback->setParent(parent);
    return fallback;
}

void installChineseTranslations() {
    static QTranslator* installed = nullptr;
    if (installed || !QCoreApplication::instance())
        return;
    installed = makeChineseTranslator(QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                      QCoreApplication::instance());
    QCoreApplication::installTranslator(installed);
}

} // namespace platform::ui
