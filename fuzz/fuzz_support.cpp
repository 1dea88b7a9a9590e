/*
 * Gives a fuzz program one temporary folder, small file helpers, a check that aborts, and a scope
 * that swaps the platform's current store and analytics sink. The folder's path is kept in
 * g_scratch, which stays empty until the first scratch_dir call; that call also registers the
 * removal at exit. Later calls return the same path.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/base/log.h"

namespace fuzz {
namespace fs = std::filesystem;

namespace {
fs::path g_scratch;

void remove_scratch() {
    std::error_code ec;
    if (!g_scratch.empty()) fs::remove_all(g_scratch, ec);
}
}  // namespace

const fs::path& scratch_dir() {
    if (!g_scratch.empty()) return g_scratch;
    std::error_code ec;
    fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    std::string pattern = (base / "ragshot-fuzz-XXXXXX").string();
    // mkdtemp writes the real name over the six X's, so it needs a mutable buffer, and pattern
    // holds the folder's path afterwards.
    if (!mkdtemp(pattern.data())) {
        std::perror("fuzz: cannot make a scratch folder");
        std::abort();
    }
    g_scratch = pattern;
    std::atexit(remove_scratch);
    fs::current_path(g_scratch);
    return g_scratch;
}

void empty_dir(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec)) fs::remove_all(entry.path(), ec);
}

void write_file(const fs::path& file, std::string_view bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream false too, so this one check covers it.
    require(static_cast<bool>(out), "the scratch folder cannot be written");
}

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void quiet_log() {
    platform::set_log_to_stderr(false);
}

void require(bool ok, std::string_view what) {
    if (ok) return;
    // A string_view need not end in a null, so the precision bounds the read.
    std::fprintf(stderr, "fuzz: broken promise: %.*s\n", static_cast<int>(what.size()), what.data());
    std::abort();
}

Game_context::Game_context()
    : previous_store_(platform::set_current_settings(&store_)),
      previous_analytics_(platform::set_current_analytics(&analytics_)) {}

// Runs before store_ and analytics_ are destroyed, so the current pointers never outlast them.
Game_context::~Game_context() {
    platform::set_current_settings(previous_store_);
    platform::set_current_analytics(previous_analytics_);
}

}  // namespace fuzz
