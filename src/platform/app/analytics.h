#pragma once
// The publisher's analytics service: a game-started event with a text and a game-finished event
// with a completed flag, a score and a text. Game code sends through analytics(), which is the
// sink of this thread or, when none is set, a sink that drops every event (analytics never stop
// the game).

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Analytics {
public:
    virtual ~Analytics();
    // `text` may be empty.
    virtual void game_started(std::string_view text) = 0;
    virtual void game_finished(bool completed, float score, std::string_view text) = 0;
};

// Appends one JSON object per event, one line each, flushed at once:
// {"event":"game_started","text":...} or
// {"event":"game_finished","text":...,"completed":true,"score":12.5}.
class Json_lines_analytics : public Analytics {
public:
    // Opens `path` for appending (created when missing). When it cannot be opened, logs one
    // warning and drops the events.
    explicit Json_lines_analytics(const std::filesystem::path& path);
    ~Json_lines_analytics() override;
    Json_lines_analytics(const Json_lines_analytics&) = delete;
    Json_lines_analytics& operator=(const Json_lines_analytics&) = delete;

    bool is_open() const { return file_ != nullptr; }
    void game_started(std::string_view text) override;
    void game_finished(bool completed, float score, std::string_view text) override;

private:
    void write_line(const std::string& line);
    std::filesystem::path path_;
    std::FILE* file_ = nullptr;
    bool write_failed_ = false;
};

// Keeps every event in memory, in order (tests).
class Recording_analytics : public Analytics {
public:
    struct Event {
        enum class Kind { game_started, game_finished };
        Kind kind;
        std::string text;
        bool completed = false;  // game_finished only
        float score = 0.0f;      // game_finished only
        bool operator==(const Event&) const = default;
    };

    void game_started(std::string_view text) override;
    void game_finished(bool completed, float score, std::string_view text) override;
    const std::vector<Event>& events() const { return events_; }
    void clear() { events_.clear(); }

private:
    std::vector<Event> events_;
};

// The sink of this thread, or the dropping sink when none is set; never fails.
Analytics& analytics();
Analytics* analytics_or_null();
// Makes `sink` (may be null) the sink of this thread; returns the previous one so that the caller
// can restore it. A sink that is destroyed while current stops being current.
Analytics* set_current_analytics(Analytics* sink);

}  // namespace platform
