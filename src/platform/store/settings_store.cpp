#include "platform/store/settings_store.h"

#include <sqlite3.h>
#include <unistd.h>

#include <cassert>
#include <cctype>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <variant>

#include "platform/base/log.h"

namespace platform {
namespace fs = std::filesystem;

namespace {
thread_local Settings_store* g_current = nullptr;

// Marks the file as ours, so that another program's database is not taken for a store.
constexpr std::int32_t k_application_id = 0x52475353;  // "RGSS"
constexpr std::int32_t k_schema_version = 1;
constexpr int k_busy_timeout_ms = 2000;

// The value kinds, as written in the `kind` column; also the variant's index.
enum Kind : int { kind_int = 0, kind_float = 1, kind_text = 2 };
using Stored_value = std::variant<std::int32_t, float, std::string>;

// How an attempt to open the file ended.
enum class Outcome { ok, unreadable, unavailable };

struct Attempt {
    Outcome outcome = Outcome::ok;
    std::string reason;
    sqlite3* db = nullptr;
    std::map<std::string, Stored_value, std::less<>> values;
};

// A file that SQLite cannot make sense of; anything else (no access, no space, locked) leaves
// the file alone.
bool is_damage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string error_text(sqlite3* db, int rc) {
    const char* msg = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return msg ? msg : sqlite3_errstr(rc);
}

// SQLite's integrity report may span lines; a log line must not.
std::string one_line(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    if (text.size() > 200) text = text.substr(0, 200) + "...";
    return text;
}

int exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        rc_ = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    int prepare_result() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
    int rc_ = SQLITE_OK;
};

std::string column_text(sqlite3_stmt* s, int col) {
    const auto* p = static_cast<const char*>(sqlite3_column_blob(s, col));
    int n = sqlite3_column_bytes(s, col);
    return p ? std::string(p, static_cast<size_t>(n)) : std::string();
}

// Runs a query whose first row's first column is an integer; `out` gets it.
int query_int(sqlite3* db, const char* sql, std::int64_t& out) {
    Statement s(db, sql);
    if (s.prepare_result() != SQLITE_OK) return s.prepare_result();
    int rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_CORRUPT : rc;
    out = sqlite3_column_int64(s.get(), 0);
    return SQLITE_OK;
}

Attempt fail(Attempt a, Outcome outcome, std::string reason) {
    if (a.db) sqlite3_close_v2(a.db);
    a.db = nullptr;
    a.outcome = outcome;
    a.reason = std::move(reason);
    return a;
}

Attempt fail_rc(Attempt a, int rc) {
    std::string reason = error_text(a.db, rc);
    return fail(std::move(a), is_damage(rc) ? Outcome::unreadable : Outcome::unavailable,
                std::move(reason));
}

// Checks that the database file is undamaged. The full check, as the quick one does not hold the
// key index against the rows: a file whose index disagrees reads well but fails every write.
Attempt check_integrity(Attempt a) {
    Statement check(a.db, "PRAGMA integrity_check(1)");
    if (check.prepare_result() != SQLITE_OK) return fail_rc(std::move(a), check.prepare_result());
    int rc = sqlite3_step(check.get());
    if (rc != SQLITE_ROW) return fail_rc(std::move(a), rc == SQLITE_DONE ? SQLITE_CORRUPT : rc);
    std::string verdict = column_text(check.get(), 0);
    if (verdict != "ok")
        return fail(std::move(a), Outcome::unreadable, "damaged: " + one_line(verdict));
    return a;
}

// Checks that an existing database is a store of our kind and version, undamaged.
Attempt check_form(Attempt a) {
    a = check_integrity(std::move(a));
    if (a.outcome != Outcome::ok) return a;
    std::int64_t id = 0, version = 0;
    if (int rc = query_int(a.db, "PRAGMA application_id", id); rc != SQLITE_OK)
        return fail_rc(std::move(a), rc);
    if (id != k_application_id)
        return fail(std::move(a), Outcome::unreadable, "another program's database");
    if (int rc = query_int(a.db, "PRAGMA user_version", version); rc != SQLITE_OK)
        return fail_rc(std::move(a), rc);
    if (version != k_schema_version)
        return fail(std::move(a), Outcome::unreadable,
                    "schema version " + std::to_string(version) + ", expected " +
                        std::to_string(k_schema_version));

    Statement columns(a.db, "SELECT name FROM pragma_table_info('settings') ORDER BY cid");
    if (columns.prepare_result() != SQLITE_OK)
        return fail_rc(std::move(a), columns.prepare_result());
    std::string names;
    int rc;
    while ((rc = sqlite3_step(columns.get())) == SQLITE_ROW)
        names += column_text(columns.get(), 0) + ",";
    if (rc != SQLITE_DONE) return fail_rc(std::move(a), rc);
    if (names != "key,kind,value,")
        return fail(std::move(a), Outcome::unreadable, "no settings table of the expected form");
    return a;
}

// Reads every row; a row that does not hold a value of its kind is skipped with a warning.
Attempt load_rows(Attempt a, const fs::path& path) {
    Statement rows(a.db, "SELECT key, kind, value FROM settings");
    if (rows.prepare_result() != SQLITE_OK) return fail_rc(std::move(a), rows.prepare_result());
    int rc;
    sqlite3_stmt* s = rows.get();
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        std::string key = column_text(s, 0);
        std::int64_t kind = sqlite3_column_int64(s, 1);
        int type = sqlite3_column_type(s, 2);
        if (kind == kind_int && type == SQLITE_INTEGER) {
            std::int64_t v = sqlite3_column_int64(s, 2);
            if (v >= std::numeric_limits<std::int32_t>::min() &&
                v <= std::numeric_limits<std::int32_t>::max()) {
                a.values[key] = static_cast<std::int32_t>(v);
                continue;
            }
        } else if (kind == kind_float && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            a.values[key] = static_cast<float>(sqlite3_column_double(s, 2));
            continue;
        } else if (kind == kind_float && type == SQLITE_NULL) {
            // SQLite keeps a NaN as NULL.
            a.values[key] = std::numeric_limits<float>::quiet_NaN();
            continue;
        } else if (kind == kind_text && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            a.values[key] = column_text(s, 2);
            continue;
        }
        log_warning("settings store " + path.string() +
                    ": ignoring the unreadable value under key '" + key + "'");
    }
    if (rc != SQLITE_DONE) return fail_rc(std::move(a), rc);
    return a;
}

