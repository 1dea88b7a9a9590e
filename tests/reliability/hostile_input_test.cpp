// The game's executable against hostile input and a shared or full data folder: files nested
// or sized to exhaust it, file-size limits, two games on one folder. Each runs the real program
// as a child process, as a player or an attacker would.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "platform/audio/audio_clip.h"
#include "support/ragshot_process.h"
#include "support/asset_folder.h"
#include "support/file_bytes.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"

#if defined(__SANITIZE_ADDRESS__)
#define RAGSHOT_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RAGSHOT_UNDER_ASAN 1
#endif
#endif

using namespace test_support;
using test_support::Asset_folder;
using test_support::read_file;
using test_support::shipped_assets;
using test_support::Temp_dir;
namespace fs = std::filesystem;

namespace {

bool has(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The "money" of an autoplay run's figures line; -1 when there is none.
long money_of(const std::string& output) {
    const auto at = output.find("\"money\":");
    return at == std::string::npos ? -1 : std::stol(output.substr(at + 8));
}

// Whether the main menu, dumped after a few frames, shows its "progress will not be saved" line.
bool menu_shows_save_notice(const std::string& dump) {
    const auto at = dump.find("\"name\": \"Save_notice\"");
    if (at == std::string::npos) return false;
    const auto active = dump.find("\"active\": ", at);
    return active != std::string::npos && dump.compare(active + 10, 4, "true") == 0;
}

std::vector<std::string> menu_dump(const fs::path& data) {
    return {"--headless", "--scene", "Main_menu", "--frames", "2", "--dump-scene",
            "--data-dir", data.string(), "--assets", shipped_assets().string()};
}

std::vector<std::string> autoplay(const fs::path& data, const fs::path& assets = shipped_assets()) {
    return {"--headless", "--scene", "Level_1", "--autoplay", "--data-dir", data.string(),
            "--assets", assets.string()};
}

// An object with `depth` levels of children below it.
std::string nested_objects(int depth) {
    std::string text;
    for (int i = 0; i < depth; ++i) text += R"({"name": "N", "children": [)";
    text += R"({"name": "N"})";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text;
}

TEST(Hostile_files, DeepNestingIsRefusedByValidateWithoutCrashing) {
    Asset_folder assets;
    assets.copy_from(shipped_assets());
    // 20,000 levels (400 KB) used to overflow the stack; 100,000 nested lists in a field, the
    // quoting of the value in the message.
    assets.write_template("Deep_objects", nested_objects(20000));
    assets.write_template("Deep_lists", R"({"name": "L", "position": )" +
                                            std::string(100000, '[') + std::string(100000, ']') +
                                            "}");
    Finished run = run_ragshot({"--validate", "--assets", assets.root().string()});
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_TRUE(has(run.output, "Deep_objects.json") &&
                has(run.output, "objects nest deeper than the limit of 64 levels here"))
        << run.output.substr(0, 2000);
    EXPECT_TRUE(has(run.output, "Deep_lists.json") &&
                has(run.output, "expected a list of 3 numbers [x, y, z], found [[[...]]]"))
        << run.output.substr(0, 2000);
    EXPECT_LT(run.output.size(), 20000u) << "each message is bounded";
}

TEST(Hostile_files, AWavClaimingGigabytesIsRefusedNamingTheFileAndTheGamePlaysOn) {
    Asset_folder assets;
    assets.copy_from(shipped_assets());
    // A sparse file of 2 GiB whose header claims all of it as 16-bit stereo samples.
    const fs::path music = assets.root() / "audio" / "music_loop.wav";
    {
        const std::uint32_t data = 0x7FFFFF00;
        std::string header = "RIFF....WAVEfmt ";
        auto u32 = [&](std::uint32_t v) {
            for (int i = 0; i < 4; ++i) header += static_cast<char>((v >> (8 * i)) & 0xFF);
        };
        auto u16 = [&](unsigned v) {
            header += static_cast<char>(v & 0xFF);
            header += static_cast<char>((v >> 8) & 0xFF);
        };
        u32(16), u16(1), u16(2), u32(44100), u32(44100 * 4), u16(4), u16(16);
        header += "data";
        u32(data);
        std::ofstream(music, std::ios::binary | std::ios::trunc) << header;
        fs::resize_file(music, header.size() + data);
    }
    Temp_dir data;
    Limits limits;
#ifndef RAGSHOT_UNDER_ASAN
    limits.address_space = rlim_t{1} << 30;  // the whole clip would need 8 GiB
#endif
    Finished run = run_ragshot({"--headless", "--scene", "Level_1", "--frames", "30", "--data-dir",
                                (data / "d").string(), "--assets", assets.root().string()},
                               limits);
    EXPECT_EQ(run.signal, 0) << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // 16,777,216 samples of 8 bytes and 1 MiB of other chunks.
    EXPECT_TRUE(has(run.output, "audio file '" + music.string() +
                                    "': is 2147483436 bytes, more than the 135266304 a sound "
                                    "file may have"))
        << run.output;
}

// 16-bit mono WAV bytes of `samples` silent samples.
std::vector<std::byte> silent_wav(std::size_t samples) {
    std::vector<std::byte> out(44 + samples * 2);
    auto put = [&](std::size_t at, const char* s) { std::memcpy(out.data() + at, s, 4); };
    auto u32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) out[at + i] = static_cast<std::byte>((v >> (8 * i)) & 0xFF);
    };
    put(0, "RIFF"), u32(4, static_cast<std::uint32_t>(36 + samples * 2)), put(8, "WAVE");
    put(12, "fmt "), u32(16, 16), u32(20, 1 | (1 << 16)), u32(24, 8000), u32(28, 16000);
    u32(32, 2 | (16 << 16)), put(36, "data"), u32(40, static_cast<std::uint32_t>(samples * 2));
    return out;
}

