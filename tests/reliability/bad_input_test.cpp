// Bad input found by the fuzz programs (fuzz/), each kept here as it was met: settings-store
// files that used to be damaged further, left unsaved for good or refused every write, sound
// files whose samples used to reach the mixer as infinities, input scripts whose last frame
// overflowed, scene files whose numbers overflowed the JSON reader, language texts that stopped
// the scene dump, and a hand-off that kept the loading scene loading itself.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "game/game_types.h"
#include "localization/lang_manager.h"
#include "platform/base/log.h"
#include "platform/audio/audio_clip.h"
#include "platform/input/input_script.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/store/settings_store.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "scenes/level_loading.h"
#include "support/asset_folder.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Temp_dir;
namespace fs = std::filesystem;

namespace {

using test_support::read_file;
using test_support::write_file;

// The bytes of a store file as the game writes one, holding a little progress.
std::string good_store_bytes(const fs::path& dir) {
    const fs::path p = dir / "made.sqlite";
    {
        Settings_store s;
        EXPECT_TRUE(s.open(p));
        s.set_int("Money_value1", 250);
        s.set_int("Power_lvl1", 3);
        s.set_string("Jump", "Space");
        EXPECT_TRUE(s.save());
    }  // closing folds the log into the file
    std::string bytes = read_file(p);
    fs::remove(p);
    return bytes;
}

// An empty database whose first page's free-space list points past its end: its schema reads as
// empty, so it used to be taken for a fresh store and written before it was found damaged.
std::string damaged_empty_database(const fs::path& dir) {
    const fs::path p = dir / "empty.sqlite";
    sqlite3* db = nullptr;
    EXPECT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db, "PRAGMA user_version=1", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    std::string bytes = read_file(p);
    fs::remove(p);
    EXPECT_EQ(bytes.size(), 4096u);
    bytes[101] = '\x0f';  // first free block at 0x0ff0 of a page with no cells
    bytes[102] = '\xf0';
    return bytes;
}

struct Bad_store_case {
    const char* name;
    std::function<std::string(const fs::path& dir)> bytes;
};

void PrintTo(const Bad_store_case& c, std::ostream* out) {
    *out << c.name;
}

class A_store_file_that_cannot_serve : public ::testing::TestWithParam<Bad_store_case> {};

TEST_P(A_store_file_that_cannot_serve, IsMovedAsideUnchangedAndAFreshStoreSaves) {
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    const std::string bytes = GetParam().bytes(dir.path());
    write_file(path, bytes);

    Log_capture log;
    Settings_store store;
    ASSERT_TRUE(store.open(path)) << "the fresh store is backed by the file";
    EXPECT_FALSE(store.in_memory());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(path.string() + " is not readable"), std::string::npos)
        << log.lines()[0];
    EXPECT_EQ(read_file(path.string() + ".unreadable-1"), bytes) << "kept exactly as it was";

    store.set_int("Money_value1", 40);
    EXPECT_TRUE(store.save());
    Settings_store again;
    ASSERT_TRUE(again.open(path));
    EXPECT_EQ(again.get_int("Money_value1"), 40);
}

INSTANTIATE_TEST_SUITE_P(
    Fuzz_findings, A_store_file_that_cannot_serve,
    ::testing::Values(
        Bad_store_case{"a damaged database whose schema reads as empty", damaged_empty_database},
        // SQLite answers a schema format it does not know with a plain error, not a damage code,
        // and such a file used to keep every session's settings in memory, unsaved.
        Bad_store_case{"a schema format that SQLite does not read",
                       [](const fs::path& dir) {
                           std::string b = good_store_bytes(dir);
                           b[47] = 5;  // the big-endian schema format number at offset 44
                           return b;
                       }},
        // A header asking for a newer writer: SQLite opened it read-only, and every session's
        // settings stayed in memory, unsaved.
        Bad_store_case{"a file format that SQLite reads but does not write",
                       [](const fs::path& dir) {
                           std::string b = good_store_bytes(dir);
                           b[18] = 9;  // the file format write version
                           return b;
                       }},
        // A key changed in its row but not in the key index: the file passed the quick check
        // and read well, and then every save failed as "malformed".
        Bad_store_case{"a row whose key disagrees with the key index",
                       [](const fs::path& dir) {
                           std::string b = good_store_bytes(dir);
                           std::size_t row = b.find("Money_value1");
                           EXPECT_NE(b.find("Money_value1", row + 1), std::string::npos)
                               << "the key is in the rows and in the index";
                           b[row + 11] = '7';
                           return b;
                       }}),
    [](const auto& info) {
        std::string n = info.param.name;
        for (char& c : n)
            if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
        return n;
    });