Attempt attempt_open(const fs::path& path) {
    Attempt a;
    int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    int rc = sqlite3_open_v2(path.c_str(), &a.db, flags, nullptr);
    if (rc != SQLITE_OK) return fail_rc(std::move(a), rc);
    sqlite3_extended_result_codes(a.db, 1);
    sqlite3_busy_timeout(a.db, k_busy_timeout_ms);
    // Until the file has proved readable, closing must not fold a log into it: a file that is
    // moved aside stays as it was found.
    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::int64_t objects = 0;
    if (rc = query_int(a.db, "SELECT count(*) FROM sqlite_schema", objects); rc != SQLITE_OK) {
        // A file of a format that SQLite does not read gives a plain error here, not a damage
        // code; it is no store either, and must not keep every later session in memory.
        if ((rc & 0xff) == SQLITE_ERROR) {
            std::string reason = error_text(a.db, rc);
            return fail(std::move(a), Outcome::unreadable, std::move(reason));
        }
        return fail_rc(std::move(a), rc);
    }
    // A header that asks for a newer writer opens read-only though the file may be written: such
    // a file cannot serve as the store, and keeping it would leave every session unsaved.
    if (sqlite3_db_readonly(a.db, "main") == 1 && access(path.c_str(), W_OK) == 0)
        return fail(std::move(a), Outcome::unreadable, "a file format that cannot be written");
    if (objects > 0) {
        a = check_form(std::move(a));
        if (a.outcome != Outcome::ok) return a;
        a = load_rows(std::move(a), path);
        if (a.outcome != Outcome::ok) return a;
    } else {
        // A file without tables is taken as a fresh store and written below, so it must not be
        // a damaged one whose schema merely reads as empty: that one is moved aside as it is.
        a = check_integrity(std::move(a));
        if (a.outcome != Outcome::ok) return a;
    }

    sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    // A write-ahead log with a synchronous commit: a commit that returned is on disk. Where the
    // log cannot be used (some network file systems) the rollback journal stays, also synchronous.
    // The schema is written every time, so that a file or folder that cannot be written is found
    // now, not at the first save.
    const std::string init =
        "PRAGMA journal_mode=WAL;"
        "PRAGMA synchronous=FULL;"
        "BEGIN IMMEDIATE;"
        "CREATE TABLE IF NOT EXISTS settings(key TEXT PRIMARY KEY NOT NULL, kind INTEGER NOT NULL, "
        "value);"
        "PRAGMA application_id=" +
        std::to_string(k_application_id) +
        ";"
        "PRAGMA user_version=" +
        std::to_string(k_schema_version) +
        ";"
        "COMMIT;";
    if (rc = exec(a.db, init.c_str()); rc != SQLITE_OK) {
        // The reason first: a rollback that succeeds resets the connection's message.
        std::string reason = error_text(a.db, rc);
        if (!sqlite3_get_autocommit(a.db)) exec(a.db, "ROLLBACK");
        auto values = std::move(a.values);
        a = fail(std::move(a), is_damage(rc) ? Outcome::unreadable : Outcome::unavailable,
                 std::move(reason));
        a.values = std::move(values);  // what was read stays usable in memory
    }
    return a;
}

