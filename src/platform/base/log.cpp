/*
 * Turns each message into one prefixed line and hands it to the outputs in turn. A single mutex
 * guards the file handle, the stderr switch, the capture list and the lines inside each capture,
 * so lines from different threads never interleave. Captures register their own address when
 * constructed and remove it when destroyed.
 */
#include "platform/base/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>
#include <utility>

namespace platform {
namespace {
// Not recursive: code holding it must not call log() or anything else here that locks.
std::mutex g_mutex;
std::FILE* g_file = nullptr;
bool g_to_stderr = true;
std::vector<Log_capture*> g_captures;

const char* prefix(Log_level level) {
    switch (level) {
        case Log_level::info: return "";
        case Log_level::warning: return "warning: ";
        case Log_level::error: return "error: ";
    }
    return "";
}
}  // namespace

void log(Log_level level, std::string_view message) {
    std::string line = std::string(prefix(level)) + std::string(message);
    std::lock_guard lock(g_mutex);
    if (g_to_stderr) std::fprintf(stderr, "%s\n", line.c_str());
    if (g_file) {
        std::fprintf(g_file, "%s\n", line.c_str());
        // Flushed per line so that a later crash does not lose it.
        std::fflush(g_file);
    }
    for (Log_capture* c : g_captures) c->lines_.push_back(line);
}

bool open_log_file(const std::string& path) {
    std::lock_guard lock(g_mutex);
    // The old file is closed first, so a failed open leaves no log file.
    if (g_file) std::fclose(g_file);
    g_file = std::fopen(path.c_str(), "a");
    return g_file != nullptr;
}

void close_log_file() {
    std::lock_guard lock(g_mutex);
    if (g_file) std::fclose(g_file);
    g_file = nullptr;
}

bool set_log_to_stderr(bool on) {
    std::lock_guard lock(g_mutex);
    return std::exchange(g_to_stderr, on);
}

Log_capture::Log_capture() {
    std::lock_guard lock(g_mutex);
    g_captures.push_back(this);
}

Log_capture::~Log_capture() {
    std::lock_guard lock(g_mutex);
    g_captures.erase(std::remove(g_captures.begin(), g_captures.end(), this), g_captures.end());
}

std::vector<std::string> Log_capture::lines() const {
    std::lock_guard lock(g_mutex);
    return lines_;
}

bool Log_capture::contains(std::string_view text) const { return count(text) > 0; }

// Counts lines, not occurrences: "a" in "banana" adds 1. An empty text matches every line.
size_t Log_capture::count(std::string_view text) const {
    std::lock_guard lock(g_mutex);
    return static_cast<size_t>(std::count_if(lines_.begin(), lines_.end(), [&](const std::string& l) {
        return l.find(text) != std::string::npos;
    }));
}

void Log_capture::clear() {
    std::lock_guard lock(g_mutex);
    lines_.clear();
}

}  // namespace platform
