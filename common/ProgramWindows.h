// Windows that a lower library asks the program for by what it needs (the map
// on these rights, a registration picker of this kind, …), so that no record
// window has to know the map, the pickers or the reports above it. The main
// program implements the interface once and installs it; the tools and most
// tests install none, and a request then says that the window is not built.
// Tests install a recording double (tests/support/RecordingWindows.h).
#pragma once

#include "common/RightKind.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace common {

// One right taken from a registration database, by the plan column that the
// window of existing rights stores each value in (NA_MINE_NAME, ID_LICENCEID,
// NA_AREA_COORDINATE, …). Only what the registration row gave is present.
struct RegisteredRight {
    QHash<QString, QString> values;
};

// A reference area taken over into a zoning: the major area's name and key,
// the area and the boundary (Area_Coord_String).
struct ReferenceArea {
    QString name, key, area, coordText;
};

// Which registration database: 0 mining rights, 1 exploration rights (the
// index of App().Ext_Link).
enum class Registration { Mining = 0, Exploration = 1 };

class ProgramWindows {
public:
    virtual ~ProgramWindows() = default;

    // The map of the current zoning with these rights of `kind` selected.
    // No keys (the basic-information view's 图形浏览): the zoning's map with
    // all six layers shown and nothing selected, whatever the kind.
    virtual void showMap(RightKind kind, const QStringList& itemUids) = 0;
    // The reference-area list of a zoning's area type (1 national planning
    // areas, 3 integrated exploration areas, 2/4/5 major areas of that type),
    // modal; the area chosen, none when the list was left.
    virtual std::optional<ReferenceArea> pickReferenceArea(int areaType) = 0;
    // The registration picker (modeless); every accepted right is handed to
    // `apply`, which fills the asking window's boxes. `apply` must stay valid
    // while the window that asked is open.
    virtual void pickRegistered(Registration which,
                                std::function<void(const RegisteredRight&)> apply) = 0;
    // The import of registered rights into the current zoning (the mining
    // dialog modeless, the exploration dialog modal); `reload` is called
    // once rights were imported, so that the asking window reads its list
    // again. `reload` must stay valid while the window that asked is open.
    virtual void importRegistered(Registration which, std::function<void()> reload) = 0;
    // The overlap check of one right of the current zoning.
    virtual void checkOverlap(RightKind kind, const QString& itemUid) = 0;
    // The Excel help window on a help text (mode as the help window takes it).
    virtual void showExcelHelp(const QString& path, int mode) = 0;
};

// The installed implementation, or null.
ProgramWindows* programWindows();
// Installs `windows` (null uninstalls); returns the previous one.
ProgramWindows* setProgramWindows(ProgramWindows* windows);

// The one message that a window is not built yet: "“caption”的窗口尚未建立。".
void windowMissing(const QString& caption);

} // namespace common
