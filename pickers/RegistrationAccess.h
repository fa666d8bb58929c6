// What the registration pickers and import dialogs need of a registration
// database, as one small interface: the rows of a source, the issuing
// authority of the exploration database, the import candidates near the
// current zoning and the import itself. The program hands the real one over
// the two registration links; tests hand a fake.
#pragma once

#include "common/ProgramWindows.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace pickers {

// The two sources every reader offers: 登记项目 and 历史档案项目.
enum class RegSource { Registered = 0, Archive = 1 };

// A column of the current registration row as text by name (Get_FieldStr:
// empty for Null); `has` tells whether the row has the column at all.
struct RegRow {
    std::function<QString(const QString& column)> text;
    std::function<bool(const QString& column)> has;
};
using RegRowFn = std::function<void(const RegRow&)>;

// The issuing authority of the exploration database (first row of 参数表).
struct Authority {
    QString code, name;
};

// The current zoning's bounding box in decimal degrees.
struct ZoningBox {
    double eastStart = 0, eastEnd = 0, northStart = 0, northEnd = 0;
};

// One row collected for import: the source it was listed from and its key.
// Only that source's table is read for it, so an archived row never brings
// in the registered row that carries the same key.
struct PickedKey {
    RegSource source = RegSource::Registered;
    QString key;
    bool operator==(const PickedKey&) const = default;
};

// What an import did: rights stored, the refusal texts of rights whose
// licence is present already (one per refused right, in order; the dialog
// shows each once the import is over, as a box in the middle of it would sit
// under the progress window), and whether the user cancelled (then nothing
// was stored); `notDone` says why nothing could be imported at all (a link
// closed while the dialog was open).
struct ImportOutcome {
    int stored = 0;
    QStringList refused;
    bool cancelled = false;
    QString notDone;
};

// Called as the import goes: rights handled so far and of how many; false
// cancels.
using ImportProgress = std::function<bool(int done, int total)>;

class RegistrationAccess {
public:
    virtual ~RegistrationAccess() = default;

    // The right picker's rows of a source, in the statement's order (latest
    // start of validity first), cancellations left out.
    virtual void pickerRows(common::Registration which, RegSource source, const RegRowFn& fn) = 0;
    // The first row of the exploration database's 参数表 (empty when none).
    virtual Authority authority() = 0;
    // The import candidates of a source whose box meets the zoning's box.
    virtual void candidates(common::Registration which, RegSource source, const ZoningBox& box,
                            const RegRowFn& fn) = 0;
    // Imports the picked rows into the current zoning (`authority` for
    // exploration rights) in one transaction; a right whose licence is
    // present already is refused, its message in the outcome.
    virtual ImportOutcome importRights(common::Registration which,
                                       const std::vector<PickedKey>& picked,
                                       const Authority& authority,
                                       const ImportProgress& progress) = 0;
};

} // namespace pickers
