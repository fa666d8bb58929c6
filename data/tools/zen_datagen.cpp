// Build-time generator of the suite's SQLite side files.
//
//   zen_datagen --out FILE [--key PASSWORD] [--sql SCRIPT]... [--tsv [TABLE=]FILE]...
//
// The file is built under a temporary name and renamed into place, so an
// interrupted build never leaves a half-written database behind. SQL scripts
// run in the order given; then every TSV file is loaded into its table (the
// table defaults to the file's base name).
//
// TSV layout: the first line names the columns; every further non-empty line
// is one row. An empty cell is Null, the cell "" is the empty text. Escapes:
// \t tab, \n line feed, \r carriage return, \\ backslash. A text longer than
// the VARCHAR(n) of its column fails the build, as the database layer would
// refuse it later.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Options {
    std::string out;
    std::string key;
    bool encrypt = false;
    std::vector<std::string> sqlFiles;
    std::vector<std::pair<std::string, std::string>> tsvFiles; // table, path
};

[[noreturn]] void fail(const std::string& msg) {
    throw std::runtime_error(msg);
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        fail("cannot read " + path);
    std::ostringstream s;
    s << in.rdbuf();
    std::string text = s.str();
    if (text.size() >= 3 && text.compare(0, 3, "\xEF\xBB\xBF") == 0)
        text.erase(0, 3); // byte-order mark of some editors
    return text;
}

std::string baseName(const std::string& path) {
    std::string name = path;
    const auto slash = name.find_last_of('/');
    if (slash != std::string::npos)
        name = name.substr(slash + 1);
    const auto dot = name.find_last_of('.');
    if (dot != std::string::npos)
        name = name.substr(0, dot);
    return name;
}

std::vector<std::string> splitTabs(const std::string& line) {
    std::vector<std::string> cells;
    std::string cell;
    for (char c : line) {
        if (c == '\t') {
            cells.push_back(cell);
            cell.clear();
        } else {
            cell += c;
        }
    }
    cells.push_back(cell);
    return cells;
}

std::string unescape(const std::string& cell, const std::string& where) {
    std::string out;
    for (size_t i = 0; i < cell.size(); ++i) {
        if (cell[i] != '\\') {
            out += cell[i];
            continue;
        }
        if (i + 1 >= cell.size())
            fail(where + ": lone backslash");
        switch (cell[++i]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            fail(where + ": unknown escape");
        }
    }
    return out;
}

size_t utf8Length(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80)
            ++n;
    return n;
}

std::string quoteIdent(const std::string& name) {
    std::string q = "\"";
    for (char c : name) {
        if (c == '"')
            q += '"';
        q += c;
    }
    return q + "\"";
}

class Db {
public:
    explicit Db(const std::string& path) {
        if (sqlite3_open_v2(path.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            fail("cannot create " + path);
    }
    // close_v2: a statement still open (a refused input left it) does not
    // keep the connection alive.
    ~Db() { sqlite3_close_v2(m_db); }
    Db(const Db&) = delete;
    Db& operator=(const Db&) = delete;

    void key(const std::string& password) {
        if (sqlite3_key(m_db, password.data(), static_cast<int>(password.size())) != SQLITE_OK)
            fail("cannot key the database");
    }

    void exec(const std::string& sql, const std::string& where) {
        char* err = nullptr;
        if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &err) != SQLITE_OK) {
            std::string msg = where + ": " + (err ? err : "error");
            sqlite3_free(err);
            fail(msg);
        }
    }

    // Declared type of every column of a table, in column order.
    std::vector<std::pair<std::string, std::string>> columns(const std::string& table) {
        std::vector<std::pair<std::string, std::string>> cols;
        sqlite3_stmt* st = nullptr;
        // The engine predates table-valued pragmas; the name comes from the
        // build's own sources and is quoted as an identifier.
        const std::string sql = "PRAGMA table_info(" + quoteIdent(table) + ")";
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
            fail(sqlite3_errmsg(m_db));
        while (sqlite3_step(st) == SQLITE_ROW) {
            const auto* type = sqlite3_column_text(st, 2);
            cols.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                              type ? reinterpret_cast<const char*>(type) : "");
        }
        sqlite3_finalize(st);
        return cols;
    }

    sqlite3* handle() { return m_db; }

private:
    sqlite3* m_db = nullptr;
};

// Finalized on every way out, a refused line included.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql, const std::string& where) {
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &m_st, nullptr) != SQLITE_OK)
            fail(where + ": " + sqlite3_errmsg(db));
    }
    ~Statement() { sqlite3_finalize(m_st); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return m_st; }