TEST(Hostile_files, AClipHoldsAtMostTwoToTheTwentyFourSamples) {
    const std::size_t limit = 16777216;
    platform::Audio_clip_result at = platform::parse_wav(silent_wav(limit), "limit.wav", "l");
    ASSERT_TRUE(at) << at.error;
    EXPECT_EQ(at.clip->frames(), limit);
    platform::Audio_clip_result over = platform::parse_wav(silent_wav(limit + 1), "over.wav", "o");
    EXPECT_FALSE(over);
    EXPECT_EQ(over.error,
              "audio file 'over.wav': holds 16777217 samples, more than the 16777216 a sound may "
              "have (about 3 minutes of 44.1 kHz stereo)");
}

TEST(Hostile_files, ALanguageFileThatIsNotWellFormedLeavesTheTextsAsTheyWere) {
    Asset_folder assets;
    assets.copy_from(shipped_assets());
    const std::string file = "StreamingAssets/Languages/Settings/Eng.xml";
    std::string xml = assets.read(file);
    // A second title after the first: a repeated attribute, which the reader alone lets through.
    ASSERT_NE(xml.find("Title=\"Settings\""), std::string::npos);
    xml.replace(xml.find("Title=\"Settings\""), 16, "Title=\"Settings\" Title=\"Hacked\"");
    assets.write(file, xml);
    Temp_dir data;
    test_support::make_returning_player(data / "d");
    Finished run = run_ragshot({"--headless", "--scene", "Main_menu", "--frames", "10", "--input",
                                "3 tap Settings_button", "--dump-scene", "--data-dir",
                                (data / "d").string(), "--assets", assets.root().string()});
    EXPECT_EQ(run.exit_code, 0) << run.output.substr(0, 2000);
    EXPECT_FALSE(has(run.output, "Hacked"));
    EXPECT_TRUE(has(run.output, "text 'Title': " + (assets.root() / file).string() + ":") &&
                has(run.output, ": malformed XML: the attribute 'Title' twice in <Settings>; "
                                "text left as it was"))
        << run.output.substr(0, 2000);
}

// A data folder after one autoplay run, holding its money.
struct Played_folder {
    Played_folder() {
        first = run_ragshot(autoplay(dir / "data"));
        EXPECT_EQ(first.exit_code, 0) << first.output;
        money = money_of(first.output);
        EXPECT_GT(money, 0) << first.output;
    }
    fs::path data() const { return dir / "data"; }
    fs::path store() const { return dir / "data" / "settings.sqlite"; }
    // A copy, for the run that shows what the game does when nothing is in its way.
    fs::path copy(const std::string& name) const {
        fs::copy(data(), dir / name, fs::copy_options::recursive);
        fs::remove(dir / name / "ragshot.lock");
        return dir / name;
    }
    Temp_dir dir;
    Finished first;
    long money = -1;
};

