/*
 * Exercises the settings store on real SQLite files in temporary folders: what a save writes, how
 * values come back, and what happens when the file is damaged, cannot be written or loses its
 * writer to a kill. Most tests close one store and open another on the same path, so that the
 * values checked come from disk and not from memory. A separate raw connection prepares or
 * inspects files without going through the store. Limits on file size, changes of user and kills
 * are confined to forked children, which report by exit code or through a pipe.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>
#include <variant>

#include "platform/base/log.h"
#include "platform/store/settings_store.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;
namespace fs = std::filesystem;

namespace {

using test_support::read_file;
using test_support::write_file;

// Runs SQL on the file with a connection of the test's own; false on any error.
bool raw_exec(const fs::path& p, const std::string& sql) {
    // SQLite usually hands out a connection even when opening fails, so the close below runs on
    // both outcomes; closing a null one does nothing.
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(p.c_str(), &db) == SQLITE_OK &&
              sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

// Returns the first column of the first row, or -1 when opening, preparing or stepping fails, a
// value no count(*) can give.
long long raw_count(const fs::path& p, const std::string& sql) {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    long long n = -1;
    if (sqlite3_open(p.c_str(), &db) == SQLITE_OK &&
        sqlite3_prepare_v2(db, sql.c_str(), -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    // The statement has to go before the connection: sqlite3_close refuses to close while one is
    // still unfinalized. Finalizing null does nothing, which covers a failed prepare.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return n;
}

// Silences stderr for a scope, also when an ASSERT leaves the test early. The destructor switches
// the output on whatever it was before, so an inner one ends the silence of an outer one.
struct Quiet_log {
    Quiet_log() { set_log_to_stderr(false); }
    ~Quiet_log() { set_log_to_stderr(true); }
};

using Stored = std::variant<std::int32_t, float, std::string>;

// The kind held by the variant picks the setter, so a case such as 1.0f is stored as a float and
// not as an integer.
void put(Settings_store& s, const std::string& key, const Stored& v) {
    if (auto* i = std::get_if<std::int32_t>(&v))
        s.set_int(key, *i);
    else if (auto* f = std::get_if<float>(&v))
        s.set_float(key, *f);
    else
        s.set_string(key, std::get<std::string>(v));
}

// The fallbacks 12345, 7.5f and "default" are values no case stores, so getting one back proves
// that the getter found nothing of its kind. A failed ASSERT here leaves only this helper, and the
// calling loop goes on to the next key.
void expect_holds(const Settings_store& s, const std::string& key, const Stored& v) {
    SCOPED_TRACE("key '" + key + "'");
    ASSERT_TRUE(s.has_key(key));
    if (auto* i = std::get_if<std::int32_t>(&v)) {
        EXPECT_EQ(s.get_int(key, 12345), *i);
        EXPECT_EQ(s.get_float(key, 7.5f), 7.5f) << "another kind reads its default";
    } else if (auto* f = std::get_if<float>(&v)) {
        float got = s.get_float(key, 7.5f);
        // NaN is unequal even to itself, so it gets its own check. The rest are compared by their
        // bytes, because -0.0f == 0.0f would hide a lost sign.
        if (std::isnan(*f))
            EXPECT_TRUE(std::isnan(got));
        else
            EXPECT_EQ(std::memcmp(&got, f, sizeof got), 0) << got << " vs " << *f;
        EXPECT_EQ(s.get_int(key, 12345), 12345);
    } else {
        EXPECT_EQ(s.get_string(key, "default"), std::get<std::string>(v));
        EXPECT_EQ(s.get_int(key, 12345), 12345);
    }
}

TEST(Settings_store, EveryValueKindRoundTripsThroughReopen) {
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    // The ends of each kind's range and the values that a detour through text or another type
    // would bend. The text with a nul needs its length of 3 spelled out, since building it from a
    // plain literal would stop after "a".
    const std::vector<std::pair<std::string, Stored>> cases = {
        {"zero", std::int32_t{0}},
        {"negative", std::int32_t{-1}},
        {"int max", std::numeric_limits<std::int32_t>::max()},
        {"int min", std::numeric_limits<std::int32_t>::min()},
        {"tenth", 0.1f},
        {"negative zero", -0.0f},
        {"smallest subnormal", std::numeric_limits<float>::denorm_min()},
        {"float max", std::numeric_limits<float>::max()},
        {"infinity", -std::numeric_limits<float>::infinity()},
        {"nan", std::numeric_limits<float>::quiet_NaN()},
        {"whole float", 1.0f},
        {"empty text", std::string()},
        {"unicode", std::string("Привет, 日本語")},
        {"embedded nul", std::string("a\0b", 3)},
        {"long text", std::string(200000, 'x')},
    };
    {
        Settings_store s;
        ASSERT_TRUE(s.open(path));
        EXPECT_FALSE(s.in_memory());
        for (auto& [k, v] : cases) put(s, k, v);
        // Two kinds under one key must leave one entry, which is why the reopened store holds
        // cases.size() + 1 values and not two more.
        s.set_float("kind changes", 2.0f);
        s.set_int("kind changes", 3);  // the later kind wins
        ASSERT_TRUE(s.save());
        EXPECT_FALSE(s.has_unsaved_changes());
    }
    Settings_store again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.size(), cases.size() + 1);
    for (auto& [k, v] : cases) expect_holds(again, k, v);
    expect_holds(again, "kind changes", std::int32_t{3});
}

TEST(Settings_store, KeysAndTextsWithSqlAreStoredVerbatim) {
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    // Quotes and statements, parameter markers, LIKE and GLOB wildcards, the empty key and a key
    // with a nul inside (3 + 1 + 6 = 10 characters). Each must act as plain data, both as a key
    // and as part of the value.
    const std::vector<std::string> keys = {
        "'; DROP TABLE settings; --",
        "Robert'); DELETE FROM settings WHERE ('1'='1",
        "a\"b",
        "?1",
        ":key",
        "%_*",
        "",
        std::string("nul\0inside", 10),
        "Money_value7",
    };
    {
        Settings_store s;
        ASSERT_TRUE(s.open(path));
        for (auto& k : keys) s.set_string(k, k + " ' OR 1=1; --");
        ASSERT_TRUE(s.save());
        // None of these names was stored. "Money_value%" would match "Money_value7" if deletion
        // went by pattern, and the row count below would then be one short.
        for (auto& k : keys) s.delete_key(k == "Money_value7" ? "Money_value%" : k + "x");
        ASSERT_TRUE(s.save()) << "deleting keys that hold none removes nothing";
    }
    // Counted by a raw connection after the store has closed. The query itself needs the settings
    // table, so it would give -1 had the DROP in the first key been run.
    EXPECT_EQ(raw_count(path, "SELECT count(*) FROM settings"),
              static_cast<long long>(keys.size()));
    Settings_store again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.size(), keys.size());
    for (auto& k : keys) expect_holds(again, k, k + " ' OR 1=1; --");
}

TEST(Settings_store, DeletionsReachTheFileAndUnsavedChangesDoNot) {
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    {
        Settings_store s;
        ASSERT_TRUE(s.open(path));
        s.set_int("a", 1);
        s.set_int("b", 2);
        s.set_int("c", 3);
        ASSERT_TRUE(s.save());
        s.delete_key("b");
        EXPECT_FALSE(s.has_key("b"));
        ASSERT_TRUE(s.save());
        // The store goes out of scope with this change pending, and the next block expects it to
        // be gone: closing does not save.
        s.set_int("not saved", 9);
    }
    {
        Settings_store s;
        ASSERT_TRUE(s.open(path));
        EXPECT_TRUE(s.has_key("a"));
        EXPECT_FALSE(s.has_key("b"));
        EXPECT_FALSE(s.has_key("not saved"));
        // The clearing and the new value go out in the same save, so the order matters: a clearing
        // applied last would take "after clear" with it.
        s.delete_all();
        s.set_int("after clear", 4);
        EXPECT_EQ(s.size(), 1u);
        ASSERT_TRUE(s.save());
    }
    Settings_store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.size(), 1u);
    EXPECT_EQ(s.get_int("after clear"), 4);
}

// Counts the commits of connections armed by hook_commits. It is shared by the whole program, so a
// test sets it to zero before measuring.
std::atomic<int> g_commits{0};
// SQLite calls this just before a commit; any result but zero would turn the commit into a
// rollback.
int count_commit(void*) {
    ++g_commits;
    return 0;  // let it commit
}
// Has the form of an SQLite extension's entry point, which SQLite calls for each new connection
// while it is registered. The hook belongs to the connection and keeps counting after the
// registration is cancelled.
int hook_commits(sqlite3* db, char**, const sqlite3_api_routines*) {
    sqlite3_commit_hook(db, count_commit, nullptr);
    return SQLITE_OK;
}

TEST(Settings_store, OneSaveOfAThousandChangesIsOneTransaction) {
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    Settings_store s;
    // Every connection opened while the extension is registered counts its commits.
    auto entry = reinterpret_cast<void (*)()>(&hook_commits);
    sqlite3_auto_extension(entry);
    bool opened = s.open(path);
    // Cancelled before the ASSERT, so that a failed open cannot leave the extension registered for
    // the tests that follow.
    sqlite3_cancel_auto_extension(entry);
    ASSERT_TRUE(opened);
    s.set_int("gone", 1);
    ASSERT_TRUE(s.save());

    // Drops the commits made by opening and by the first save, so that only the big save is
    // counted.
    g_commits = 0;
    for (int i = 0; i < 1000; ++i) s.set_int("key" + std::to_string(i), i);
    s.delete_key("gone");
    ASSERT_TRUE(s.save());
    EXPECT_EQ(g_commits.load(), 1);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(g_commits.load(), 1) << "a save without changes writes nothing";

    // Clearing a thousand rows and adding one is again a single commit, which brings the count
    // from 1 to 2. A clearing with a commit of its own would make it 3.
    s.delete_all();
    s.set_int("only", 1);
    ASSERT_TRUE(s.save());
    EXPECT_EQ(g_commits.load(), 2);
    EXPECT_EQ(raw_count(path, "SELECT count(*) FROM settings"), 1);
}

// Writes a store file of a few hundred rows and returns its path.
fs::path make_store(const Temp_dir& dir) {
    // The 300 texts of 100 characters come to at least 30,000 bytes, enough for the cases that cut
    // the file in half or overwrite 4096 bytes from its middle. The store closes on return, so the
    // caller may change the file freely.
    fs::path path = dir / "settings.sqlite";
    Settings_store s;
    s.open(path);
    for (int i = 0; i < 300; ++i)
        s.set_string("key" + std::to_string(i), std::string(100, 'a' + i % 26));
    s.save();
    return path;
}

TEST(Settings_store, AFileThatIsNotAReadableStoreIsMovedAsideAndAFreshOneUsed) {
    Quiet_log quiet;
    // spoil receives the path of a closed, valid store and damages or replaces it. with_log marks
    // a case that also leaves a write-ahead log, which has to move along with the file.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        bool with_log = false;
    };
    const std::vector<Case> cases = {
        {"garbage bytes", [](const fs::path& p) { write_file(p, std::string(5000, '\x5a')); }},
        {"short text file", [](const fs::path& p) { write_file(p, "hello"); }},
        {"truncated store", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2); }},
        {"page damaged in the middle",
         [](const fs::path& p) {
             // The start of the file stays intact, so the damage lies beyond the header. With more
             // than 30,000 bytes, the 4096 from the middle on stay inside the file.
             std::string bytes = read_file(p);
             for (size_t i = bytes.size() / 2; i < bytes.size() / 2 + 4096; ++i) bytes[i] = '\xff';
             write_file(p, bytes);
         }},
        {"foreign database",
         [](const fs::path& p) {
             // The old file must go first, or the scores table would merely be added to a store
             // that is still valid.
             fs::remove(p);
             raw_exec(p,
                      "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores "
                      "VALUES('x', 1);");
         }},
        {"settings table of another form",
         [](const fs::path& p) {
             // The table keeps its expected name but not its columns, so looking for the name
             // alone would accept it.
             raw_exec(p, "DROP TABLE settings; CREATE TABLE settings(name TEXT, data BLOB);");
         }},
        {"newer schema version", [](const fs::path& p) { raw_exec(p, "PRAGMA user_version=2;"); }},
        {"garbage beside a write-ahead log of another store",
         [](const fs::path& p) {
             // A log left by a kill, which must not be replayed into the fresh store.
             const fs::path wal = p.string() + "-wal";
             sqlite3* db = nullptr;
             sqlite3_open(p.c_str(), &db);
             // With automatic checkpoints off, the changed rows stay in the log and are not
             // carried into the database file.
             sqlite3_exec(db, "PRAGMA wal_autocheckpoint=0; UPDATE settings SET value = 'changed';",
                          nullptr, nullptr, nullptr);
             // Closing the last connection normally carries the log into the database and deletes
             // it. The log is therefore copied under another name first and put back once the
             // garbage is in place.
             fs::copy_file(wal, p.string() + ".log");
             sqlite3_close(db);
             write_file(p, std::string(5000, '\x5a'));
             fs::rename(p.string() + ".log", wal);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each case means the file moved aside always gets the number 1.
        Temp_dir dir;
        const fs::path path = make_store(dir);
        c.spoil(path);
        // Taken before the open, which moves the file away and puts a new one under the same path.
        const std::string spoiled = read_file(path);
        const fs::path aside = fs::path(path.string() + ".unreadable-1");

        // Capturing starts only after the store has been made and spoiled, so the single line
        // expected below comes from the open.
        Log_capture log;
        Settings_store s;
        ASSERT_TRUE(s.open(path));
        EXPECT_EQ(s.size(), 0u) << "a fresh store";
        ASSERT_EQ(log.lines().size(), 1u);
        const std::string line = log.lines()[0];
        EXPECT_NE(line.find("warning"), std::string::npos) << line;
        EXPECT_EQ(line.find('\n'), std::string::npos) << line;
        // The name of the file moved aside begins with the same path, so the space after it is
        // what proves that the original path is named too.
        EXPECT_NE(line.find(path.string() + " "), std::string::npos) << line;
        EXPECT_NE(line.find(aside.string()), std::string::npos) << line;
        ASSERT_TRUE(fs::exists(aside));
        // Compared inside EXPECT_TRUE, so a mismatch does not print two binary files into the test
        // output.
        EXPECT_TRUE(read_file(aside) == spoiled) << "the old file is kept as it was";
        if (c.with_log) {
            EXPECT_TRUE(fs::exists(aside.string() + "-wal")) << "its log goes with it";
        }

        s.set_int("fresh", 1);
        ASSERT_TRUE(s.save());
        // Opened while the first store is still open on the file. It must find the value and log
        // nothing, so the replacement is a lasting store and not one in memory.
        Settings_store again;
        log.clear();
        ASSERT_TRUE(again.open(path));
        EXPECT_EQ(again.get_int("fresh"), 1);
        EXPECT_TRUE(log.lines().empty());
    }
}

TEST(Settings_store, ASecondUnreadableFileDoesNotReplaceTheFirstOneMovedAside) {
    Quiet_log quiet;
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    // The store closes at the end of each round, and the second round puts a new broken file where
    // the first round's fresh store was.
    for (const char* bytes : {"first broken file", "second broken file"}) {
        write_file(path, bytes);
        Settings_store s;
        ASSERT_TRUE(s.open(path));
    }
    EXPECT_EQ(read_file(path.string() + ".unreadable-1"), "first broken file");
    EXPECT_EQ(read_file(path.string() + ".unreadable-2"), "second broken file");
}

TEST(Settings_store, AFolderThatCannotBeWrittenLeavesTheStoreInMemoryWithOneWarning) {
    Quiet_log quiet;
    Temp_dir dir;
    // A regular file where the folder should be: no user, not even root, can make the store there.
    write_file(dir / "not_a_folder", "x");
    const fs::path path = dir / "not_a_folder" / "settings.sqlite";
    Log_capture log;
    Settings_store s;
    EXPECT_FALSE(s.open(path));
    EXPECT_TRUE(s.in_memory());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("warning"), std::string::npos);
    EXPECT_NE(log.lines()[0].find(path.string()), std::string::npos) << log.lines()[0];
    // What stands in the way is a file that is no store at all, and it must not be renamed to make
    // room.
    EXPECT_FALSE(fs::exists(dir / "not_a_folder.unreadable-1"));

    s.set_int("volume", 3);
    EXPECT_EQ(s.get_int("volume"), 3);
    // Drops the warning from the open, so that the one line expected after two failed saves comes
    // from the saves.
    log.clear();
    EXPECT_FALSE(s.save());
    EXPECT_FALSE(s.save());
    EXPECT_EQ(log.lines().size(), 1u) << "the failed saves are reported once";
    EXPECT_EQ(s.get_int("volume"), 3);
}

// A store that was never given a file reports its saves as done and logs nothing, unlike one whose
// open failed, where each save returns false.
TEST(Settings_store, AStoreMadeInMemorySavesWithoutAFile) {
    Log_capture log;
    Settings_store s;
    EXPECT_TRUE(s.in_memory());
    s.set_float("f", 0.5f);
    EXPECT_TRUE(s.save());
    EXPECT_FALSE(s.has_unsaved_changes());
    EXPECT_EQ(s.get_float("f"), 0.5f);
    EXPECT_TRUE(log.lines().empty());
}

// Waits for the child and returns its exit code, or -signal when a signal ended it.
int wait_child(pid_t pid) {
    // A signal may interrupt waitpid before the child ends; only that error is retried. The
    // negative result keeps a death by signal apart from the exit codes, which are zero or more.
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

TEST(Settings_store, AFailedSaveKeepsTheChangesAndALaterSaveWritesThem) {
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    // 1 MiB, sixteen times the limit of 64 KiB set below, so the save cannot fit.
    const std::string big(1 << 20, 'b');
    // The file-size limit is set in a child, so that the test program keeps its own.
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // The child checks with exit codes because a failed ASSERT would only return and let the
        // child run on as a second copy of the test program. _exit also skips the exit handlers
        // inherited from the parent. Each step has its own code, so the number seen by the parent
        // tells which one failed.
        set_log_to_stderr(false);
        signal(SIGXFSZ, SIG_IGN);  // a write past the limit fails with EFBIG instead
        Settings_store s;
        if (!s.open(path)) _exit(10);
        s.set_int("kept", 5);
        if (!s.save()) _exit(11);
        rlimit old{};
        getrlimit(RLIMIT_FSIZE, &old);
        // Only the soft limit is lowered. The hard one stays as it was, which lets the process
        // raise the soft limit again later without special rights.
        rlimit low = old;
        low.rlim_cur = 64 * 1024;
        if (setrlimit(RLIMIT_FSIZE, &low) != 0) _exit(12);
        s.set_string("big", big);
        // A deletion rides along with the value that is too big: after the failure both must still
        // be pending, and the later save has to bring both to the file.
        s.delete_key("kept");
        Log_capture log;
        if (s.save()) _exit(13);
        if (log.lines().size() != 1 || log.lines()[0].find(path.string()) == std::string::npos)
            _exit(14);
        // After the failed save the store must still answer with the new state, not fall back to
        // what the file holds.
        if (s.get_string("big") != big || s.has_key("kept") || !s.has_unsaved_changes()) _exit(15);
        setrlimit(RLIMIT_FSIZE, &old);
        if (!s.save()) _exit(16);
        _exit(0);
    }
    // Waiting for the child comes first, so the store opened below sees the file after its last
    // save.
    ASSERT_EQ(wait_child(pid), 0);
    Settings_store s;
    ASSERT_TRUE(s.open(path));
    EXPECT_EQ(s.get_string("big"), big);
    EXPECT_FALSE(s.has_key("kept"));
}

TEST(Settings_store, AStoreThatCannotBeWrittenAtOpenIsReadWithOneWarning) {
    struct Case {
        const char* what;
        const char* reason;  // SQLite's, in the warning
        bool read_only_file;
    };
    const Case cases[] = {
        // No file may grow by a byte.
        {"a disk that is already full", "(disk I/O error)", false},
        // Opened, read, then refused at the first write, whose reason a rollback used to replace
        // with "not an error".
        {"a read-only file", "(attempt to write a readonly database)", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Temp_dir dir;
        const fs::path path = dir / "settings.sqlite";
        {
            Settings_store s;
            ASSERT_TRUE(s.open(path));
            s.set_int("Money_value1", 354);
            s.set_string("Jump", "Space");
            ASSERT_TRUE(s.save());
        }
        // The bytes after the setup store has closed; the comparison at the end shows that neither
        // the open nor the refused save touched them.
        const std::string before = read_file(path);
        if (c.read_only_file) {
            fs::permissions(path, fs::perms::owner_read | fs::perms::group_read |
                                      fs::perms::others_read);
            fs::permissions(dir.path(), fs::perms::all);  // the folder stays writable
        }
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        // The limit or the change of user applies to this child alone and ends with it. The group
        // is given up before the user, since a process without the superuser's rights could no
        // longer change its group.
        if (pid == 0) {
            set_log_to_stderr(false);
            signal(SIGXFSZ, SIG_IGN);
            rlimit none{0, 0};
            if (!c.read_only_file && setrlimit(RLIMIT_FSIZE, &none) != 0) _exit(12);
            // The superuser writes any file: the child gives that up.
            if (c.read_only_file && geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
                _exit(16);
            Log_capture log;
            Settings_store s;
            // open returns false here although the values can be read: its result tells whether
            // saving will work, not whether anything was loaded.
            if (s.open(path)) _exit(10);
            if (s.get_int("Money_value1") != 354 || s.get_string("Jump") != "Space") _exit(11);
            if (log.lines().size() != 1) _exit(13);
            const std::string line = log.lines()[0];
            if (line != "warning: the settings store " + path.string() + " cannot be written " +
                            c.reason +
                            "; playing with the progress saved in it, but nothing of this "
                            "session will be saved")
                _exit(14);
            s.set_int("Money_value1", 400);
            // The open has already warned, so the refused save must add no second line.
            if (s.save() || log.lines().size() != 1) _exit(15);
            _exit(0);
        }
        EXPECT_EQ(wait_child(pid), 0);
        EXPECT_EQ(read_file(path), before) << "the saved progress is left as it was";
    }
}

TEST(Settings_store, ASaveThatReturnedSurvivesAKillDuringLaterSaves) {
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    // The counter the file held after the previous round. The next child counts on from it, so its
    // reports must all be higher.
    int expected_floor = 0;
    for (int round = 0; round < 30; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(fds[0]);
            set_log_to_stderr(false);
            Settings_store s;
            if (!s.open(path)) _exit(10);
            // Counts on from what the file holds, saving and reporting each value, until killed.
            for (std::int32_t v = s.get_int("counter") + 1;; ++v) {
                s.set_int("counter", v);
                // Written in the same save as the counter, so a save that reached the file only in
                // part would show as a note that does not match the number.
                s.set_string("note", "value " + std::to_string(v));
                if (!s.save()) _exit(11);
                // Sent only once save has returned, so each number in the pipe stands for a
                // finished save.
                if (write(fds[1], &v, sizeof v) != sizeof v) _exit(12);
            }
        }
        // The parent must drop its own write end, or the reads below would never meet the end of
        // the pipe and would wait forever after the child is dead.
        close(fds[1]);
        // Kill after one to three reported saves, while the child is in the middle of the next.
        std::int32_t last = 0;
        // Round 0 reads one report, round 1 two, round 2 three, and then it starts over, which
        // shifts the moment of the kill.
        for (int i = 0; i <= round % 3; ++i)
            ASSERT_EQ(::read(fds[0], &last, sizeof last), (ssize_t)sizeof last);
        kill(pid, SIGKILL);
        // Ending by SIGKILL also shows that the child was still running and had not left through
        // one of its error codes.
        ASSERT_EQ(wait_child(pid), -SIGKILL);
        // Reports sent between the last read and the kill are still in the pipe. If 5 was read and
        // 6 and 7 are waiting, last becomes 7, the value the file must at least hold.
        std::int32_t more = 0;
        while (::read(fds[0], &more, sizeof more) == (ssize_t)sizeof more) last = more;
        close(fds[0]);
        ASSERT_GT(last, expected_floor);

        Log_capture log;
        Settings_store s;
        ASSERT_TRUE(s.open(path));
        EXPECT_TRUE(log.lines().empty()) << "the file is whole after the kill";
        std::int32_t held = s.get_int("counter");
        EXPECT_GE(held, last) << "every reported save is on disk";
        // The kill can fall between a commit and its report: with 7 reported, 8 may already be in
        // the file, but 9 cannot have been started.
        EXPECT_LE(held, last + 1) << "at most the save that was running when killed";
        EXPECT_EQ(s.get_string("note"), "value " + std::to_string(held))
            << "one save is all or nothing";
        expected_floor = held;
    }
}

TEST(Settings_store, TheCurrentStoreIsPerThreadAndEndsWithTheStore) {
    EXPECT_EQ(settings_or_null(), nullptr);
    Settings_store outer;
    {
        Settings_store inner;
        EXPECT_EQ(set_current_settings(&outer), nullptr);
        EXPECT_EQ(set_current_settings(&inner), &outer);
        EXPECT_EQ(&settings(), &inner);
        // Starts as a pointer that is not null, so finding null afterwards proves that the thread
        // ran and saw no store of its own.
        Settings_store* seen_elsewhere = &inner;
        std::thread([&] { seen_elsewhere = settings_or_null(); }).join();
        EXPECT_EQ(seen_elsewhere, nullptr);
    }
    // The end of inner leaves no current store; outer, which was current before it, does not come
    // back.
    EXPECT_EQ(settings_or_null(), nullptr) << "a destroyed store is no longer current";
    // Runs even if the expectation above failed, so that later tests on this thread do not start
    // with a pointer to a dead store.
    set_current_settings(nullptr);
}

}  // namespace
