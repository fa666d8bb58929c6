// A registration database in memory for the pickers' tests: rows by column
// name per link and source, the authority, the candidates' box rule, and an
// import that records the keys it was given and answers a set outcome.
#pragma once

#include "pickers/RegistrationAccess.h"
#include "platform/core/Notify.h"

#include <QHash>

#include <map>
#include <vector>

namespace testsupport {

using FakeRow = QHash<QString, QString>;

class FakeRegistration : public pickers::RegistrationAccess {
public:
    std::map<std::pair<int, int>, std::vector<FakeRow>> rows; // (link, source)
    pickers::Authority auth;
    // What the import answers, and the keys it was asked for.
    pickers::ImportOutcome outcome;
    std::vector<std::vector<pickers::PickedKey>> imported;
    pickers::Authority importedAuthority;
    // The import reports each key as done; it stops when the progress
    // answers false.
    bool stepsProgress = true;
    // Called before each progress report (a test cancels from here).
    std::function<void()> beforeProgress;
    int authorityReads = 0;

    void add(common::Registration which, pickers::RegSource source, FakeRow row) {
        rows[{int(which), int(source)}].push_back(std::move(row));
    }

    void pickerRows(common::Registration which, pickers::RegSource source,
                    const pickers::RegRowFn& fn) override {
        each(
            which, source, [](const FakeRow&) { return true; }, fn);
    }
    pickers::Authority authority() override {
        ++authorityReads;
        return auth;
    }
    void candidates(common::Registration which, pickers::RegSource source,
                    const pickers::ZoningBox& box, const pickers::RegRowFn& fn) override {
        auto axis = [](double s, double e, double zs, double ze) {
            return (s < zs && e > ze) || (s >= zs && s <= ze) || (e >= zs && e <= ze);
        };
        each(
            which, source,
            [&](const FakeRow& r) {
                auto n = [&r](const char* c) { return r.value(QString::fromUtf8(c)).toDouble(); };
                return axis(n("东经起"), n("东经止"), box.eastStart, box.eastEnd) &&
                       axis(n("北纬起"), n("北纬止"), box.northStart, box.northEnd);
            },
            fn);
    }
    pickers::ImportOutcome importRights(common::Registration,
                                        const std::vector<pickers::PickedKey>& picked,
                                        const pickers::Authority& authority,
                                        const pickers::ImportProgress& progress) override {
        imported.push_back(picked);
        importedAuthority = authority;
        const int total = int(picked.size());
        if (stepsProgress && progress)
            for (int i = 1; i <= total; ++i) {
                if (beforeProgress)
                    beforeProgress();
                if (!progress(i, total)) {
                    pickers::ImportOutcome stopped;
                    stopped.cancelled = true;
                    return stopped;
                }
            }
        return outcome;
    }

private:
    template <typename Keep>
    void each(common::Registration which, pickers::RegSource source, Keep keep,
              const pickers::RegRowFn& fn) {
        for (const FakeRow& r : rows[{int(which), int(source)}]) {
            if (!keep(r))
                continue;
            pickers::RegRow row{[&r](const QString& c) { return r.value(c); },
                                [&r](const QString& c) { return r.contains(c); }};
            fn(row);
        }
    }
};

} // namespace testsupport
