/*
 * Tests where analytics events end up. The file sink is checked by reading its output back, one
 * JSON object to a line, both while the sink is open and after a second one has appended to the
 * same path. The last test follows the global current sink as worlds and recorders come and go.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/app/analytics.h"
#include "platform/base/log.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Temp_dir;

namespace {

// Opens the file afresh on each call, so it sees only what has actually reached the file. A
// missing file gives an empty list.
std::vector<std::string> lines_of(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Json_lines_analytics, WritesOneValidJsonObjectPerEventAndAppendsAcrossRuns) {
    Temp_dir dir;
    const auto path = dir / "analytics.jsonl";
    {
        Json_lines_analytics sink(path);
        ASSERT_TRUE(sink.is_open());
        sink.game_started("Start Lvl 3");
        // Written at once, not when the sink closes: a crash loses no event.
        EXPECT_EQ(lines_of(path).size(), 1u);
        sink.game_finished(true, 12.5f, "p Finished Lvl 3");
    }
    {
        Json_lines_analytics sink(path);
        // The line break must be escaped inside the JSON string; written raw, it would split the
        // event and give more than four lines.
        sink.game_started("quote \" newline \n tab \t end");
        sink.game_finished(false, -1.0f, std::string("bad utf-8 ") + "\xff\xfe");
    }
    const auto lines = lines_of(path);
    ASSERT_EQ(lines.size(), 4u);
    std::vector<nlohmann::json> events;
    for (const auto& line : lines) {
        ASSERT_TRUE(nlohmann::json::accept(line)) << line;
        events.push_back(nlohmann::json::parse(line));
    }
    EXPECT_EQ(events[0], nlohmann::json({{"event", "game_started"}, {"text", "Start Lvl 3"}}));
    EXPECT_EQ(events[1], nlohmann::json({{"event", "game_finished"},
                                         {"text", "p Finished Lvl 3"},
                                         {"completed", true},
                                         {"score", 12.5}}));
    EXPECT_EQ(events[2]["text"], "quote \" newline \n tab \t end");
    EXPECT_EQ(events[3]["completed"], false);
    EXPECT_EQ(events[3]["score"], -1.0);
    // Only the readable start is compared, which leaves open what the two invalid bytes turn into.
    EXPECT_EQ(events[3]["text"].get<std::string>().rfind("bad utf-8 ", 0), 0u);
}

TEST(Json_lines_analytics, AFileThatCannotBeOpenedWarnsOnceAndDropsEvents) {
    set_log_to_stderr(false);
    Temp_dir dir;
    Log_capture log;
    Json_lines_analytics sink(dir / "missing folder" / "analytics.jsonl");
    EXPECT_FALSE(sink.is_open());
    sink.game_started("x");
    sink.game_finished(true, 1, "y");
    // Opening failed and two events were dropped, yet there is a single warning, and it names the
    // path.
    EXPECT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("missing folder"), std::string::npos);
    // The stderr switch is global, so it is turned back on for the tests that follow.
    set_log_to_stderr(true);
}

TEST(Analytics, GameCodeReachesTheCurrentSinkOrOneThatDropsEvents) {
    EXPECT_EQ(analytics_or_null(), nullptr);
    analytics().game_started("nobody listens");  // no sink: dropped, no crash

    Recording_analytics outer;
    {
        test_support::Test_world world;  // makes its recorder current
        analytics().game_started("Start Lvl 1");
        analytics().game_finished(true, 30, "p Finished Lvl 1");
        using E = Recording_analytics::Event;
        EXPECT_EQ(world.analytics_events(),
                  (std::vector<E>{{E::Kind::game_started, "Start Lvl 1"},
                                  {E::Kind::game_finished, "p Finished Lvl 1", true, 30}}));
    }
    EXPECT_EQ(analytics_or_null(), nullptr) << "the world puts back what was current before";
    set_current_analytics(&outer);
    {
        Recording_analytics inner;
        // Replaces `outer` without remembering it. When `inner` is destroyed the current sink
        // becomes null, although `outer` is still alive; a Test_world, by contrast, restores the
        // one before it.
        set_current_analytics(&inner);
    }
    EXPECT_EQ(analytics_or_null(), nullptr) << "a destroyed sink is no longer current";
}

}  // namespace
