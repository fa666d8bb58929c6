// The import of registered rights into the plan database: the rows picked
// in an import dialog become existing rights of the current zoning (one main
// row each, in DB_SETTED_MINING or DB_SETTED_PERAMBULATE), stored through
// the one writer of a right. The whole import is one transaction: a failure
// or a cancel leaves the plan database as it was. No widgets.
#pragma once

#include "pickers/registration/RegistrationSource.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace pickers::registration {

// One row picked for import: its key and the table it was picked from. Only
// that table is read for it, so an archived row never brings in the
// registered row that happens to carry the same key.
struct PickedRow {
    Source source = Source::Registered;
    QString key;
};

// Told how far a long import is; asked between rights whether to go on.
class ImportProgress {
public:
    virtual ~ImportProgress() = default;
    // Once, with the number of rows to go through.
    virtual void begin(int total) = 0;
    // After each row; false cancels the import: nothing of it is stored.
    virtual bool step(int done) = 0;
};

struct ImportResult {
    QStringList storedKeys; // ITEM_UID of each right stored, in order
    QStringList refused;    // the message of each right not imported
    bool cancelled = false;
    int imported() const { return int(storedKeys.size()); }
};

// NA_PERAMBULATE_PHASE of a 勘查阶段 code of the registered table: 1 普查,
// 2 详查, 3 勘探（勘查区）, 4 预查; none (Null) for any other value. The
// archive's value is taken as it stands.
std::optional<QString> registeredPhase(const QString& code);

// The number a text begins with (blanks ignored), 0 when it begins with
// none: the archive's 设计规模 and 设计年限 ("12.5万吨/年" gives 12.5).
double leadingNumber(const QString& text);

// "<name>,许可证号【<licence>】在已设采矿权项目中已存在，未导入..." (探矿权 for
// exploration).
QString alreadyPresentMessage(Registration which, const QString& name, const QString& licence);

// Imports the picked rows into zoning `faqUid` of `plan`: first the rows
// picked from the registered table, then those from the archive, each in the
// order the registration database returns them. A right whose licence
// number (blanks around it ignored) already stands in the target table, in
// any zoning, or was stored earlier in this import, is not imported: its
// message is listed for the caller to show once the import is over (a box
// in the middle of it would sit under the import's progress window). `authority` gives the issuing
// authority of exploration rights (参数表); mining rights carry their own.
// Throws DbError when a statement fails; nothing is stored then.
ImportResult importRights(const RegistrationSource& source, platform::db::Connection& plan,
                          const QString& faqUid, const QList<PickedRow>& picked,
                          const Authority& authority = {}, ImportProgress* progress = nullptr);

} // namespace pickers::registration