private:
    sqlite3_stmt* m_st = nullptr;
};

// Size n of a VARCHAR(n) declaration, 0 for any other type.
size_t varcharSize(const std::string& declared) {
    std::string t;
    for (char c : declared)
        t += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (t.rfind("VARCHAR(", 0) != 0)
        return 0;
    return static_cast<size_t>(std::strtoul(t.c_str() + 8, nullptr, 10));
}

void loadTsv(Db& db, const std::string& table, const std::string& path) {
    const auto cols = db.columns(table);
    if (cols.empty())
        fail(path + ": no table " + table);
    std::map<std::string, std::string> types(cols.begin(), cols.end());

    std::istringstream in(readFile(path));
    std::string line;
    std::vector<std::string> header;
    int lineNo = 0;
    while (header.empty() && std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty())
            header = splitTabs(line);
    }
    if (header.empty())
        fail(path + ": no header line");
    std::vector<size_t> limits;
    for (const auto& h : header) {
        const auto it = types.find(h);
        if (it == types.end())
            fail(path + ": table " + table + " has no column " + h);
        limits.push_back(varcharSize(it->second));
    }

    std::string sql = "INSERT INTO " + quoteIdent(table) + " (";
    for (size_t i = 0; i < header.size(); ++i)
        sql += (i ? "," : "") + quoteIdent(header[i]);
    sql += ") VALUES (";
    for (size_t i = 0; i < header.size(); ++i)
        sql += i ? ",?" : "?";
    sql += ")";
    const Statement insert(db.handle(), sql, path);
    sqlite3_stmt* st = insert.get();

    while (std::getline(in, line)) {
        ++lineNo;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty())
            continue;
        const std::string where = path + ":" + std::to_string(lineNo);
        const auto cells = splitTabs(line);
        if (cells.size() != header.size())
            fail(where + ": " + std::to_string(cells.size()) + " cells, header has " +
                 std::to_string(header.size()));
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
        for (size_t i = 0; i < cells.size(); ++i) {
            const int idx = static_cast<int>(i + 1);
            if (cells[i].empty()) {
                sqlite3_bind_null(st, idx);
                continue;
            }
            const std::string value =
                cells[i] == "\"\"" ? std::string() : unescape(cells[i], where);
            if (limits[i] && utf8Length(value) > limits[i])
                fail(where + ": text longer than " + std::to_string(limits[i]) + " in " +
                     header[i]);
            // Bound as text: the column's affinity turns numbers into numbers.
            sqlite3_bind_text(st, idx, value.data(), static_cast<int>(value.size()),
                              SQLITE_TRANSIENT);
        }
        if (sqlite3_step(st) != SQLITE_DONE)
            fail(where + ": " + sqlite3_errmsg(db.handle()));
    }
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        auto next = [&]() -> std::string {
            if (i + 1 >= argc)
                fail("missing value after " + a);
            return argv[++i];
        };
        if (a == "--out") {
            o.out = next();
        } else if (a == "--key") {
            o.key = next();
            o.encrypt = true;
        } else if (a == "--sql") {
            o.sqlFiles.push_back(next());
        } else if (a == "--tsv") {
            const std::string v = next();
            const auto eq = v.find('=');
            if (eq != std::string::npos)
                o.tsvFiles.emplace_back(v.substr(0, eq), v.substr(eq + 1));
            else
                o.tsvFiles.emplace_back(baseName(v), v);
        } else {
            fail("unknown argument " + a);
        }
    }
    if (o.out.empty())
        fail("--out is required");
    if (o.encrypt && o.key.empty())
        fail("--key must not be empty");
    return o;
}

void build(const Options& o) {
    const std::string tmp = o.out + ".part";
    std::remove(tmp.c_str());
    try {
        {
            Db db(tmp);
            if (o.encrypt)
                db.key(o.key);
            db.exec("BEGIN", "begin");
            for (const auto& f : o.sqlFiles)
                db.exec(readFile(f), f);
            for (const auto& [table, path] : o.tsvFiles)
                loadTsv(db, table, path);
            db.exec("COMMIT", "commit");
        }
        if (std::rename(tmp.c_str(), o.out.c_str()) != 0)
            fail("cannot move " + tmp + " to " + o.out);
    } catch (...) {
        // The connection is closed by now: nothing half-built stays behind.
        std::remove(tmp.c_str());
        std::remove((tmp + "-journal").c_str());
        throw;
    }
}

} // namespace

int main(int argc, char** argv) {
    try {
        build(parse(argc, argv));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "zen_datagen: %s\n", e.what());
        return 1;
    }
    return 0;
}
