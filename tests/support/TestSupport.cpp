#include "tests/support/TestSupport.h"

#include <QByteArray>
#include <QtGlobal>

namespace testsupport {

QString programDir() {
    const QByteArray env = qgetenv("ZEN_PROGRAM_DIR");
    return QString::fromLocal8Bit(env);
}

} // namespace testsupport
