/*
 * Copies a plan database into the fixture's temporary folder and opens it. makeMain() saves the
 * application state in a ScopedAppState before pointing that state at the copy, and the destructor
 * restores it.
 */
#include "tests/support/PlanFixture.h"

#include "common/AppState.h"
#include "tests/support/TestSupport.h"

#include <QDir>
#include <QFile>

namespace testsupport {

PlanFixture::PlanFixture(const QString& source) {
    const QString from =
        source.isEmpty() ? QDir(programDir()).filePath(QStringLiteral("data.sys")) : source;
    m_path = m_dir.filePath(QStringLiteral("plan.mdb"));
    // A failed copy leaves m_ok false and m_conn null, so the destructor has nothing to close.
    if (!QFile::copy(from, m_path))
        return;
    // QFile::copy keeps the source's permissions, which may be read-only; the copy is made
    // writable by its owner.
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_conn = platform::db::Connection::create();
    m_conn->openFile(m_path, QString());
    m_ok = true;
}

PlanFixture::~PlanFixture() {
    // The saved state is restored first, and the main connection is then cleared only if it still
    // is this fixture's connection.
    m_state.reset();
    if (common::App().Main_Conn == m_conn)
        common::App().Main_Conn.reset();
    if (m_conn)
        m_conn->close();
}

void PlanFixture::makeMain() {
    // The state is saved on the first call only, so repeated calls still restore the state from
    // before the first one.
    if (!m_state)
        m_state.emplace();
    common::App().Main_Conn = m_conn;
    common::App().Cur_FAQ_UID.clear();
    common::App().Cur_Area_Name.clear();
    common::App().Cur_Area_Type.clear();
    common::App().DB_Path = m_path;
    if (common::App().Program_Dir.isEmpty())
        common::App().Program_Dir = programDir();
}

} // namespace testsupport
