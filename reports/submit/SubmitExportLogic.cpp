/*
 * Builds the submission database of one zoning and puts it under the chosen file name. exportTo
 * removes what earlier killed exports left, copies the empty template into a private temporary
 * folder and opens that copy. It then has Build_Submit_DB fill it, all in one transaction, and
 * publishes the closed copy through publishFile. Build_Submit_DB counts every table's rows first,
 * so that progress has a total, then calls Copy_Table_Rows table by table; the two share m_done
 * and m_total. A progress callback that returns false throws the private Stopped, which exportTo
 * catches. Any DbError is rethrown with the table's name put in front of its text.
 */
#include "reports/submit/SubmitExportLogic.h"

#include "platform/core/Leftovers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

#include <optional>

namespace reports {

using platform::db::Connection;
using platform::db::DbError;

const QStringList& submitTables() {
    // The order matters: Build_Submit_DB picks each table's filter by its index. Indexes 0 to 4
    // are filtered by FAQ_UID, index 5 by DQ_UID, and DB_SYSTEM at index 6 is copied whole.
    static const QStringList t{QStringLiteral("DB_FORMULA_AREA_MESS"),
                               QStringLiteral("DB_SETTED_PERAMBULATE"),
                               QStringLiteral("DB_SETTED_MINING"),
                               QStringLiteral("DB_PLAN_PERAMBULATE"),
                               QStringLiteral("DB_PLAN_MINING"),
                               QStringLiteral("DB_MAIN_AREA_MESS"),
                               QStringLiteral("DB_SYSTEM")};
    return t;
}

namespace {

// Keeps the number and the source of the error and changes only its text, so that the message
// exportTo shows names the table, as in "[DB_PLAN_MINING]表：…".
DbError tableError(const QString& table, const platform::db::Error& e) {
    platform::db::Error out = e;
    out.description = QStringLiteral("[") + table + QStringLiteral("]表：") + e.description;
    return DbError(out);
}

// The private folders of exports under way; what a killed export left in
// one (a plain copy of the zoning's rows) is removed by the next.
const QString kScratchPrefix = QStringLiteral("zenvora-submit");

// Copies `in` into `out`, opened unbuffered. A failed write is told by
// `out`, a failed read by `in`; each reason is taken before anything can
// overwrite it. A short write is followed by another: only a write that
// writes nothing carries the system's reason.
struct CopyFailure {
    bool reading = false;
    QString why;
};
std::optional<CopyFailure> copyData(QFile& in, QFileDevice& out) {
    QByteArray block;
    // read() returns an empty block both at the end of the file and on a read error. The loop
    // cannot tell the two apart, so the check after it looks at in.error().
    while (!(block = in.read(1 << 20)).isEmpty())
        for (qint64 at = 0; at < block.size();) {
            const qint64 n = out.write(block.constData() + at, block.size() - at);
            if (n <= 0)
                return CopyFailure{false, out.errorString()};
            at += n;
        }
    if (in.error() != QFileDevice::NoError)
        return CopyFailure{true, in.errorString()};
    return std::nullopt;
}

} // namespace

// QSaveFile writes into a temporary file beside `to`, and only commit() puts that file under the
// name.
QString publishFile(const QString& from, const QString& to) {
    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    QSaveFile out(to);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return out.errorString();
    if (const auto failed = copyData(in, out)) {
        // Drops the partial temporary file, so an existing file at `to` keeps its old content.
        out.cancelWriting();
        return failed->why;
    }
    if (!out.commit())
        return out.errorString();
    return {};
}

void removeExportLeftovers() {
    platform::core::removeLeftovers(QDir::tempPath(), kScratchPrefix);
}

namespace {} // namespace

SubmitExport::SubmitExport(Connection& work, QString templatePath)
    : m_work(work), m_template(std::move(templatePath)) {}

long long SubmitExport::Copy_Table_Rows(const QString& table, Connection& target,
                                        const QString& where, const QVariantList& params) {
    // The template's columns decide how many fields each inserted row gets. An empty list means
    // the template has no such table.
    const auto cols = target.columns(table);
    if (cols.empty())
        throw DbError({platform::db::ErrFileNotFound, QStringLiteral("Zenvora"),
                       QStringLiteral("[") + table + QStringLiteral("]表：模板中没有这张表。")});
    // One placeholder per template column: a template table with 12 columns gives "values
    // (?,?,?,?,?,?,?,?,?,?,?,?)".
    const int n = int(cols.size());
    QStringList marks;
    for (int i = 0; i < n; ++i)
        marks << QStringLiteral("?");
    const QString insert =
        QStringLiteral("insert into %1 values (%2)")
            .arg(platform::db::quoteIdentifier(table), marks.join(QLatin1Char(',')));
    long long rows = 0;
    try {
        // Fields by position: column i of the file takes column i of the
        // working table; columns the working table has beyond the
        // template's are not carried.
        m_work.readRows(
            QStringLiteral("select * from %1%2").arg(platform::db::quoteIdentifier(table), where),
            params, [&](const QVariant* v, int count) {
                // A working row narrower than the template cannot fill every placeholder, so it
                // fails. A wider one is cut to its first n values at the insert.
                if (count < n)
                    throw DbError({platform::db::ErrItemNotFound, QStringLiteral("Zenvora"),
                                   QStringLiteral("工作数据库的这张表只有%1列，模板有%2列。")
                                       .arg(count)
                                       .arg(n)});
                target.execute(insert, QVariantList(v, v + n));
                ++rows;
                ++m_done;
                // Reports every 256 rows across all tables, because m_done is reset only in
                // Build_Submit_DB. With 600 rows in all, the calls come at 256 and 512 only.
                if (onProgress && (m_done % 256) == 0 && !onProgress(m_done, m_total))
                    throw Stopped{};
            });
    } catch (const DbError& e) {
        // Only DbError is wrapped here. Stopped passes through unchanged to exportTo.
        throw tableError(table, e.error());
    }
    return rows;
}

std::vector<long long> SubmitExport::Build_Submit_DB(Connection& file, const QString& faqUid) {
    Export_DQ_UID.clear();
    const QString byZoning = QStringLiteral(" where FAQ_UID=?");
    const QVariantList zoning{faqUid};
    // The zoning's major area: its DQ_UID selects the row of table 6.
    Export_DQ_UID =
        m_work
            .scalar(QStringLiteral("select DQ_UID from DB_FORMULA_AREA_MESS where FAQ_UID=?"),
                    zoning)
            .toString();

    const QStringList& tables = submitTables();
    // whereOf(0) to whereOf(4) give " where FAQ_UID=?", whereOf(5) gives " where DQ_UID=?" and
    // whereOf(6) gives no filter. paramsOf matches these so the placeholders line up.
    auto whereOf = [&](int i) {
        return i < 5 ? byZoning : i == 5 ? QStringLiteral(" where DQ_UID=?") : QString();
    };
    auto paramsOf = [&](int i) {
        return i < 5 ? zoning : i == 5 ? QVariantList{Export_DQ_UID} : QVariantList{};
    };
    m_done = 0;
    m_total = 0;
    // This counting pass only sets m_total. No row is written before all seven tables have been
    // counted without error.
    for (int i = 0; i < tables.size(); ++i) {
        try {
            m_total += m_work
                           .scalar(QStringLiteral("select count(*) from %1%2")
                                       .arg(platform::db::quoteIdentifier(tables[i]), whereOf(i)),
                                   paramsOf(i))
                           .toLongLong();
        } catch (const DbError& e) {
            throw tableError(tables[i], e.error());
        }
    }
    // The first call reports 0 of the total, so the caller can show the size and stop before
    // anything is written.
    if (onProgress && !onProgress(0, m_total))
        throw Stopped{};

    std::vector<long long> rows;
    platform::db::Transaction tx(file);
    for (int i = 0; i < tables.size(); ++i) {
        rows.push_back(Copy_Table_Rows(tables[i], file, whereOf(i), paramsOf(i)));
        // A check after each table, so that progress moves and a stop takes effect even when no
        // table reaches 256 rows.
        if (onProgress && !onProgress(m_done, m_total))
            throw Stopped{};
    }
    // The commit comes only after all seven tables have been copied. A throw before it leaves the
    // transaction uncommitted.
    tx.commit();
    return rows;
}

ExportOutcome SubmitExport::exportTo(const QString& faqUid, const QString& target) {
    ExportOutcome out;
    removeExportLeftovers();
    // The work copy lives in a private folder, gone with it.
    QTemporaryDir dir(platform::core::scratchTemplate(QDir::tempPath(), kScratchPrefix));
    if (!dir.isValid()) {
        out.failure = QStringLiteral("不能建立临时文件夹：") + dir.errorString();
        return out;
    }
    const QString work = dir.filePath(QStringLiteral("Export.mdb"));
    {
        QFile in(m_template);
        const QString templateName = QDir::toNativeSeparators(m_template);
        if (!in.open(QIODevice::ReadOnly)) {
            out.failure =
                QStringLiteral("不能复制空数据库模板“%1”：%2").arg(templateName, in.errorString());
            return out;
        }
        // A full temporary folder is not the template's fault.
        QFile copy(work);
        if (!copy.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
            out.failure = QStringLiteral("不能在临时文件夹“%1”中建立文件：%2")
                              .arg(QDir::toNativeSeparators(dir.path()), copy.errorString());
            return out;
        }
        // A read failure blames the template, and a write failure blames the temporary folder, so
        // the user is told which side failed.
        if (const auto failed = copyData(in, copy)) {
            out.failure =
                failed->reading
                    ? QStringLiteral("不能复制空数据库模板“%1”：%2").arg(templateName, failed->why)
                    : QStringLiteral("不能在临时文件夹“%1”中写入文件：%2")
                          .arg(QDir::toNativeSeparators(dir.path()), failed->why);
            return out;
        }
    }
    // Makes the copy readable and writable by its owner before it is opened as a database.
    QFile::setPermissions(work, QFile::ReadOwner | QFile::WriteOwner);
    try {
        auto file = Connection::create();
        file->openFile(work, QString());
        out.rows = Build_Submit_DB(*file, faqUid);
        // Closing here comes before publishFile, which copies the file from disk.
        file->close();
    } catch (const Stopped&) {
        out.stopped = true;
        out.failure = QStringLiteral("数据导出已停止，没有写出文件。");
        return out;
    } catch (const DbError& e) {
        out.failure = QStringLiteral("数据导出没有完成，没有写出文件。\r\n") +
                      QString::number(e.number()) + QLatin1Char(':') + e.description();
        return out;
    }
    // Reached only after a full, committed and closed build, so a failure at any earlier step
    // never touches `target`.
    const QString why = publishFile(work, target);
    if (!why.isEmpty()) {
        out.failure =
            QStringLiteral("不能写出文件“%1”：%2").arg(QDir::toNativeSeparators(target), why);
        return out;
    }
    out.done = true;
    return out;
}

} // namespace reports
