/*
 * Gives Qt's own dialogs Chinese texts. installChineseTranslations installs a built-in table, and
 * also Qt's qtbase_zh_CN file when it loads from Qt's translations folder, so the file answers
 * where it has a text and the table fills the rest. makeChineseTranslator returns a single
 * translator instead: the file, or the table when the file will not load.
 */
#include "platform/ui/Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QString>
#include <QTranslator>

namespace platform::ui {

namespace {

// Texts Qt's own Chinese file lacks (the file dialog's "Folder" type) and,
// for a system without that file, the standard button texts.
class SupplementTranslator : public QTranslator {
public:
    QString translate(const char* context, const char* sourceText, const char* = nullptr,
                      int = -1) const override {
        // A null context or source gets an empty string, which the caller takes as no translation.
        if (!context || !sourceText)
            return {};
        static const char* const table[][3] = {
            {"QPlatformTheme", "OK", "确定"},
            {"QPlatformTheme", "Cancel", "取消"},
            {"QPlatformTheme", "&Yes", "是(&Y)"},
            {"QPlatformTheme", "&No", "否(&N)"},
            {"QPlatformTheme", "Abort", "中止"},
            {"QPlatformTheme", "Retry", "重试"},
            {"QPlatformTheme", "Ignore", "忽略"},
            {"QPlatformTheme", "Close", "关闭"},
            {"QPlatformTheme", "Open", "打开"},
            {"QPlatformTheme", "Save", "保存"},
            {"QPlatformTheme", "Help", "帮助"},
            {"QPlatformTheme", "Apply", "应用"},
            {"QAbstractFileIconProvider", "Folder", "文件夹"},
            {"QAbstractFileIconProvider", "Drive", "驱动器"},
            {"QAbstractFileIconProvider", "File", "文件"},
            {"QAbstractFileIconProvider", "%1 File", "%1 文件"},
        };
        // Linear search for an exact byte match on both context and source; the disambiguation and
        // plural arguments are ignored.
        for (const auto& row : table)
            if (qstrcmp(context, row[0]) == 0 && qstrcmp(sourceText, row[1]) == 0)
                return QString::fromUtf8(row[2]);
        return {};
    }
    // No file is ever loaded into this translator, so without this override the base class would
    // report it as empty.
    bool isEmpty() const override { return false; }
};

} // namespace

QTranslator* makeChineseTranslator(const QString& translationsDir, QObject* parent) {
    auto* qt = new QTranslator(parent);
    if (qt->load(QStringLiteral("qtbase_zh_CN"), translationsDir))
        return qt;
    // The translator that failed to load is freed, and the caller gets the table instead.
    delete qt;
    return makeSupplementTranslator(parent);
}

QTranslator* makeSupplementTranslator(QObject* parent) {
    auto* t = new SupplementTranslator;
    t->setParent(parent);
    return t;
}

void installChineseTranslations() {
    // Set only once an application exists, so later calls do nothing; a call made before the
    // application exists returns early and leaves the flag unset.
    static bool installed = false;
    auto* app = QCoreApplication::instance();
    if (installed || !app)
        return;
    installed = true;
    // Installed first, searched last: Qt's own file wins where it has a text.
    QCoreApplication::installTranslator(makeSupplementTranslator(app));
    auto* qt = new QTranslator(app);
    if (qt->load(QStringLiteral("qtbase_zh_CN"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(qt);
    else
        delete qt;
}

} // namespace platform::ui
