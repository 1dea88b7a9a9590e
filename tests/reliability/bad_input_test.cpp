// Bad input found by the fuzz programs (fuzz/), each kept here as it was met: settings-store
// files that used to be damaged further, left unsaved for good or refused every write, and sound
// files whose samples used to reach the mixer as infinities.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/app/log.h"
#include "platform/audio/audio_clip.h"
#include "platform/store/settings_store.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;
namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_file(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
}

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
        std::vector<double> in{0.5, 1.5, -3.0, bits == 64 ? 1e300 : 1e30, bits == 64 ? -1e300 : -1e30};
        Audio_clip_result read = parse_wav(float_wav(in, bits), "loud.wav", "loud");
        ASSERT_TRUE(read) << read.error;
        EXPECT_EQ(read.clip->samples(), (std::vector<float>{0.5f, 1.0f, -1.0f, 1.0f, -1.0f}));
    }
}

}  // namespace