TEST(Full_disk, AFileSizeLimitFailsTheSaveWithAMessageAndDoesNotEndTheGame) {
    Played_folder folder;
    const long expected = money_of(run_ragshot(autoplay(folder.copy("free"))).output);
    // Room for the store's shared index, not for its log to grow through the run's saves.
    Limits limits;
    limits.file_size = 32768;
    Finished run = run_ragshot(autoplay(folder.data()), limits);
    EXPECT_EQ(run.signal, 0) << "SIGXFSZ is " << SIGXFSZ << "; " << run.output;
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(money_of(run.output), expected) << run.output;
    EXPECT_TRUE(has(run.output, "settings not saved to " + folder.store().string()))
        << run.output;
}

TEST(Full_disk, AStoreThatCannotBeWrittenAtStartIsPlayedWithItsSavedProgress) {
    Played_folder folder;
    const long expected = money_of(run_ragshot(autoplay(folder.copy("free"))).output);
    EXPECT_GT(expected, folder.money) << "the second run adds to the first one's money";
    const std::string before = read_file(folder.store());
    Limits limits;
    limits.file_size = 0;  // no file may grow: the disk is full
    Finished run = run_ragshot(autoplay(folder.data()), limits);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(money_of(run.output), expected) << run.output;
    const std::string warning = "the settings store " + folder.store().string() +
                                " cannot be written (disk I/O error); playing with the progress "
                                "saved in it, but nothing of this session will be saved";
    const auto first = run.output.find(warning);
    EXPECT_NE(first, std::string::npos) << run.output;
    EXPECT_EQ(run.output.find(warning, first + 1), std::string::npos) << "warned once";
    EXPECT_FALSE(has(run.output, "not an error")) << run.output;
    EXPECT_EQ(read_file(folder.store()), before);
}