TEST(Bad_store_rows, ARowNotHoldingAValueOfItsKindIsSkippedWithAWarningAndTheRestIsRead) {
    Temp_dir dir;
    const fs::path path = dir / "settings.sqlite";
    write_file(path, good_store_bytes(dir.path()));
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db,
                           "UPDATE settings SET value = 'many' WHERE key = 'Money_value1';"
                           "INSERT INTO settings VALUES('Sound_music', 7, 0.5);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);

    Log_capture log;
    Settings_store store;
    ASSERT_TRUE(store.open(path));
    EXPECT_EQ(log.count("ignoring the unreadable value under key"), 2u);
    EXPECT_TRUE(log.contains("'Money_value1'"));
    EXPECT_FALSE(store.has_key("Money_value1")) << "reads its default";
    EXPECT_EQ(store.get_int("Power_lvl1"), 3);
    EXPECT_EQ(store.get_string("Jump"), "Space");
    EXPECT_FALSE(fs::exists(path.string() + ".unreadable-1")) << "the file stays in use";
}

// A float WAV file of the given samples.
std::vector<std::byte> float_wav(const std::vector<double>& samples, int bits) {
    std::vector<std::byte> out;
    auto put = [&](const void* p, std::size_t n) {
        auto* b = static_cast<const std::byte*>(p);
        out.insert(out.end(), b, b + n);
    };
    auto u32 = [&](std::uint32_t v) { put(&v, 4); };
    auto u16 = [&](std::uint16_t v) { put(&v, 2); };
    const std::uint32_t data_bytes = static_cast<std::uint32_t>(samples.size() * bits / 8);
    put("RIFF", 4);
    u32(36 + data_bytes);
    put("WAVEfmt ", 8);
    u32(16);
    u16(3);
    u16(1);
    u32(8000);
    u32(8000 * bits / 8);
    u16(static_cast<std::uint16_t>(bits / 8));
    u16(static_cast<std::uint16_t>(bits));
    put("data", 4);
    u32(data_bytes);
    for (double s : samples) {
        if (bits == 32) {
            float f = static_cast<float>(s);
            put(&f, 4);
        } else {
            put(&s, 8);
        }
    }
    return out;
}

TEST(Fuzz_findings, FloatSamplesBeyondFullScaleReadAsFullScale) {
    for (int bits : {32, 64}) {
        SCOPED_TRACE(std::to_string(bits) + "-bit float");
        // 1e300 lies beyond the float range: it used to become an infinity, and the mix NaN.
        std::vector<double> in{0.5, 1.5, -3.0, bits == 64 ? 1e300 : 1e30,
                               bits == 64 ? -1e300 : -1e30};
        Audio_clip_result read = parse_wav(float_wav(in, bits), "loud.wav", "loud");
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(read.clip->samples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 1.0f, -1.0f}));
    }
}

// A press or click at the largest frame used to put its release one frame past the largest number.
TEST(Fuzz_findings, AnInputScriptFrameIsBoundedSoThatItsReleaseStaysANumber) {
    const std::string last = std::to_string(k_last_script_frame);
    for (const std::string& text : {std::string("9223372036854775807 key Space"),
                                    std::to_string(k_last_script_frame + 1) + " click 1 2"}) {
        SCOPED_TRACE(text);
        Input_script::Parsed parsed = Input_script::parse("1 key A; " + text);
        EXPECT_FALSE(parsed.script);
        EXPECT_NE(parsed.error.find("input script entry 2"), std::string::npos) << parsed.error;
        EXPECT_NE(parsed.error.find("from 1 to " + last), std::string::npos) << parsed.error;
    }
    Input_script::Parsed at_the_bound = Input_script::parse(last + " click 1 2");
    ASSERT_TRUE(at_the_bound.script) << at_the_bound.error;
    ASSERT_EQ(at_the_bound.script->entries().size(), 2u);
    EXPECT_EQ(at_the_bound.script->entries()[1].frame, k_last_script_frame + 1);
}

