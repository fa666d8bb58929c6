// Start-up of the check tool without widgets: parameter database, start
// words, access word, settings file, plan database, dictionaries. Refusals
// are shown as "严重错误" boxes; the caller ends the process on them.
#pragma once

#include "checktool/data/CheckData.h"
#include "checktool/rules/CheckContext.h"

#include <functional>
#include <memory>

namespace checktool {

class StartupLogic {
public:
    enum class Outcome { Run, Refused, Standalone };

    StartupLogic(QString programDir, QString accessWord);

    // commandLine: the start words joined by blanks. readPassword is asked
    // only after the access word matched; the password never comes from the
    // command line.
    Outcome start(const QString& commandLine, const std::function<QString()>& readPassword);
    // Started by hand: the user named the database and its password; the
    // zoning is chosen afterwards (setZoning). A file that cannot be opened
    // (wrong password, locked, no plan database) gets one box and false, so
    // that the caller asks again.
    bool openStandalone(const QString& dbPath, const QString& password);
    // Zonings of the opened database: (FAQ_UID, name) pairs.
    std::vector<std::pair<QString, QString>> zonings() const;
    void setZoning(const QString& faqUid) { m_ctx.Cur_FAQ_UID = faqUid; }

    CheckData& data() { return *m_data; }
    std::unique_ptr<CheckData> takeData() { return std::move(m_data); }
    const CheckContext& context() const { return m_ctx; }
    QString version() const { return m_version; }

    static QString refusalNotStandalone();

private:
    bool refuse(const QString& text);
    bool openAndLoad(const QString& password, bool standalone);

    QString m_programDir;
    QString m_accessWord;
    std::unique_ptr<CheckData> m_data;
    CheckContext m_ctx;
    QString m_version;
};

} // namespace checktool
