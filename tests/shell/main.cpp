#include "tests/support/PgFixture.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The key file of stored passwords goes to a private configuration folder.
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(QStringLiteral("3.1.0"));
    ::testing::InitGoogleTest(&argc, argv);
    // The ODBC fixture must be in place before the first ODBC call.
    testsupport::PgFixture::shared();
    return RUN_ALL_TESTS();
}
