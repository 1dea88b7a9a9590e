/*
 * Routes game events to one sink per thread, which writes, records or drops them. A pointer local
 * to the thread names the current sink; set_current_analytics() swaps it and hands back the old
 * one, and analytics() falls back to a dropping sink while it is null.
 */
#include "platform/app/analytics.h"

#include <nlohmann/json.hpp>

#include "platform/base/log.h"

namespace platform {
namespace {
thread_local Analytics* g_current = nullptr;

class Dropping_analytics final : public Analytics {
public:
    void game_started(std::string_view) override {}
    void game_finished(bool, float, std::string_view) override {}
};

std::string to_line(const nlohmann::json& event) {
    // Text that is not valid UTF-8 is written with replacement characters rather than dropped.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}
}  // namespace

Analytics::~Analytics() {
    // Destroying a sink that is no longer current leaves its successor in place.
    if (g_current == this) g_current = nullptr;
}

Json_lines_analytics::Json_lines_analytics(const std::filesystem::path& path) : path_(path) {
    file_ = std::fopen(path.c_str(), "a");
    if (!file_)
        log_warning("cannot open the analytics log " + path.string() + "; events are dropped");
}

Json_lines_analytics::~Json_lines_analytics() {
    if (file_) std::fclose(file_);
}

void Json_lines_analytics::game_started(std::string_view text) {
    write_line(to_line({{"event", "game_started"}, {"text", text}}));
}

void Json_lines_analytics::game_finished(bool completed, float score, std::string_view text) {
    write_line(to_line(
        {{"event", "game_finished"}, {"text", text}, {"completed", completed}, {"score", score}}));
}

void Json_lines_analytics::write_line(const std::string& line) {
    if (!file_) return;
    bool ok = std::fwrite(line.data(), 1, line.size(), file_) == line.size() &&
              std::fputc('\n', file_) != EOF;
    // The flush stands first in the expression so that it still runs after a failed write; the
    // other way round, `ok &&` would skip it.
    ok = std::fflush(file_) == 0 && ok;
    // Only the first failure is logged; later events are still tried, and write_failed_ stays true
    // from then on.
    if (!ok && !write_failed_)
        log_warning("cannot write to the analytics log " + path_.string() + "; events may be lost");
    write_failed_ = write_failed_ || !ok;
}

void Recording_analytics::game_started(std::string_view text) {
    events_.push_back({Event::Kind::game_started, std::string(text)});
}

void Recording_analytics::game_finished(bool completed, float score, std::string_view text) {
    events_.push_back({Event::Kind::game_finished, std::string(text), completed, score});
}

Analytics& analytics() {
    static thread_local Dropping_analytics dropping;
    return g_current ? *g_current : dropping;
}

Analytics* analytics_or_null() {
    return g_current;
}

Analytics* set_current_analytics(Analytics* sink) {
    Analytics* previous = g_current;
    g_current = sink;
    return previous;
}

}  // namespace platform