TEST(Shared_data_folder, ASecondGameOnAHeldFolderSaysSoAndTheFirstOnesProgressStays) {
    Played_folder folder;
    const long expected = money_of(run_ragshot(autoplay(folder.copy("free"))).output);

    Ragshot_process first({"--headless", "--scene", "Level_1", "--frames", "100000000",
                           "--data-dir", folder.data().string(), "--assets",
                           shipped_assets().string()});
    // It holds the folder once its id is in the lock file.
    const std::string id = std::to_string(first.pid());
    for (int i = 0; i < 600 && read_file(folder.data() / "ragshot.lock") != id + "\n"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_EQ(read_file(folder.data() / "ragshot.lock"), id + "\n");

    Finished second = run_ragshot(autoplay(folder.data()));
    EXPECT_EQ(second.exit_code, 6) << second.output;
    EXPECT_TRUE(has(second.output, "ragshot: the data folder " + folder.data().string() +
                                       " is in use by another game (process " + id +
                                       "); close that game first, or give this one another "
                                       "--data-dir"))
        << second.output;
    EXPECT_FALSE(has(second.output, "\"money\"")) << "the second game did not play";

    // A crash frees the folder: the next game plays on from the saved money.
    first.kill_now();
    EXPECT_EQ(first.wait().signal, SIGKILL);
    Finished third = run_ragshot(autoplay(folder.data()));
    EXPECT_EQ(third.exit_code, 0) << third.output;
    EXPECT_EQ(money_of(third.output), expected) << third.output;
}

// Another user's view of a data folder: the folder and what is in it opened up to it, as a
// player's folder after one run with sudo. The tests run as root, which every permission lets in.
void open_to_everyone(const fs::path& data) {
    for (fs::path p = data; p.has_relative_path() && p != p.root_path(); p = p.parent_path()) {
        if (p == fs::temp_directory_path()) break;
        fs::permissions(p, fs::perms::others_read | fs::perms::others_exec, fs::perm_options::add);
    }
    fs::permissions(data, fs::perms::all);
    for (const auto& entry : fs::directory_iterator(data))
        fs::permissions(entry.path(), fs::perms::owner_read | fs::perms::owner_write |
                                          fs::perms::group_read | fs::perms::group_write |
                                          fs::perms::others_read | fs::perms::others_write);
}

// Whether `pid` holds a flock (from /proc/locks, as the lock file may not name its holder).
bool holds_a_lock(pid_t pid) {
    std::ifstream locks("/proc/locks");
    std::string line;
    const std::string id = " " + std::to_string(pid) + " ";
    while (std::getline(locks, line))
        if (has(line, "FLOCK") && has(line, id)) return true;
    return false;
}

// A lock file that cannot be opened for writing used to be skipped: two games shared one store
// (one saved 707, the other 695, the store kept 695).
TEST(Shared_data_folder, ALockFileThatCannotBeWrittenStillLocksTheFolder) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to play as another user";
    struct Case {
        const char* what;
        void (*spoil)(const fs::path& data);
        bool second_as_nobody;
    };
    const Case cases[] = {
        {"the lock file is a folder",
         [](const fs::path& data) {
             fs::remove(data / "ragshot.lock");
             fs::create_directory(data / "ragshot.lock");
         },
         false},
        {"the lock file belongs to root, the second game to another user",
         [](const fs::path& data) {
             open_to_everyone(data);
             fs::permissions(data / "ragshot.lock", fs::perms::owner_read | fs::perms::owner_write |
                                                        fs::perms::group_read | fs::perms::others_read);
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Played_folder folder;
        c.spoil(folder.data());
        Ragshot_process first({"--headless", "--scene", "Level_1", "--frames", "100000000",
                               "--data-dir", folder.data().string(), "--assets",
                               shipped_assets().string()});
        for (int i = 0; i < 600 && !holds_a_lock(first.pid()); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(holds_a_lock(first.pid()));
        Limits limits;
        limits.as_nobody = c.second_as_nobody;
        Finished second = run_ragshot(autoplay(folder.data()), limits);
        EXPECT_EQ(second.exit_code, 6) << second.output;
        EXPECT_TRUE(has(second.output, "is in use by another game")) << second.output;
        EXPECT_FALSE(has(second.output, "\"money\"")) << "the second game did not play";
    }
}

TEST(Shared_data_folder, ALockFileThatCannotBeOpenedAtAllStopsTheGameSayingWhatToFix) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to play as another user";
    Played_folder folder;
    open_to_everyone(folder.data());
    fs::permissions(folder.data() / "ragshot.lock", fs::perms::owner_read | fs::perms::owner_write);
    const std::string before = read_file(folder.store());
    Limits limits;
    limits.as_nobody = true;
    Finished run = run_ragshot(autoplay(folder.data()), limits);
    EXPECT_EQ(run.exit_code, 6) << run.output;
    EXPECT_TRUE(has(run.output, "ragshot: the lock file " + (folder.data() / "ragshot.lock").string() +
                                    " cannot be opened (Permission denied), so another game on this "
                                    "data folder would not be noticed; remove it or give it back to "
                                    "this user"))
        << run.output;
    EXPECT_EQ(read_file(folder.store()), before);
}

// A read-only mount or another user's folder used to play on defaults (money as from 0).
TEST(Read_only_data_folder, ItsSavedProgressIsPlayedWithAndNothingIsWritten) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root, to play as another user";
    Played_folder folder;
    const long expected = money_of(run_ragshot(autoplay(folder.copy("free"))).output);
    EXPECT_GT(expected, folder.money) << "the second run adds to the first one's money";
    EXPECT_FALSE(menu_shows_save_notice(run_ragshot(menu_dump(folder.data())).output));
    open_to_everyone(folder.data());
    const auto read_only = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    for (const auto& entry : fs::directory_iterator(folder.data()))
        fs::permissions(entry.path(), read_only);
    fs::permissions(folder.data(), read_only | fs::perms::owner_exec | fs::perms::group_exec |
                                       fs::perms::others_exec);
    const std::string before = read_file(folder.store());
    Limits limits;
    limits.as_nobody = true;
    // Two at once: a game that writes nothing needs no lock.
    Ragshot_process other(autoplay(folder.data()), limits);
    Finished run = run_ragshot(autoplay(folder.data()), limits);
    Finished other_run = other.wait();
    for (const Finished* r : {&run, &other_run}) {
        EXPECT_EQ(r->exit_code, 0) << r->output;
        EXPECT_EQ(money_of(r->output), expected) << r->output;
        EXPECT_TRUE(has(r->output, "warning: the data folder " + folder.data().string() +
                                       " cannot be written: its saved progress is shown, but "
                                       "progress will not be saved this session"))
            << r->output;
        EXPECT_FALSE(has(r->output, "could not be saved")) << "said once, at the start";
    }
    // The player is told on screen too.
    Finished menu = run_ragshot(menu_dump(folder.data()), limits);
    EXPECT_TRUE(menu_shows_save_notice(menu.output)) << menu.output.substr(0, 2000);
    EXPECT_TRUE(has(menu.output, "Progress will not be saved: the data folder cannot be written"));
    EXPECT_EQ(read_file(folder.store()), before);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.data()), fs::directory_iterator()), 4)
        << "no file was added";
}

}  // namespace
