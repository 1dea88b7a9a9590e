#pragma once
// The debug log: every line goes to stderr (unless quieted), to the log file when one is open,
// and to every live Log_capture. Safe to call from any thread.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class Log_level { info, warning, error };

void log(Log_level level, std::string_view message);
inline void log_info(std::string_view m) { log(Log_level::info, m); }
inline void log_warning(std::string_view m) { log(Log_level::warning, m); }
inline void log_error(std::string_view m) { log(Log_level::error, m); }

// Appends every later line to `path` (created if missing). Returns false when it cannot be opened.
bool open_log_file(const std::string& path);
void close_log_file();
// Stops lines from reaching stderr (tests and tools that print their own output); returns the
// setting it replaces.
bool set_log_to_stderr(bool on);

// Records the lines logged while it lives, on any thread.
class Log_capture {
public:
    Log_capture();
    ~Log_capture();
    Log_capture(const Log_capture&) = delete;
    Log_capture& operator=(const Log_capture&) = delete;

    std::vector<std::string> lines() const;
    // True when some recorded line contains `text`.
    bool contains(std::string_view text) const;
    size_t count(std::string_view text) const;
    void clear();

private:
    friend void log(Log_level, std::string_view);
    std::vector<std::string> lines_;
};

}  // namespace platform
