/*
 * Reads and writes dBASE tables and writes polygon shapefiles through shapelib, keeping text in
 * GBK. DbfTable and ShapeWriter both open their files with bufferedFileHooks, so shapelib's reads,
 * writes and seeks go to BufferedFile, which gathers written bytes in a memory window and writes
 * them out with pwrite. Text goes through toGbk on the way in and fromGbk on the way out. A failed
 * write-out at close reaches the caller through t_closeFailed, which each close method clears
 * before calling into shapelib and reads afterwards.
 */
#include "platform/dbase/Dbase.h"
#include "platform/dbase/FileHooks.h"

#include <shapefil.h>

#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <iconv.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace platform::dbase {

namespace {

// The class keeps its shapelib handle as an untyped pointer; these cast it back to the dBASE or
// shape handle type.
DBFHandle dbf(void* h) {
    return static_cast<DBFHandle>(h);
}
SHPHandle shp(void* h) {
    return static_cast<SHPHandle>(h);
}

void setError(QString* error, const QString& text) {
    if (error)
        *error = text;
}

// One character of a UTF-16 text as its own text (a surrogate pair whole).
QString characterAt(const QString& text, qsizetype i) {
    // The caller must pass i below text.size(); a high surrogate as the last unit is returned
    // alone.
    if (text.at(i).isHighSurrogate() && i + 1 < text.size())
        return text.mid(i, 2);
    return text.mid(i, 1);
}

// The file functions shapelib writes through. Its default ones go through
// stdio, and it seeks before every shape record and back over the end-of-file
// byte after every dBASE record: each seek flushes the stdio buffer, so a
// file took a write and a seek call per record. These keep the written bytes
// in a window of their own and write the window out only when a write falls
// outside it, a read comes or the file closes; seeks only move the position.
struct BufferedFile {
    // Set when a write-out fails and never cleared: from then on writes return 0, and so do reads,
    // since every read starts with a flush.
    int fd = -1;
    bool failed = false;
    SAOffset pos = 0;  // where the next read or write goes
    SAOffset size = 0; // the file's length, the window counted in
    SAOffset base = 0; // where the window starts
    // Bytes for the file range [base, base + window.size()) that are not yet on disk; an empty
    // window means nothing is pending.
    std::vector<char> window;

    static constexpr size_t kCapacity = size_t(1) << 20;