// "file:" address of a path, for URI parameters: every byte but the unreserved ones escaped.
std::string file_uri(const fs::path& path) {
    static const char* hex = "0123456789ABCDEF";
    std::string out = "file:";
    for (unsigned char c : path.string()) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// Reads a store that cannot be opened for writing (a full disk, a read-only file or medium).
// SQLite's write-ahead log needs a shared-memory file, which a full disk may not give; then the
// main file alone is read, which holds everything a game that closed normally saved.
Attempt attempt_read_only(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return fail(Attempt{}, Outcome::unavailable, "no file");
    Attempt last;
    for (bool immutable : {false, true}) {
        Attempt a;
        const std::string name = immutable ? file_uri(path) + "?immutable=1" : path.string();
        int flags = SQLITE_OPEN_READONLY | SQLITE_OPEN_EXRESCODE | (immutable ? SQLITE_OPEN_URI : 0);
        int rc = sqlite3_open_v2(name.c_str(), &a.db, flags, nullptr);
        if (rc == SQLITE_OK) {
            sqlite3_extended_result_codes(a.db, 1);
            sqlite3_busy_timeout(a.db, k_busy_timeout_ms);
            sqlite3_db_config(a.db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
            a = check_form(std::move(a));
            if (a.outcome == Outcome::ok) a = load_rows(std::move(a), path);
            if (a.outcome == Outcome::ok) {
                sqlite3_close_v2(a.db);
                a.db = nullptr;
                return a;
            }
        } else {
            a = fail_rc(std::move(a), rc);
        }
        last = std::move(a);
    }
    return last;
}

// "<file>.unreadable-<n>" with the first n that names nothing; empty when none is free.
fs::path aside_name(const fs::path& path) {
    for (int n = 1; n <= 1000; ++n) {
        fs::path candidate = path;
        candidate += ".unreadable-" + std::to_string(n);
        std::error_code ec;
        if (!fs::exists(candidate, ec) && !ec) return candidate;
    }
    return {};
}

// Moves the file and its journals aside together: a log left beside a fresh file would be
// replayed into it. The shared-memory index is rebuilt from the log, so it is removed.
bool move_aside(const fs::path& path, const fs::path& aside, std::string& error) {
    if (aside.empty()) {
        error = "no free name beside it";
        return false;
    }
    std::error_code ec;
    fs::rename(path, aside, ec);
    if (ec) {
        error = aside.string() + ": " + ec.message();
        return false;
    }
    for (const char* suffix : {"-wal", "-journal"}) {
        fs::path from = path, to = aside;
        from += suffix;
        to += suffix;
        if (fs::exists(from, ec)) fs::rename(from, to, ec);
    }
    fs::path shm = path;
    shm += "-shm";
    fs::remove(shm, ec);
    return true;
}
}  // namespace

struct Settings_store::Impl {
    std::map<std::string, Stored_value, std::less<>> values;
    // Keys set or deleted since the last successful save (a key not in `values` is a deletion).
    std::set<std::string, std::less<>> dirty;
    // delete_all() since the last successful save: the table is emptied first.
    bool clear_pending = false;

    fs::path path;
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    // open() failed: the values live in memory only and saves report false.
    bool fallback = false;
    bool fallback_reported = false;

    ~Impl() { close(); }

    void close() {
        sqlite3_finalize(upsert);
        sqlite3_finalize(remove);
        upsert = remove = nullptr;
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    void mark(std::string_view key) {
        if (dirty.find(key) == dirty.end()) dirty.emplace(key);
    }

    // Closes the store and empties it for the file `given`, made absolute so that SQLite never
    // reads the name as a "file:" address.
    void reset(const fs::path& given) {
        close();
        values.clear();
        dirty.clear();
        clear_pending = false;
        fallback = false;
        fallback_reported = false;
        std::error_code ec;
        path = given.empty() ? given : fs::absolute(given, ec);
        if (ec) path = given;
    }

    template <class T>
    const T* find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : std::get_if<T>(&it->second);
    }

    // Writes one key's change with the prepared statements; the key and value are bound.
    int write(const std::string& key) {
        auto it = values.find(key);
        sqlite3_stmt* s = it == values.end() ? remove : upsert;
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        sqlite3_bind_text64(s, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
        if (it != values.end()) {
            const Stored_value& v = it->second;
            sqlite3_bind_int(s, 2, static_cast<int>(v.index()));
            if (auto* i = std::get_if<std::int32_t>(&v)) {
                sqlite3_bind_int(s, 3, *i);
            } else if (auto* f = std::get_if<float>(&v)) {
                if (std::isnan(*f))
                    sqlite3_bind_null(s, 3);
                else
                    sqlite3_bind_double(s, 3, *f);
            } else {
                const std::string& t = std::get<std::string>(v);
                sqlite3_bind_text64(s, 3, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8);
            }
        }
        int rc = sqlite3_step(s);
        sqlite3_reset(s);
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
    }

    int write_changes() {
        int rc = exec(db, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) return rc;
        if (clear_pending && (rc = exec(db, "DELETE FROM settings")) != SQLITE_OK) return rc;
        for (const std::string& key : dirty)
            if ((rc = write(key)) != SQLITE_OK) return rc;
        return exec(db, "COMMIT");
    }
};

Settings_store::Settings_store() : impl_(std::make_unique<Impl>()) {}

Settings_store::~Settings_store() {
    if (g_current == this) g_current = nullptr;
}

bool Settings_store::open_read_only(const fs::path& given) {
    Impl& m = *impl_;
    m.reset(given);
    m.fallback = true;
    m.fallback_reported = true;  // the caller has said that nothing will be saved
    std::error_code ec;
    if (!fs::exists(m.path, ec)) return false;
    Attempt r = attempt_read_only(m.path);
    if (r.outcome != Outcome::ok) {
        log_warning("the settings store " + m.path.string() + " cannot be read (" + r.reason +
                    "); it is left as it is and settings start from their defaults");
        return false;
    }
    m.values = std::move(r.values);
    return true;
}

bool Settings_store::open(const fs::path& given) {
    Impl& m = *impl_;
    m.reset(given);
    const std::string shown = m.path.string();

    auto to_memory = [&](const std::string& why) {
        log_warning("cannot use the settings store " + shown + " (" + why +
                    "); settings are kept in memory for this session and will not be saved");
        m.fallback = true;
        return false;
    };
    if (m.path.empty()) return to_memory("no file name given");

    Attempt a = attempt_open(m.path);
    if (a.outcome == Outcome::unreadable) {
        fs::path aside = aside_name(m.path);
        std::string move_error;
        if (!move_aside(m.path, aside, move_error))
            return to_memory("it is not readable: " + a.reason +
                             ", and it could not be moved aside (" + move_error + ")");
        log_warning("settings store " + shown + " is not readable (" + a.reason +
                    "); moved it to " + aside.string() + " and started a fresh store");
        a = attempt_open(m.path);
    }
    if (a.outcome == Outcome::unavailable) {
        // Saved progress is played with even when nothing new can be kept.
        Attempt r = attempt_read_only(m.path);
        if (r.outcome == Outcome::ok) {
            log_warning("the settings store " + shown + " cannot be written (" + a.reason +
                        "); playing with the progress saved in it, but nothing of this session "
                        "will be saved");
            m.values = std::move(r.values);
            m.fallback = true;
            m.fallback_reported = true;  // the warning above said it
            return false;
        }
    }
    if (a.outcome != Outcome::ok) {
        m.values = std::move(a.values);
        return to_memory(a.reason);
    }

    m.db = a.db;
    m.values = std::move(a.values);
    sqlite3_prepare_v2(
        m.db,
        "INSERT INTO settings(key, kind, value) VALUES(?1, ?2, ?3) "
        "ON CONFLICT(key) DO UPDATE SET kind = excluded.kind, value = excluded.value",
        -1, &m.upsert, nullptr);
    sqlite3_prepare_v2(m.db, "DELETE FROM settings WHERE key = ?1", -1, &m.remove, nullptr);
    if (!m.upsert || !m.remove) {
        std::string why = error_text(m.db, SQLITE_ERROR);
        m.close();
        return to_memory(why);
    }
    return true;
}

bool Settings_store::in_memory() const {
    return impl_->db == nullptr;
}

bool Settings_store::saves_nothing() const {
    return impl_->fallback;
}

const fs::path& Settings_store::path() const {
    return impl_->path;
}

void Settings_store::set_int(std::string_view key, std::int32_t value) {
    impl_->values.insert_or_assign(std::string(key), value);
    impl_->mark(key);
}

void Settings_store::set_float(std::string_view key, float value) {
    impl_->values.insert_or_assign(std::string(key), value);
    impl_->mark(key);
}

void Settings_store::set_string(std::string_view key, std::string_view value) {
    impl_->values.insert_or_assign(std::string(key), std::string(value));
    impl_->mark(key);
}

std::int32_t Settings_store::get_int(std::string_view key, std::int32_t fallback) const {
    const auto* v = impl_->find<std::int32_t>(key);
    return v ? *v : fallback;
}

float Settings_store::get_float(std::string_view key, float fallback) const {
    const auto* v = impl_->find<float>(key);
    return v ? *v : fallback;
}

std::string Settings_store::get_string(std::string_view key, std::string_view fallback) const {
    const auto* v = impl_->find<std::string>(key);
    return v ? *v : std::string(fallback);
}

bool Settings_store::has_key(std::string_view key) const {
    return impl_->values.find(key) != impl_->values.end();
}

Settings_store::Kind Settings_store::kind_of(std::string_view key) const {
    auto it = impl_->values.find(key);
    if (it == impl_->values.end()) return Kind::none;
    switch (it->second.index()) {
        case kind_int: return Kind::integer;
        case kind_float: return Kind::real;
        default: return Kind::text;
    }
}

std::vector<std::string> Settings_store::keys() const {
    std::vector<std::string> out;
    out.reserve(impl_->values.size());
    for (const auto& [key, value] : impl_->values) out.push_back(key);
    return out;
}

void Settings_store::delete_key(std::string_view key) {
    auto it = impl_->values.find(key);
    if (it != impl_->values.end()) impl_->values.erase(it);
    // Marked even when unknown here: the file may hold a row that was skipped as unreadable.
    impl_->mark(key);
}

void Settings_store::delete_all() {
    impl_->values.clear();
    impl_->dirty.clear();
    impl_->clear_pending = true;
}

std::size_t Settings_store::size() const {
    return impl_->values.size();
}

bool Settings_store::has_unsaved_changes() const {
    return impl_->clear_pending || !impl_->dirty.empty();
}

bool Settings_store::save() {
    Impl& m = *impl_;
    if (!m.db) {
        if (!m.fallback) {
            m.dirty.clear();
            m.clear_pending = false;
            return true;
        }
        if (!m.fallback_reported)
            log_error("settings not saved: the store " + m.path.string() +
                      " could not be opened, so changes last only until the game ends");
        m.fallback_reported = true;
        return false;
    }
    if (!has_unsaved_changes()) return true;

    int rc = m.write_changes();
    if (rc != SQLITE_OK) {
        std::string why = error_text(m.db, rc);
        if (!sqlite3_get_autocommit(m.db)) exec(m.db, "ROLLBACK");
        log_error("settings not saved to " + m.path.string() + " (" + why +
                  "); the changes are kept and written again at the next save");
        return false;
    }
    m.dirty.clear();
    m.clear_pending = false;
    return true;
}

Settings_store& settings() {
    assert(g_current && "no settings store on this thread");
    if (!g_current) {
        // Builds without asserts keep running on a store of this thread that saves nothing.
        static thread_local Settings_store spare;
        static thread_local bool reported = false;
        if (!reported) log_error("no settings store on this thread; settings are not kept");
        reported = true;
        return spare;
    }
    return *g_current;
}

Settings_store* settings_or_null() {
    return g_current;
}

Settings_store* set_current_settings(Settings_store* store) {
    Settings_store* previous = g_current;
    g_current = store;
    return previous;
}

}  // namespace platform
