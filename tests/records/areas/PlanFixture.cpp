#include "PlanFixture.h"

#include "common/AppState.h"
#include "common/Dict.h"

#include <QFile>

#include <gtest/gtest.h>

namespace areas_test {

QString programDir() {
    const QString env = qEnvironmentVariable("ZEN_PROGRAM_DIR");
    return env.isEmpty() ? QStringLiteral(ZEN_PROGRAM_DIR) : env;
}

void loadDictionaries() {
    static bool done = false;
    if (done)
        return;
    done = true;
    common::App().Program_Dir = programDir();
    EXPECT_TRUE(common::Load_Dict());
}

PlanDb::PlanDb() {
    loadDictionaries();
    m_path = m_dir.filePath(QStringLiteral("plan.mdb"));
    EXPECT_TRUE(QFile::copy(programDir() + QStringLiteral("/data.sys"), m_path));
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    m_conn = platform::db::Connection::create();
    m_conn->openFile(m_path, QString());
    auto& app = common::App();
    app.Main_Conn = m_conn;
    app.Cur_FAQ_UID.clear();
    app.Cur_Area_Name.clear();
    app.Cur_Area_Type.clear();
    app.Edit_Cmd = 0;
    app.Show_PointNo = true;
}

PlanDb::~PlanDb() {
    common::App().Main_Conn.reset();
    m_conn->close();
}

int PlanDb::count(const QString& table, const QString& where, const QVariantList& params) {
    const QString sql = QStringLiteral("select count(*) from ") + table +
                        (where.isEmpty() ? QString() : QStringLiteral(" where ") + where);
    return m_conn->scalar(sql, params).toInt();
}

QVariant PlanDb::value(const QString& sql, const QVariantList& params) {
    return m_conn->scalar(sql, params);
}

} // namespace areas_test
