/*
 * Connects the dialogs' RegistrationAccess interface to the registration databases of the
 * application's links. LinkedRegistration looks up a RegistrationSource for the asked registration
 * on each call and wraps every row it reads in a NamedRow, so the dialogs ask for cells by column
 * name. For an import it converts the picked keys, runs registration::importRights on the plan
 * connection of App() and copies the result into an ImportOutcome. Progress adapts the dialog's
 * progress callback to the import's progress interface.
 */
#include "pickers/RegistrationLinks.h"

#include "common/AppState.h"
#include "pickers/registration/RegisteredImport.h"
#include "pickers/registration/RegistrationSource.h"

#include <QHash>

namespace pickers {

namespace {

namespace reg = pickers::registration;

reg::Source sourceOf(RegSource s) {
    // Any source other than Archive maps to Registered.
    return s == RegSource::Archive ? reg::Source::Archive : reg::Source::Registered;
}

// A registration row by the column names the dialogs ask for.
class NamedRow {
public:
    NamedRow(common::Registration which, const reg::Row& row) : m_row(row) {
        // The name-to-column tables are built once per process, on the first construction, for
        // registration values 0 and 1; columns whose name is empty are left out.
        static const auto names = [] {
            std::array<QHash<QString, reg::Column>, 2> out;
            for (int w = 0; w < 2; ++w)
                for (int c = 0; c < reg::kColumnCount; ++c) {
                    const QString name = reg::columnName(common::Registration(w), reg::Column(c));
                    if (!name.isEmpty())
                        out[size_t(w)].insert(name, reg::Column(c));
                }
            return out;
        }();
        // which is used as an index here, so it must be 0 or 1.
        m_names = &names[size_t(which)];
    }
    // The returned RegRow captures this NamedRow, which holds the reg::Row by reference, so it is
    // only usable while the row callback runs; every caller here builds and uses it within one
    // lambda call.
    RegRow row() const {
        return {[this](const QString& column) {
                    const auto it = m_names->constFind(column);
                    // A name missing from the table reads as an empty text and as absent instead
                    // of failing.
                    return it == m_names->cend() ? QString() : m_row.text(*it);
                },
                [this](const QString& column) {
                    const auto it = m_names->constFind(column);
                    return it != m_names->cend() && m_row.has(*it);
                }};
    }

private:
    const reg::Row& m_row;
    const QHash<QString, reg::Column>* m_names = nullptr;
};

class Progress : public reg::ImportProgress {
public:
    explicit Progress(const pickers::ImportProgress& fn) : m_fn(fn) {}
    void begin(int total) override { m_total = total; }
    // Without a callback the import always continues; otherwise a false from the callback cancels
    // it. m_fn is a reference, so the callback must outlive this Progress.
    bool step(int done) override { return !m_fn || m_fn(done, m_total); }

private:
    const pickers::ImportProgress& m_fn;
    int m_total = 0;
};

// The registration databases of the application's two links, each read
// only while its link is allowed and open.
class LinkedRegistration : public RegistrationAccess {
public:
    void pickerRows(common::Registration which, RegSource source, const RegRowFn& fn) override {
        // A null source reads nothing, and fn is never called.
        if (const auto src = reg::RegistrationSource::fromLink(which))
            src->readPickerRows(sourceOf(source),
                                [&](const reg::Row& r) { fn(NamedRow(which, r).row()); });
    }
    Authority authority() override {
        // The authority is always read from the exploration link, whichever registration the
        // dialog is for; without that link it is empty.
        const auto src = reg::RegistrationSource::fromLink(common::Registration::Exploration);
        if (!src)
            return {};
        const reg::Authority a = src->authority();
        return {a.code, a.name};
    }
    void candidates(common::Registration which, RegSource source, const ZoningBox& box,
                    const RegRowFn& fn) override {
        if (const auto src = reg::RegistrationSource::fromLink(which))
            src->readCandidates(sourceOf(source),
                                {box.eastStart, box.eastEnd, box.northStart, box.northEnd},
                                [&](const reg::Row& r) { fn(NamedRow(which, r).row()); });
    }
    ImportOutcome importRights(common::Registration which, const std::vector<PickedKey>& picked,
                               const Authority& authority,
                               const pickers::ImportProgress& progress) override {
        ImportOutcome out;
        const auto src = reg::RegistrationSource::fromLink(which);
        auto& app = common::App();
        // The dialogs are modeless: the link or the plan may have gone since
        // the list was read.
        if (!src) {
            out.notDone =
                which == common::Registration::Mining
                    ? QStringLiteral("采矿权登记数据库的连接已关闭，未导入任何项目。"
                                     "请先连接采矿权登记数据库！（系统设置-采矿权数据库）")
                    : QStringLiteral("探矿权登记数据库的连接已关闭，未导入任何项目。"
                                     "请先连接探矿权登记数据库！（系统设置-探矿权数据库）");
            return out;
        }
        // Checked after the source, so a closed link is reported before a closed plan.
        if (!app.Main_Conn) {
            out.notDone = QStringLiteral("规划数据库未打开，未导入任何项目。");
            return out;
        }
        QList<reg::PickedRow> rows;
        for (const PickedKey& p : picked)
            rows << reg::PickedRow{sourceOf(p.source), p.key};
        Progress steps(progress);
        // The zoning written is App().Cur_FAQ_UID at this moment; the interface carries no zoning
        // of its own.
        const reg::ImportResult r = reg::importRights(*src, *app.Main_Conn, app.Cur_FAQ_UID, rows,
                                                      {authority.code, authority.name}, &steps);
        out.stored = r.imported();
        out.refused = r.refused;
        out.cancelled = r.cancelled;
        return out;
    }
};

} // namespace

std::shared_ptr<RegistrationAccess> linkedRegistration(common::Registration which) {
    // The link is checked only here, at creation; a link that is gone by the time of an import is
    // caught there by the null source.
    if (!common::registrationLink(int(which)))
        return nullptr;
    return std::make_shared<LinkedRegistration>();
}

} // namespace pickers
