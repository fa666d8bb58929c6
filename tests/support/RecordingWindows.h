// A program-windows double that records each request as a text, installed
// while it lives: "map <kind> <uids joined by ,>", "pick <registration>",
// "import <registration>", "area <type>", "overlap <kind> <uid>", "excel <path> <mode>".
// A pick hands `registered` to the asking window when it holds values; an
// import reloads the asking window's list when `importStored`, a
// reference-area pick answers `area`.
#pragma once

#include "common/ProgramWindows.h"

#include <QString>
#include <QStringList>

namespace testsupport {

class RecordingWindows : public common::ProgramWindows {
public:
    RecordingWindows() : m_previous(common::setProgramWindows(this)) {}
    ~RecordingWindows() override { common::setProgramWindows(m_previous); }
    RecordingWindows(const RecordingWindows&) = delete;
    RecordingWindows& operator=(const RecordingWindows&) = delete;

    QStringList requests;
    common::RegisteredRight registered;
    bool importStored = false;
    std::optional<common::ReferenceArea> area;

    void showMap(common::RightKind kind, const QStringList& itemUids) override {
        requests << QStringLiteral("map %1 %2").arg(static_cast<int>(kind)).arg(itemUids.join(','));
    }
    std::optional<common::ReferenceArea> pickReferenceArea(int areaType) override {
        requests << QStringLiteral("area %1").arg(areaType);
        return area;
    }
    void pickRegistered(common::Registration which,
                        std::function<void(const common::RegisteredRight&)> apply) override {
        requests << QStringLiteral("pick %1").arg(static_cast<int>(which));
        if (!registered.values.isEmpty() && apply)
            apply(registered);
    }
    void importRegistered(common::Registration which, std::function<void()> reload) override {
        requests << QStringLiteral("import %1").arg(static_cast<int>(which));
        if (importStored && reload)
            reload();
    }
    void checkOverlap(common::RightKind kind, const QString& itemUid) override {
        requests << QStringLiteral("overlap %1 %2").arg(static_cast<int>(kind)).arg(itemUid);
    }
    void showExcelHelp(const QString& path, int mode) override {
        requests << QStringLiteral("excel %1 %2").arg(path).arg(mode);
    }

private:
    common::ProgramWindows* m_previous;
};

} // namespace testsupport
