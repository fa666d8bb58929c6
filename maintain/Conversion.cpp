/*
 * Converts an older database into the new structure. run opens the source, checks its kind from
 * its table names and picks the password. It then wraps the connection in a DbRowSource for
 * convert and reports the result through notify and onDone. convert builds a work file beside the
 * target from the data.sys template, either as a byte copy or as a keyed rebuild. In one
 * transaction it carries the managing authority, then each table of Init_Table_List column by
 * column, sending rights through RightTableWriter. Finally it renames the work file over the
 * target. Failures and stops end up in ConversionReport, and a guard deletes the work file on
 * every early exit.
 */
#include "maintain/Conversion.h"

#include "common/RecordHelpers.h"
#include "common/RightWriter.h"
#include "common/Runtime.h"
#include "platform/core/Notify.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>

#include <filesystem>
#include <sys/stat.h>
#include <system_error>

namespace maintain {

using platform::core::Icon;
using platform::db::ColumnInfo;
using platform::db::Connection;
using platform::db::DataType;
using platform::db::DbError;
using platform::db::Error;

namespace {

const QString kSource = QStringLiteral("Pellund");

// Every database fault raised here uses kSource as its source, so convert's catch reports it like
// any engine error.
[[noreturn]] void fail(int number, const QString& text) {
    throw DbError(Error{number, kSource, text});
}

// Thrown when the user stops the run.
struct Stopped {};

// Decides whether sqlName passes a table name bare or quoted.
bool plainName(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Any value that is not a date or date-time gives 0, so it passes the date check in convert
// unchanged.
int yearOf(const QVariant& v) {
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().year();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date().year();
    return 0;
}

// Work files (and their journals) of runs that were ended before they could
// clean up; never the target itself, should it carry such a name.
void removeLeftoverWorkFiles(const QDir& dir, const QString& keep) {
    // Matches the names that convert's work-file template produces (six characters in place of
    // XXXXXX) and their journals. Both sides of the comparison are absolute paths under the same
    // directory.
    static const QRegularExpression re(QStringLiteral("^NRVPELLUND\\.[^./]{6}\\.MDB(-journal)?$"));
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
        const QString path = dir.filePath(name);
        if (re.match(name).hasMatch() && path != keep && path != keep + QStringLiteral("-journal"))
            QFile::remove(path);
    }
}

} // namespace

QStringList DbRowSource::tables() const {
    return m_conn->tableNames();
}

std::vector<ColumnInfo> DbRowSource::columns(const QString& table) const {
    return m_conn->columns(table);
}

QString DbRowSource::sqlName(const QString& table) const {
    // Only names the source's own table list holds reach a statement; the
    // legacy driver reads plain names better than quoted ones.
    if (!tables().contains(table))
        fail(platform::db::ErrFileNotFound, QStringLiteral("数据表 '%1' 不存在。").arg(table));
    return plainName(table) ? table : platform::db::quoteIdentifier(table);
}

// Goes through sqlName, so a table the source does not list fails with ErrFileNotFound before any
// statement runs.
long long DbRowSource::count(const QString& table) {
    return m_conn->scalar(QStringLiteral("select count(*) from ") + sqlName(table)).toLongLong();
}

void DbRowSource::read(const QString& table, const platform::db::RowReader& fn) {
    m_conn->readRows(QStringLiteral("select * from ") + sqlName(table), {}, fn);
}

// Groups the type codes into kinds 1, 2 and 3, with 0 for the rest. convert only tests for kind 2,
// which it treats as a date field.
int Field_Kind(DataType type) {
    switch (int(type)) {
    case 2:
    case 3:
    case 4:
    case 5:
    case 14:
    case 20:
    case 131:
        return 1;
    case 7:
    case 133:
    case 134:
    case 135:
        return 2;
    case 201:
    case 203:
        return 3;
    default:
        return 0;
    }
}

// A DB_SYSTEM table returns 1 at once. Otherwise DB_SETTED_MINING gives 0, and −1 means neither
// was found, which run rejects.
int Test_Source_DB(const QStringList& tables) {
    int kind = -1;
    for (const QString& t : tables) {
        if (t == QLatin1String("DB_SYSTEM"))
            return 1;
        if (t == QLatin1String("DB_SETTED_MINING"))
            kind = 0;
    }
    return kind;
}

// This order is the order in which convert carries the tables and reports them.
QStringList Init_Table_List() {
    return {QStringLiteral("DB_FORMULA_AREA_MESS"), QStringLiteral("DB_MAIN_AREA_MESS"),
            QStringLiteral("DB_PLAN_MINING"),       QStringLiteral("DB_PLAN_PERAMBULATE"),
            QStringLiteral("DB_SETTED_MINING"),     QStringLiteral("DB_SETTED_PERAMBULATE")};
}

// Without a password, copies the template into the already open work file in 1 MiB chunks. An
// empty read before the end, or a short write, counts as failure. With a password, it deletes the
// work file and has the engine create a keyed file in its place. It replays the template's schema,
// then copies every template table's rows inside one transaction.
void CKModule::makeWorkFile(QFile& workFile, const QString& password) {
    const QString workPath = workFile.fileName();
    const QString templatePath = QDir(m_programDir).filePath(QStringLiteral("data.sys"));
    if (!QFileInfo(templatePath).isFile())
        fail(platform::db::ErrFileNotFound, QStringLiteral("找不到模板数据库文件 data.sys。"));
    if (password.isEmpty()) {
        // Into the file made for it (owner only from the start), never a
        // copy that takes the template's permissions.
        QFile tmpl(templatePath);
        bool copied = tmpl.open(QIODevice::ReadOnly);
        while (copied && !tmpl.atEnd()) {
            const QByteArray chunk = tmpl.read(1 << 20);
            copied = !chunk.isEmpty() && workFile.write(chunk) == chunk.size();
        }
        copied = copied && workFile.flush();
        workFile.close();
        if (!copied)
            fail(platform::db::ErrGeneric,
                 QStringLiteral("无法复制模板数据库到“%1”。").arg(workPath));
        return;
    }
    // A protected database: the template's tables rebuilt in a new file
    // keyed with the password, with the template's rows. The engine makes
    // the file itself; it and its journal are for the owner only.
    workFile.close();
    QFile::remove(workPath);
    auto tmpl = Connection::create();
    tmpl->openFile(templatePath, QString(), true);
    auto work = Connection::create();
    {
        // umask is process-wide. It is narrowed only while the engine creates the file, and
        // restored on both the normal and the throwing path.
        const mode_t previous = ::umask(077);
        try {
            work->createFile(workPath, password);
        } catch (...) {
            ::umask(previous);
            throw;
        }
        ::umask(previous);
    }
    QStringList ddl;
    // Schema statements of tables, indexes, triggers and views, skipping the engine's internal
    // objects. Rowid order replays them in creation order, so a table exists before its indexes.
    tmpl->readRows(QStringLiteral("select sql from sqlite_master where sql is not null and "
                                  "name not like 'sqlite_%' order by rowid"),
                   {}, [&](const QVariant* v, int) { ddl.append(v[0].toString()); });
    platform::db::Transaction tx(*work);
    for (const QString& sql : ddl)
        work->execute(sql);
    // Every table of the template is copied, not only those in Init_Table_List.
    for (const QString& table : tmpl->tableNames()) {
        const auto cols = tmpl->columns(table);
        QStringList names, marks;
        for (const auto& c : cols) {
            names.append(platform::db::quoteIdentifier(c.name));
            marks.append(QStringLiteral("?"));
        }
        const QString insert = QStringLiteral("insert into ") +
                               platform::db::quoteIdentifier(table) + QStringLiteral(" (") +
                               names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                               marks.join(QLatin1Char(',')) + QStringLiteral(")");
        tmpl->readRows(
            QStringLiteral("select * from ") + platform::db::quoteIdentifier(table), {},
            [&](const QVariant* v, int n) { work->execute(insert, QVariantList(v, v + n)); });
    }
    tx.commit();
    work->close();
    tmpl->close();
}

ConversionReport CKModule::convert(RowSource& source, const QString& targetPath,
                                   const QString& password) {
    ConversionReport rep;
    const QFileInfo target(targetPath);
    // The new file is written beside the target, so that putting it in the
    // target's place is one rename: the target is either the old file or
    // the whole new one.
    removeLeftoverWorkFiles(target.absoluteDir(), target.absoluteFilePath());
    // QTemporaryFile fills in the XXXXXX. Auto-removal is off because makeWorkFile closes the file
    // and the rename needs it to survive; the RemoveWork guard does the cleanup instead.
    QTemporaryFile workFile(target.absoluteDir().filePath(QStringLiteral("NRVPELLUND.XXXXXX.MDB")));
    workFile.setAutoRemove(false);
    if (!workFile.open()) {
        rep.failure = QStringLiteral("不能在目标文件夹“%1”中建立工作文件。")
                          .arg(QDir::toNativeSeparators(target.absolutePath()));
        return rep;
    }
    const QString workPath = workFile.fileName();
    // Whatever ends the run, neither the work file nor its journal stays
    // (a journal survives a rollback that failed, on a full disk).
    struct RemoveWork {
        // The path is cleared only after the rename succeeds. Every earlier return, and any
        // exception leaving convert, deletes the work file and its journal.
        QString path;
        ~RemoveWork() {
            if (path.isEmpty())
                return;
            QFile::remove(path);
            QFile::remove(path + QStringLiteral("-journal"));
        }
    } removeWork{workPath};

    // These live outside the try, so the catch can name the table, the stage and the row that
    // failed.
    QString table;
    long long rowNo = 0;
    enum class Stage { Other, Count, Rows } stage = Stage::Other;
    try {
        makeWorkFile(workFile, password);
        auto work = Connection::create();
        work->openFile(workPath, password);
        const QStringList sourceTables = source.tables();
        // A single transaction covers everything written below. It commits only after the last
        // table, so a failure leaves no partial rows behind.
        platform::db::Transaction tx(*work);

        // The managing authority stays with the database; the structure
        // marks are the template's.
        if (sourceTables.contains(QStringLiteral("DB_SYSTEM"))) {
            const auto cols = source.columns(QStringLiteral("DB_SYSTEM"));
            int code = -1, name = -1;
            for (int i = 0; i < int(cols.size()); ++i) {
                if (cols[std::size_t(i)].name.compare(QLatin1String("NA_GOV_CODE"),
                                                      Qt::CaseInsensitive) == 0)
                    code = i;
                if (cols[std::size_t(i)].name.compare(QLatin1String("NA_GOV_NAME"),
                                                      Qt::CaseInsensitive) == 0)
                    name = i;
            }
            bool first = true;
            QVariant govCode, govName;
            source.read(QStringLiteral("DB_SYSTEM"), [&](const QVariant* v, int) {
                if (!first)
                    return;
                first = false;
                if (code >= 0)
                    govCode = v[code];
                if (name >= 0)
                    govName = v[name];
            });
            if (code >= 0 && !first)
                work->execute(
                    QStringLiteral("update DB_SYSTEM set NA_GOV_CODE = ?, NA_GOV_NAME = ?"),
                    {common::CStr(govCode), common::CStr(govName)});
            else
                rep.notCarried.append(
                    QStringLiteral("源数据库DB_SYSTEM表中没有管理机关，需在首次登录时设置。"));
        } else {
            rep.notCarried.append(
                QStringLiteral("源数据库没有DB_SYSTEM表，管理机关需在首次登录时设置。"));
        }

        for (const QString& t : Init_Table_List()) {
            // Reset for each table so that error messages and progress refer to it.
            table = t;
            rowNo = 0;
            if (!sourceTables.contains(t)) {
                rep.notCarried.append(QStringLiteral("源数据库没有数据表[%1]。").arg(t));
                continue;
            }
            if (onStatus)
                onStatus(QStringLiteral("正在转换[") + t + QStringLiteral("]..."));
            stage = Stage::Count;
            const long long n = source.count(t);
            stage = Stage::Other;
            // A table the template lacks ends the whole run. The guard deletes the work file and
            // the target is left untouched.
            if (!common::Table_Exists(t, *work)) {
                rep.failure =
                    QStringLiteral("模板数据库没有数据表[%1]，源数据库中该表的%2条记录无法转换。")
                        .arg(t)
                        .arg(n);
                return rep;
            }
            const auto srcCols = source.columns(t);
            const auto dstCols = work->columns(t);
            // Source names are upper-cased, so the match against destination columns ignores case.
            QHash<QString, int> srcIndex;
            for (int i = 0; i < int(srcCols.size()); ++i)
                srcIndex.insert(srcCols[std::size_t(i)].name.toUpper(), i);
            enum class Act { Copy, Date, Reserves, Unit };
            struct Step {
                Act act;
                int src;
                QString name;
            };
            std::vector<Step> steps;
            std::vector<bool> used(srcCols.size(), false);
            QStringList names, marks;
            // Each destination column with a source gets a step, while names and marks grow in the
            // same order, so insert parameters line up with the steps. A destination column
            // without a source is skipped and keeps the template's value. The exceptions are the
            // two renamed reserve fields, which read the old names.
            for (const ColumnInfo& d : dstCols) {
                const QString up = d.name.toUpper();
                auto it = srcIndex.constFind(up);
                if (it == srcIndex.constEnd()) {
                    // Fields under their new names, where the source has the old one.
                    const QString old = up == QLatin1String("NA_RESOURCE_RESERVES2")
                                            ? QStringLiteral("NA_RESOURCE_RESERVES")
                                        : up == QLatin1String("NA_RESERVES_UNIT2")
                                            ? QStringLiteral("NA_RESERVES_UNIT")
                                            : QString();
                    const auto o = old.isEmpty() ? srcIndex.constEnd() : srcIndex.constFind(old);
                    if (o == srcIndex.constEnd())
                        continue; // the template's value
                    used[std::size_t(*o)] = true;
                    steps.push_back(
                        {up.endsWith(QLatin1String("RESERVES2")) ? Act::Reserves : Act::Unit, *o,
                         d.name});
                } else {
                    used[std::size_t(*it)] = true;
                    const ColumnInfo& s = srcCols[std::size_t(*it)];
                    // A date field cannot go into a non-date column. It is reported and skipped,
                    // but stays marked as used, so it is not also reported as missing.
                    if (Field_Kind(s.type) == 2) {
                        if (Field_Kind(d.type) != 2) {
                            rep.notCarried.append(
                                QStringLiteral("[%1]表字段[%2]在新结构中不是日期型，保留模板值。")
                                    .arg(t, d.name));
                            continue;
                        }
                        steps.push_back({Act::Date, *it, d.name});
                    } else {
                        steps.push_back({Act::Copy, *it, d.name});
                    }
                }
                names.append(platform::db::quoteIdentifier(d.name));
                marks.append(QStringLiteral("?"));
            }
            for (std::size_t i = 0; i < srcCols.size(); ++i)
                if (!used[i])
                    rep.notCarried.append(QStringLiteral("[%1]表字段[%2]在新结构中没有，未转换。")
                                              .arg(t, srcCols[i].name));
            // With no rows, the column reports above still stand but nothing is read.
            if (n <= 0)
                continue;
            const QString insert = QStringLiteral("insert into ") +
                                   platform::db::quoteIdentifier(t) + QStringLiteral(" (") +
                                   names.join(QLatin1Char(',')) + QStringLiteral(") values (") +
                                   marks.join(QLatin1Char(',')) + QStringLiteral(")");
            // Returning false from onProgress stops the run: Stopped is caught below and becomes
            // the report's failure.
            if (onProgress && !onProgress(0, n))
                throw Stopped{};
            stage = Stage::Rows;
            // Rights go through the one writer of a right, each with its
            // mineral rows, under the key and sequence they have.
            const auto kind = common::rightKindOfTable(t);
            auto stepOf = [&](const char* name) {
                for (int i = 0; i < int(steps.size()); ++i)
                    if (steps[std::size_t(i)].name.compare(QLatin1String(name),
                                                           Qt::CaseInsensitive) == 0)
                        return i;
                return -1;
            };
            const int iKey = stepOf(common::kRightKeyField), iZone = stepOf(common::kZoningField),
                      iSeq = stepOf(common::kSequenceField), iNo = stepOf(common::kMineNoField);
            // Right tables need key, zoning and mine-number fields among the steps to go through
            // the writer; the sequence field is optional.
            const bool viaWriter = kind && iKey >= 0 && iZone >= 0 && iNo >= 0;
            std::vector<QVariantList> collected;
            QVariantList values;
            // Each source row is turned into values in step order. v is indexed by source
            // position, because read uses "select *".
            source.read(t, [&](const QVariant* v, int) {
                values.clear();
                for (const Step& s : steps) {
                    const QVariant& x = v[s.src];
                    switch (s.act) {
                    case Act::Copy:
                        values.append(x);
                        break;
                    case Act::Date: {
                        const int y = yearOf(x);
                        // Years from 100 to 1000 are reported and stored as null. Other values,
                        // including non-dates with year 0, are kept.
                        if (y >= 100 && y <= 1000) {
                            platform::core::notify(
                                QStringLiteral("[") + t + QStringLiteral("]表第") +
                                    QString::number(rowNo + 1) + QStringLiteral("条记录字段[") +
                                    s.name + QStringLiteral("]日期型数据:") + common::CStr(x) +
                                    QStringLiteral("错误..."),
                                Icon::Critical, QStringLiteral("错误"));
                            values.append(QVariant());
                        } else {
                            values.append(x);
                        }
                        break;
                    }
                    case Act::Reserves:
                        values.append(common::Val(x.isNull() ? QString() : common::CStr(x)));
                        break;
                    case Act::Unit:
                        values.append(x.isNull() ? QString() : common::CStr(x));
                        break;
                    }
                }
                // rowNo counts rows read, so an error while reading or inserting names row
                // rowNo+1.
                ++rowNo;
                if (viaWriter) {
                    collected.push_back(values);
                    return;
                }
                work->execute(insert, values);
                ++rep.rows;
                // Progress is reported every 256 rows to keep callback calls few.
                if (onProgress && (rowNo % 256) == 0 && !onProgress(rowNo, n))
                    throw Stopped{};
            });
            // Rows with the same key text form one right. The first row whose mine number is below
            // 2 is its main row, and all others are mineral rows, kept stable-sorted by number.
            // Example: key A with numbers 1, 3, 2 gives main 1 and minerals 2, 3. A second row
            // below 2 becomes a mineral.
            if (viaWriter) {
                const common::RightTableInfo& info = common::rightTable(*kind);
                struct Right {
                    int main = -1;
                    std::vector<int> minerals;
                };
                std::vector<Right> rights;
                QHash<QString, int> byKey;
                auto text = [&](int r, int i) {
                    return common::CStr(collected[std::size_t(r)][i]);
                };
                auto number = [&](int r) { return common::Val(text(r, iNo)); };
                for (int r = 0; r < int(collected.size()); ++r) {
                    const QString key = text(r, iKey);
                    auto it = byKey.constFind(key);
                    if (it == byKey.constEnd()) {
                        it = byKey.insert(key, int(rights.size()));
                        rights.emplace_back();
                    }
                    Right& right = rights[std::size_t(*it)];
                    if (number(r) < 2 && right.main < 0)
                        right.main = r;
                    else
                        right.minerals.push_back(r);
                }
                // Fields by position: every row the writer fills comes from
                // "select *" of the table, so positions found once hold.
                std::vector<int> at;
                auto fill = [&](int r) -> common::RowFill {
                    // The fill captures r by value and collected, at and steps by reference; all
                    // three outlive writer.write in this block. Key, zoning, sequence and number
                    // are not set here, since rows.faqUid and rows.addAs carry those values.
                    return [&, r](platform::db::Recordset& rs) {
                        if (at.empty())
                            for (const Step& st : steps)
                                at.push_back(rs.fieldIndex(st.name));
                        for (int i = 0; i < int(steps.size()); ++i)
                            if (i != iKey && i != iZone && i != iSeq && i != iNo)
                                rs.field(at[std::size_t(i)]).setValue(collected[std::size_t(r)][i]);
                        return true;
                    };
                };
                common::RightTableWriter writer(*work, info);
                long long written = 0;
                int orphans = 0;
                for (Right& right : rights) {
                    // Rows whose key has no main row are inserted as read, with the plain insert.
                    // They are counted as written and reported as orphans.
                    if (right.main < 0) {
                        // Rows of no right: copied as they stand.
                        for (int r : right.minerals) {
                            // Points error messages at this row of the collected rows.
                            rowNo = r;
                            work->execute(insert, collected[std::size_t(r)]);
                            ++orphans;
                        }
                        written += static_cast<long long>(right.minerals.size());
                        continue;
                    }
                    rowNo = right.main;
                    std::stable_sort(right.minerals.begin(), right.minerals.end(),
                                     [&](int a, int b) { return number(a) < number(b); });
                    common::RightRows rows;
                    rows.faqUid = text(right.main, iZone);
                    rows.addAs = common::StoredRight{
                        text(right.main, iKey),
                        iSeq >= 0 ? int(common::CLng(common::Val(text(right.main, iSeq)))) : 0};
                    rows.main = fill(right.main);
                    std::vector<common::RowFill> minerals;
                    for (int r : right.minerals)
                        minerals.push_back(fill(r));
                    rows.mineralRows = std::move(minerals);
                    writer.write(rows);
                    written += 1 + static_cast<long long>(right.minerals.size());
                    if (onProgress && !onProgress(written, n))
                        throw Stopped{};
                }
                rep.rows += written;
                // Makes the closing progress call below report the number written.
                rowNo = written;
                if (orphans)
                    rep.notCarried.append(
                        QStringLiteral("[%1]表有%2条记录不属于任何项目的主记录，已按原样转换。")
                            .arg(t)
                            .arg(orphans));
            }
            stage = Stage::Other;
            // The return value is ignored here, since the table is already finished.
            if (onProgress)
                onProgress(rowNo, n);
        }
        // Cleared so that a failing commit is reported without a table name.
        table.clear();
        tx.commit();
        work->close();
    } catch (const Stopped&) {
        rep.failure = QStringLiteral("转换已停止。");
        return rep;
    } catch (const DbError& e) {
        QString where;
        if (stage == Stage::Count)
            where = QStringLiteral("[%1]表记录数读取失败：").arg(table);
        else if (stage == Stage::Rows)
            where = QStringLiteral("[%1]表第%2条记录：").arg(table).arg(rowNo + 1);
        else if (!table.isEmpty())
            where = QStringLiteral("[%1]表：").arg(table);
        rep.failure = where + QString::number(e.number()) + QLatin1Char(':') + e.description();
        return rep;
    }

    // The source is released before the work file takes the target's place.
    if (releaseSource)
        releaseSource();
    std::error_code ec;
    const std::filesystem::path from = QFile::encodeName(workPath).toStdString();
    const std::filesystem::path to = QFile::encodeName(target.absoluteFilePath()).toStdString();
    // The new file takes the existing target's permission bits; a failure to read or set them is
    // ignored. The rename's error_code overload clears ec on success, so it reports only its own
    // failure.
    if (target.exists()) {
        const auto perms = std::filesystem::status(to, ec).permissions();
        if (!ec)
            std::filesystem::permissions(from, perms, ec);
    }
    std::filesystem::rename(from, to, ec);
    if (ec) {
        rep.failure = QStringLiteral("不能写入目标数据库“%1”：%2")
                          .arg(QDir::toNativeSeparators(target.absoluteFilePath()),
                               QString::fromLocal8Bit(ec.message().c_str()));
        return rep;
    }
    // Nothing of the work file stays beside the target.
    QFile::remove(workPath + QStringLiteral("-journal"));
    // From here on the guard removes nothing, and the renamed file stays.
    removeWork.path.clear();
    rep.converted = true;
    return rep;
}

ConversionReport CKModule::run(const QString& sourcePath, const QString& targetPath) {
    ConversionReport rep;
    auto conn = Connection::create();
    try {
        // An open failure is shown to the user and returned as the failure text, with nothing
        // written anywhere.
        conn->open(common::Access_Conn_String(sourcePath, Src_Pwd), true);
        Src_Kind = Test_Source_DB(conn->tableNames());
    } catch (const DbError& e) {
        platform::core::notify(QString::number(e.number()) + QLatin1Char(':') + e.description(),
                               Icon::Information, QStringLiteral("提示"));
        rep.failure = e.description();
        return rep;
    }
    if (Src_Kind == -1) {
        conn->close();
        platform::core::notify(QStringLiteral("源数据库非Sorvane数据库，请重新选择..."),
                               Icon::Warning, QStringLiteral("错误"));
        rep.failure = QStringLiteral("源数据库非Sorvane数据库。");
        return rep;
    }
    // The converted database keeps the source's protection: a source
    // without a password opens whatever is typed and stays unprotected.
    const QString password = platform::db::isPlainSqliteFile(sourcePath) ? QString() : Src_Pwd;
    DbRowSource source(conn);
    // Set only for the length of convert. The close after it also covers the runs where convert
    // returned before calling releaseSource.
    releaseSource = [conn]() { conn->close(); };
    rep = convert(source, targetPath, password);
    releaseSource = nullptr;
    conn->close();
    // onDone receives the report before the user sees the notices.
    if (onDone)
        onDone(rep);
    if (rep.converted) {
        platform::core::notify(QStringLiteral("转换结束！"), Icon::Information,
                               QStringLiteral("提示"));
        if (!rep.notCarried.isEmpty())
            platform::core::notify(QStringLiteral("以下内容没有转换：\n") +
                                       rep.notCarried.join(QLatin1Char('\n')),
                                   Icon::Information, QStringLiteral("提示"));
    } else {
        platform::core::notify(QStringLiteral("转换没有完成，目标数据库保持原样。\n") + rep.failure,
                               Icon::Critical, QStringLiteral("错误"));
    }
    return rep;
}

} // namespace maintain
