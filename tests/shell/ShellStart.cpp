#include "tests/support/PgFixture.h"
#include "tests/support/TestMain.h"

#include <QCoreApplication>

namespace {

const testsupport::StartHook startShell([](int, char**) -> std::optional<int> {
    QCoreApplication::setApplicationVersion(QStringLiteral("3.1.0"));
    // The ODBC fixture must be in place before the first ODBC call.
    testsupport::PgFixture::shared();
    return std::nullopt;
});

} // namespace