// A number beyond the range of a double used to escape the JSON reader as an exception and end
// the program; now it is a load error like any other malformed JSON.
TEST(Fuzz_findings, ANumberTooLargeForADoubleIsMalformedJsonNamingTheFile) {
    const Scene_loader loader(game_registry(), Asset_paths());
    Scene_read read = loader.read_scene_text(
        R"({"name": "A", "objects": [{"name": "B", "position": [0, 21e398, 0]}]})",
        "scenes/A.json");
    EXPECT_FALSE(read.ok());
    ASSERT_EQ(read.errors.size(), 1u);
    EXPECT_EQ(read.errors[0].to_string(),
              "scenes/A.json: malformed JSON: number overflow parsing '21e398'");
}

// A small build with a loading scene, read by the world's scene manager.
struct Build_world {
    explicit Build_world(const std::vector<std::string>& build) {
        assets.write_build(build);
        for (const std::string& name : build)
            assets.write_scene(name, R"({"name": ")" + name + R"(", "objects": []})");
        assets.write_scene("Loading", R"({"name": "Loading", "objects": [
            {"name": "Loader", "components": [{"type": "LevelLoading"}]}]})");
        EXPECT_TRUE(scenes().configure(game_registry(), assets.paths()).empty());
    }
    Scene_manager& scenes() { return world.engine().subsystem<Scene_manager>(); }
    std::string active() { return world.engine().active_scene()->name(); }

    test_support::Test_world world;
    test_support::Asset_folder assets;
};

// A language file may hold bytes that are not UTF-8; the text showing them used to stop the
// scene dump (--dump-scene) with an exception.
TEST(Fuzz_findings, ATextThatIsNotUtf8DumpsWithReplacementCharacters) {
    Build_world w({"First"});
    w.assets.write("StreamingAssets/Languages/Main_menu/Eng.xml",
                   "<Root><Menu Start=\"ok \xff\xfe\"/></Root>");
    Scene_object& o = w.world.inactive_object("Title");
    o.add_component<Rect_transform>();
    Ui_text& text = o.add_component<Ui_text>();
    o.add_component<Lang_manager>();
    o.set_active(true);
    ASSERT_EQ(text.text, "ok \xff\xfe") << "the file's bytes are shown as they are";
    const std::string dump = dump_scenes_text(w.world.engine(), game_registry());
    EXPECT_NE(dump.find("\"ok \xef\xbf\xbd\xef\xbf\xbd\""), std::string::npos);
}

// A hand-off naming the loading scene used to load the loading scene again, for ever.
TEST(Fuzz_findings, AHandOffNamingTheLoadingSceneGoesToTheFirstScene) {
    for (bool by_name : {false, true}) {
        SCOPED_TRACE(by_name ? "by name" : "by index");
        Build_world w({"First", "Loading", "Level"});
        w.world.store().set_int("Load_scene_ID", 1);
        w.world.store().set_string("Load_scene_name", by_name ? "Loading" : "");
        ASSERT_TRUE(w.scenes().load_scene_now("Loading"));
        Log_capture log;
        for (int i = 0; i < 10 && w.active() == "Loading"; ++i) {
            w.world.step_frames(1);
            w.scenes().wait_for_background_work();
        }
        EXPECT_EQ(w.active(), "First");
        EXPECT_TRUE(log.contains("scene 'Loading' handed off in the settings store is the "
                                 "loading scene itself; going to build index 0 instead") ||
                    log.contains("build index 1 handed off in the settings store is the loading "
                                 "scene itself; going to build index 0 instead"))
            << (log.lines().empty() ? "" : log.lines()[0]);
    }
}

}  // namespace