    // Retries a pwrite that was interrupted and continues after a short one; any other error or a
    // zero-byte write marks the file failed. The window is emptied either way, so pending bytes
    // are lost after a failure.
    bool flush() {
        size_t done = 0;
        while (done < window.size()) {
            const ssize_t n = ::pwrite(fd, window.data() + done, window.size() - done,
                                       off_t(base + done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                failed = true;
                break;
            }
            done += size_t(n);
        }
        window.clear();
        return !failed;
    }
};

BufferedFile* file(SAFile f) {
    return reinterpret_cast<BufferedFile*>(f);
}

SAFile bufferedOpen(const char* name, const char* access) {
    const bool write = std::strchr(access, 'w') != nullptr;
    const bool update = std::strchr(access, '+') != nullptr;
    // A mode containing 'w' creates or truncates the file, a mode with '+' but no 'w' opens it
    // read-write, and any other mode opens it read-only.
    const int flags = write ? (O_RDWR | O_CREAT | O_TRUNC) : update ? O_RDWR : O_RDONLY;
    const int fd = ::open(name, flags | O_CLOEXEC, 0666);
    if (fd < 0)
        return nullptr;
    auto* f = new BufferedFile;
    f->fd = fd;
    const off_t end = ::lseek(fd, 0, SEEK_END);
    // The starting length lets SEEK_END work later without asking the file, since size is then
    // kept up to date by writes.
    f->size = end > 0 ? SAOffset(end) : 0;
    return reinterpret_cast<SAFile>(f);
}

SAOffset bufferedRead(void* p, SAOffset size, SAOffset nmemb, SAFile fh) {
    BufferedFile* f = file(fh);
    // Pending bytes go to disk first so that pread sees them. A zero member size returns 0 here,
    // which also avoids the division below.
    if (!f->flush() || size == 0)
        return 0;
    const size_t want = size_t(size * nmemb);
    size_t got = 0;
    while (got < want) {
        const ssize_t n = ::pread(f->fd, static_cast<char*>(p) + got, want - got, off_t(f->pos + got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += size_t(n);
    }
    f->pos += got;
    // The position moves by every byte read, but only whole members are reported, as with fread.
    return got / size;
}

SAOffset bufferedWrite(void* p, SAOffset size, SAOffset nmemb, SAFile fh) {
    BufferedFile* f = file(fh);
    const size_t n = size_t(size * nmemb);
    if (f->failed)
        return 0;
    if (n == 0)
        return nmemb;
    const SAOffset end = f->base + f->window.size();
    // The window is written out when the new write starts before it, leaves a gap after its end,
    // or would grow it past kCapacity. A write that starts exactly at the end, or inside the
    // window, stays in memory.
    if (!f->window.empty() &&
        (f->pos < f->base || f->pos > end || f->pos + n - f->base > BufferedFile::kCapacity) &&
        !f->flush())
        return 0;
    if (f->window.empty()) {
        f->base = f->pos;
        if (f->window.capacity() < BufferedFile::kCapacity)
            f->window.reserve(BufferedFile::kCapacity);
    }
    const size_t at = size_t(f->pos - f->base);
    // This is reached only on an empty window (at 0), so it fires only when one write is larger
    // than kCapacity.
    if (at + n > BufferedFile::kCapacity) {
        // Larger than the window: straight to the file.
        f->window.assign(static_cast<const char*>(p), static_cast<const char*>(p) + n);
        f->base = f->pos;
        if (!f->flush())
            return 0;
    } else {
        const char* bytes = static_cast<const char*>(p);
        // Example: base 100 with 50 bytes buffered (end 150), pos 140, n 20: at is 40, over is 10,
        // so 10 bytes are overwritten and 10 are appended, and the window grows to 60. This is how
        // a dBASE end-of-file byte is overwritten by the next record without touching the disk.
        const size_t over = std::min(n, f->window.size() - at); // bytes rewritten in the window
        std::memcpy(f->window.data() + at, bytes, over);
        f->window.insert(f->window.end(), bytes + over, bytes + n);
    }
    f->pos += n;
    f->size = std::max(f->size, f->pos);
    return nmemb;
}

// Seeking only moves pos, and never flushes; positions past the end are accepted and show up as a
// gap on the next write.
SAOffset bufferedSeek(SAFile fh, SAOffset offset, int whence) {
    BufferedFile* f = file(fh);
    if (whence == SEEK_SET)
        f->pos = offset;
    else if (whence == SEEK_CUR)
        f->pos += offset;
    else if (whence == SEEK_END)
        f->pos = f->size + offset;
    else
        return SAOffset(-1);
    return 0;
}

SAOffset bufferedTell(SAFile fh) {
    return file(fh)->pos;
}

int bufferedFlush(SAFile fh) {
    return file(fh)->flush() ? 0 : EOF;
}

// shapelib's close functions ignore what closing a file returns: a failed
// write-out at close is kept here for the writer that closes.
thread_local bool t_closeFailed = false;

int bufferedClose(SAFile fh) {
    BufferedFile* f = file(fh);
    const bool ok = f->flush();
    const bool closed = ::close(f->fd) == 0;
    delete f;
    // The flag stays set until the next close method clears it, so any one of several files closed
    // together can mark failure.
    if (!ok || !closed)
        t_closeFailed = true;
    return ok && closed ? 0 : EOF;
}

} // namespace

SAHooks* bufferedFileHooks() {
    // Defaults come first, so hooks that are not replaced here keep shapelib's own behaviour. The
    // static is built once and shared by every table and writer.
    static SAHooks h = [] {
        SAHooks d;
        SASetupDefaultHooks(&d);
        d.FOpen = bufferedOpen;
        d.FRead = bufferedRead;
        d.FWrite = bufferedWrite;
        d.FSeek = bufferedSeek;
        d.FTell = bufferedTell;
        d.FFlush = bufferedFlush;
        d.FClose = bufferedClose;
        return d;
    }();
    return &h;
}

// One converter per thread, opened once: opening one costs more than
// converting a field's text.
class Converter {
public:
    Converter() : m_cd(iconv_open("GBK", "UTF-8")) {}
    ~Converter() {
        if (ok())
            iconv_close(m_cd);
    }
    bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
    iconv_t get() {
        // Resets any shift state that an earlier conversion on this thread left behind.
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr); // back to the initial state
        return m_cd;
    }

private:
    iconv_t m_cd;
};

std::optional<QByteArray> toGbk(const QString& text, QString* unencodable) {
    if (text.isEmpty())
        return QByteArray();
    // Plain ASCII is the same in GBK.
    bool ascii = true;
    for (const QChar c : text)
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    if (ascii)
        return text.toLatin1();
    thread_local Converter conv;
    if (!conv.ok())
        return std::nullopt;
    iconv_t cd = conv.get();
    QByteArray in = text.toUtf8();
    // A GBK character takes at most two bytes and no more than its UTF-8 form, so this buffer
    // cannot run out.
    QByteArray out(in.size() * 2 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t inLeft = static_cast<size_t>(in.size());
    size_t outLeft = static_cast<size_t>(out.size());
    const size_t r = iconv(cd, &src, &inLeft, &dst, &outLeft);
    if (r == static_cast<size_t>(-1) || inLeft != 0) {
        if (unencodable) {
            // The character at which the conversion stopped.
            const qsizetype doneBytes = src - in.data();
            // Decoding only the bytes consumed gives the UTF-16 index of the failing character. If
            // the whole input was consumed, unencodable is set empty.
            const QString done = QString::fromUtf8(in.constData(), doneBytes);
            *unencodable = done.size() < text.size() ? characterAt(text, done.size()) : QString();
        }
        return std::nullopt;
    }
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

QString fromGbk(const QByteArray& bytes) {
    if (bytes.isEmpty())
        return {};
    // Unlike toGbk, this opens a converter on every call; conversion errors are not checked, and
    // whatever was converted before a bad byte is returned.
    iconv_t cd = iconv_open("UTF-8", "GBK");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return {};
    QByteArray in = bytes;
    QByteArray out(in.size() * 2 + 4, '\0');
    char* src = in.data();
    char* dst = out.data();
    size_t inLeft = static_cast<size_t>(in.size());
    size_t outLeft = static_cast<size_t>(out.size());
    iconv(cd, &src, &inLeft, &dst, &outLeft);
    iconv_close(cd);
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(out);
}

bool writeCodePageFile(const QString& dbfPath, QString* error) {
    const QFileInfo fi(dbfPath);
    // The sidecar sits beside the table with the same complete base name: "a/roads.x.dbf" gives
    // "a/roads.x.cpg".
    QFile f(fi.path() + u'/' + fi.completeBaseName() + QStringLiteral(".cpg"));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        f.write(kCodePageName) != qint64(sizeof(kCodePageName) - 1)) {
        setError(error, QStringLiteral("无法写入文件“%1”。").arg(f.fileName()));
        return false;
    }
    return true;
}

DbfTable::~DbfTable() {
    close();
}

bool DbfTable::create(const QString& path, const QList<DbfField>& fields, QString* error) {
    close();
    // Any existing file is removed first, so a table that fails to be created never leaves old
    // contents behind.
    QFile::remove(path);
    // Language driver 77: code page 936 (GBK), recorded in the header.
    DBFHandle h = DBFCreateLL(QFile::encodeName(path).constData(), "LDID/77", bufferedFileHooks());
    if (!h) {
        setError(error, QStringLiteral("无法建立文件“%1”。").arg(path));
        return false;
    }
    m_handle = h;
    for (const DbfField& f : fields) {
        const std::optional<QByteArray> name = toGbk(f.name);
        // Names must encode to between 1 and XBASE_FLDNAME_LEN_WRITE GBK bytes; on failure the
        // half-built file is closed and deleted.
        if (!name || name->isEmpty() || name->size() > XBASE_FLDNAME_LEN_WRITE ||
            DBFAddNativeFieldType(h, name->constData(), f.type, f.width, f.decimals) < 0) {
            setError(error, QStringLiteral("无法建立列“%1”。").arg(f.name));
            close();
            QFile::remove(path);
            return false;
        }
    }
    return true;
}

bool DbfTable::open(const QString& path, QString* error) {
    close();
    // "rb+" opens the file read-write in bufferedOpen, which the set methods need.
    DBFHandle h = DBFOpenLL(QFile::encodeName(path).constData(), "rb+", bufferedFileHooks());
    if (!h) {
        setError(error, QStringLiteral("无法打开文件“%1”。").arg(path));
        return false;
    }
    m_handle = h;
    return true;
}

bool DbfTable::close() {
    if (!m_handle)
        return true;
    t_closeFailed = false;
    DBFClose(dbf(m_handle));
    m_handle = nullptr;
    return !t_closeFailed;
}

int DbfTable::fieldCount() const {
    return m_handle ? DBFGetFieldCount(dbf(m_handle)) : 0;
}

QString DbfTable::fieldName(int field) const {
    // The zeroed extra byte keeps the name terminated at its longest.
    char name[XBASE_FLDNAME_LEN_READ + 1] = {};
    if (!m_handle || DBFGetFieldInfo(dbf(m_handle), field, name, nullptr, nullptr) == FTInvalid)
        return {};
    return fromGbk(QByteArray(name));
}

char DbfTable::fieldType(int field) const {
    return m_handle ? DBFGetNativeFieldType(dbf(m_handle), field) : '\0';
}

int DbfTable::fieldWidth(int field) const {
    int width = 0;
    if (m_handle)
        DBFGetFieldInfo(dbf(m_handle), field, nullptr, &width, nullptr);
    return width;
}

int DbfTable::recordCount() const {
    return m_handle ? DBFGetRecordCount(dbf(m_handle)) : 0;
}

int DbfTable::appendRecord() {
    if (!m_handle)
        return -1;
    // The next record index equals the current count; writing to that index makes shapelib append
    // a record. The table needs at least one field, because column 0 is written.
    const int record = DBFGetRecordCount(dbf(m_handle));
    // A record comes into being with its first value; Null in column 0.
    if (!DBFWriteNULLAttribute(dbf(m_handle), record, 0))
        return -1;
    return record;
}

bool DbfTable::setText(int record, int field, const QString& text, QString* error) {
    QString bad;
    std::optional<QByteArray> bytes = toGbk(text, &bad);
    if (!bytes) {
        setError(error, QStringLiteral("字符“%1”不能以GBK编码写入dBASE文件。").arg(bad));
        return false;
    }
    const int width = fieldWidth(field);
    if (bytes->size() > width) {
        // Cut at a character boundary: never half of a double-byte character.
        QString cut = text;
        // Characters are dropped from the end until the GBK form fits. For example, with width 4,
        // "ab中文" is 6 bytes, and dropping one character gives "ab中", which is 4 bytes. A surrogate
        // pair is dropped whole.
        while (!cut.isEmpty() && toGbk(cut).value_or(QByteArray()).size() > width)
            cut.chop(cut.size() > 1 && cut.at(cut.size() - 1).isLowSurrogate() ? 2 : 1);
        bytes = toGbk(cut);
    }
    // Empty text, or text cut down to nothing (as when there is no open table and the width reads
    // 0), is stored as Null.
    if (bytes->isEmpty())
        return setNull(record, field);
    return DBFWriteStringAttribute(dbf(m_handle), record, field, bytes->constData()) != 0;
}

bool DbfTable::setNumber(int record, int field, double value) {
    return m_handle && DBFWriteDoubleAttribute(dbf(m_handle), record, field, value) != 0;
}

bool DbfTable::setDate(int record, int field, const QDate& date) {
    if (!date.isValid())
        return setNull(record, field);
    // An invalid date is stored as Null; otherwise eight digits, year then month then day, are
    // written as they are.
    QByteArray text = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    return m_handle && DBFWriteAttributeDirectly(dbf(m_handle), record, field, text.data()) != 0;
}

bool DbfTable::setNull(int record, int field) {
    return m_handle && DBFWriteNULLAttribute(dbf(m_handle), record, field) != 0;
}

ShapeWriter::~ShapeWriter() {
    close();
}

bool ShapeWriter::create(const QString& path, QString* error) {
    close();
    // The count restarts with each new file, even when creation fails.
    m_count = 0;
    SHPHandle h = SHPCreateLL(QFile::encodeName(path).constData(), SHPT_POLYGON, bufferedFileHooks());
    if (!h) {
        setError(error, QStringLiteral("无法建立文件“%1”。").arg(path));
        return false;
    }
    m_handle = h;
    return true;
}

bool ShapeWriter::addPolygon(const std::vector<PolygonRing>& rings, QString* error) {
    if (!m_handle)
        return false;
    // The coordinate and part buffers are members and are reused, so their storage lasts across
    // calls.
    m_x.clear();
    m_y.clear();
    m_parts.clear();
    for (const PolygonRing& ring : rings) {
        // Each part entry is the index of a ring's first vertex: rings of 5 and 4 points give
        // parts {0, 5} and 9 vertices.
        m_parts.push_back(static_cast<int>(m_x.size()));
        for (const RingPoint& p : ring) {
            m_x.push_back(p.x);
            m_y.push_back(p.y);
        }
    }
    SHPObject* obj =
        SHPCreateObject(SHPT_POLYGON, -1, static_cast<int>(m_parts.size()), m_parts.data(), nullptr,
                        static_cast<int>(m_x.size()), m_x.data(), m_y.data(), nullptr, nullptr);
    if (!obj) {
        setError(error, QStringLiteral("无法建立图形记录。"));
        return false;
    }
    // A shape id of -1 appends a new record. The object is freed whether or not the write
    // succeeds.
    const int id = SHPWriteObject(shp(m_handle), -1, obj);
    SHPDestroyObject(obj);
    if (id < 0) {
        setError(error, QStringLiteral("无法写入图形记录。"));
        return false;
    }
    ++m_count;
    return true;
}

bool ShapeWriter::close() {
    if (!m_handle)
        return true;
    t_closeFailed = false;
    // Closing the shapefile closes each file it opened, so a failed write-out in any of them sets
    // t_closeFailed.
    SHPClose(shp(m_handle));
    m_handle = nullptr;
    return !t_closeFailed;
}

} // namespace platform::dbase
