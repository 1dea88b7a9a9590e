/*
 * Checks that assets read the same from a plain folder and from one packed file, and that faulty
 * packs are refused with a message. build_asset_pack turns a folder into bytes, and open_assets
 * returns a reader for either form. While a pack's reader is held, free functions such as
 * read_asset and asset_exists also answer for paths below the pack file. Damaged packs are written
 * by hand_pack, which accepts offsets, sizes and counts that do not fit together.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/assets/asset_paths.h"
#include "platform/assets/asset_reader.h"
#include "platform/assets/json_file.h"
#include "platform/audio/audio_clip.h"
#include "platform/render/shader_library.h"
#include "platform/video/video_decoder.h"
#include "support/asset_folder.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;
using namespace platform;
using test_support::Temp_dir;

// Writes the lowest byte first and drops what does not fit in `width` bytes: le(35, 2) gives 0x23,
// 0x00.
std::string le(std::uint64_t v, int width) {
    std::string out;
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    return out;
}

// A pack written by hand: the index of (name, offset, size) entries, then `data`.
std::string hand_pack(
    const std::vector<std::tuple<std::string, std::uint64_t, std::uint64_t>>& entries,
    const std::string& data, std::uint32_t count_override = 0) {
    // The layout is an 8-byte signature, a 4-byte count, then for each entry a 2-byte name length,
    // the name, an 8-byte offset and an 8-byte size. Offsets count from the start of the pack and
    // are written as given, so a caller has to work out the right ones. A count_override of 0
    // means the real number of entries.
    std::string out = "RSPACK1\n" + le(count_override ? count_override : entries.size(), 4);
    for (auto& [name, offset, size] : entries)
        out += le(name.size(), 2) + name + le(offset, 8) + le(size, 8);
    return out + data;
}

// A small folder: nested files, an empty one and a hidden one that is left out of packs.
void make_fixture(const fs::path& root) {
    fs::create_directories(root / "scenes");
    fs::create_directories(root / "shaders" / "Hidden");
    fs::create_directories(root / ".git");
    test_support::write_file(root / "build.json", R"({"scenes": ["A"]})");
    test_support::write_file(root / "scenes" / "A.json", R"({"name": "A", "objects": []})");
    // An empty file must be listed and read back as "", which is different from a missing one.
    test_support::write_file(root / "shaders" / "Hidden" / "Empty.glsl", "");
    test_support::write_file(root / ".git" / "HEAD", "secret");
}

TEST(Asset_pack, APackedFolderReadsBackByteForByteAndAnswersForPathsUnderIt) {
    Temp_dir dir;
    make_fixture(dir / "assets");
    std::string error;
    auto bytes = build_asset_pack(dir / "assets", error);
    ASSERT_TRUE(bytes) << error;
    test_support::write_file(dir / "game.pak", *bytes);

    auto pack = open_assets(dir / "game.pak", error);
    ASSERT_TRUE(pack) << error;
    // Names come back in sorted order, relative to the root and with forward slashes. The hidden
    // .git/HEAD is absent.
    EXPECT_EQ(pack->list(""), (std::vector<std::string>{"build.json", "scenes/A.json",
                                                        "shaders/Hidden/Empty.glsl"}));
    // Listing a subfolder still gives names from the root of the pack, not from that subfolder.
    EXPECT_EQ(pack->list("shaders"), (std::vector<std::string>{"shaders/Hidden/Empty.glsl"}));
    EXPECT_EQ(pack->read("scenes/A.json"), R"({"name": "A", "objects": []})");
    EXPECT_EQ(pack->read("shaders/Hidden/Empty.glsl"), "");
    // A packed file has no file of its own on disk, so the path is empty and callers have to read
    // through the reader.
    EXPECT_TRUE(pack->disk_path("build.json").empty());
    // Opening again while it is held gives the same reader.
    EXPECT_EQ(open_assets(dir / "game.pak", error), pack);

    // Paths under the pack read from it, through the same calls as a folder's.
    const fs::path root = dir / "game.pak";
    EXPECT_TRUE(asset_exists(root / "build.json"));
    // A folder inside a pack can be listed, but it does not count as an existing asset.
    EXPECT_FALSE(asset_exists(root / "scenes"));
    EXPECT_EQ(list_assets(root / "scenes"), (std::vector<fs::path>{root / "scenes/A.json"}));
    auto json = read_json_file(root / "scenes" / "A.json", error);
    ASSERT_TRUE(json) << error;
    EXPECT_EQ((*json)["name"], "A");
    EXPECT_TRUE(asset_disk_path(root / "build.json").empty());

    // The two reasons differ on purpose: "scenes" is known as the folder part of a stored name,
    // while .git/HEAD never entered the pack and is simply missing.
    struct Case {
        std::string name, reason;
    } misses[] = {{"scenes/B.json", "no such file"},
                  {"scenes", "is not a file"},
                  {".git/HEAD", "no such file"}};
    for (auto& c : misses) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_FALSE(read_asset(root / c.name, &why));
        EXPECT_EQ(why, (root / c.name).string() + ": " + c.reason);
    }
}

TEST(Asset_pack, APackAnswersOnlyWhileItIsHeld) {
    Temp_dir dir;
    make_fixture(dir / "assets");
    std::string error;
    test_support::write_file(dir / "game.pak", *build_asset_pack(dir / "assets", error));
    {
        // This object holds the reader for the block. After the closing brace nobody holds it, and
        // the same path under the pack no longer leads anywhere.
        Asset_paths paths(dir / "game.pak");
        ASSERT_NE(paths.reader(), nullptr);
        EXPECT_TRUE(asset_exists(paths.build_file()));
    }
    EXPECT_FALSE(asset_exists(dir / "game.pak" / "build.json"));
}

TEST(Asset_pack, AFolderReaderKeepsTheRealFilesAtHand) {
    Temp_dir dir;
    make_fixture(dir / "assets");
    std::string error;
    auto folder = open_assets(dir / "assets", error);
    ASSERT_TRUE(folder) << error;
    // Unlike a pack, a folder can name the real file, for code that needs a path on disk.
    EXPECT_EQ(folder->disk_path("scenes/A.json"), dir / "assets" / "scenes/A.json");
    EXPECT_EQ(folder->read("build.json"), R"({"scenes": ["A"]})");
    EXPECT_EQ(asset_disk_path(dir / "assets" / "build.json"), dir / "assets" / "build.json");
}

TEST(Asset_pack, ABrokenPackIsRefusedWithItsFault) {
    // Six bytes of data make the valid one-entry pack 35 + 6 = 41 bytes long. A size of 7 would
    // end at 42, one byte past the end, and an offset of 34 would start inside the index. The
    // names in the table keep to five characters so that these sums hold.
    const std::string data = "abcdef";
    // The index of one 5-byte name takes 8 + 4 + 2 + 5 + 16 = 35 bytes, of two 58: the data
    // begins there.
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
    } cases[] = {
        {"another file", "PK\x03\x04 not ours at all", "not an asset pack"},
        {"cut index", hand_pack({{"a.txt", 35, 6}}, data).substr(0, 30), "cut short"},
        {"count beyond the size", hand_pack({{"a.txt", 35, 6}}, data, 1000), "more files"},
        {"name leaving the root", hand_pack({{"../xx", 35, 6}}, data), "not a plain relative path"},
        {"absolute name", hand_pack({{"/etc1", 35, 6}}, data), "not a plain relative path"},
        {"backslash name", hand_pack({{"a\\txt", 35, 6}}, data), "not a plain relative path"},
        {"empty part", hand_pack({{"a//tx", 35, 6}}, data), "not a plain relative path"},
        {"data past the end", hand_pack({{"a.txt", 35, 7}}, data), "outside the pack"},
        {"data over the index", hand_pack({{"a.txt", 34, 6}}, data), "overlaps the index"},
        {"repeated name", hand_pack({{"a.txt", 58, 3}, {"a.txt", 61, 3}}, data), "out of order"},
        {"names out of order", hand_pack({{"b.txt", 58, 3}, {"a.txt", 61, 3}}, data),
         "out of order"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        // The second argument is only a label for messages, which is why the error has to start
        // with "x.pak: ".
        EXPECT_EQ(make_memory_pack_reader(c.bytes, "x.pak", error), nullptr);
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        EXPECT_TRUE(error.starts_with("x.pak: ")) << error;
    }
    // The boundary cases the refusals sit beside read fine.
    std::string error;
    auto exact = make_memory_pack_reader(hand_pack({{"a.txt", 35, 6}}, data), "x.pak", error);
    ASSERT_TRUE(exact) << error;
    EXPECT_EQ(exact->read("a.txt"), "abcdef");
    // The ranges 58 to 61 and 61 to 64 touch without overlapping, and the last ends exactly at the
    // end of the pack; both are allowed.
    auto two = make_memory_pack_reader(hand_pack({{"a.txt", 58, 3}, {"b.txt", 61, 3}}, data),
                                       "x.pak", error);
    ASSERT_TRUE(two) << error;
    EXPECT_EQ(two->read("b.txt"), "def");
}

// Sparse files claim what they do not hold: each size and count is checked before anything is
// read or allocated for it (a 4 KB pack counting 4,294,967,295 files, and a 10 GiB scene, used
// to end in std::bad_alloc).
TEST(Asset_pack, ClaimedSizesAndCountsAreBoundedBeforeAnythingIsRead) {
    Temp_dir dir;
    constexpr std::uint64_t k_ten_gib = std::uint64_t{10} << 30;
    // Writes the head, then extends the file to `size`. The added part reads as zeros and, on file
    // systems with sparse files, takes up almost no disk space.
    auto sparse = [&](const char* name, const std::string& head, std::uint64_t size) {
        const fs::path file = dir / name;
        test_support::write_file(file, head);
        fs::resize_file(file, size);
        return file;
    };
    std::string error;
    // The file is 100 GiB so that the count could be true: 4,294,967,295 entries of at least 18
    // bytes need about 77 billion bytes, and the file has about 107 billion. A check against the
    // file size would let it through, which leaves the fixed limit to refuse it.
    const fs::path counted = sparse("counted.pak", hand_pack({}, "", 0xffffffffu), k_ten_gib * 10);
    EXPECT_EQ(open_assets(counted, error), nullptr);
    EXPECT_EQ(error, counted.string() + ": the index counts 4294967295 files, more than the "
                                        "1000000 a pack may hold");
    const fs::path over = sparse("over.pak", hand_pack({}, "", 1'000'001), k_ten_gib);
    EXPECT_EQ(open_assets(over, error), nullptr);
    EXPECT_NE(error.find("1000001 files, more than the 1000000"), std::string::npos) << error;
    // Exactly the limit is accepted, so reading goes on to the first entry. Its name length comes
    // from the zeros after the head, and an empty name is refused.
    const fs::path at_limit = sparse("at_limit.pak", hand_pack({}, "", 1'000'000), k_ten_gib);
    EXPECT_EQ(open_assets(at_limit, error), nullptr);
    EXPECT_EQ(error, at_limit.string() + ": entry 1 has a name that is not a plain relative path")
        << "a million files pass the count; the zeros that follow are no name";

    // A pack entry claiming 10 GiB, and a scene file of 10 GiB.
    const fs::path big = sparse("big.pak", hand_pack({{"scenes/A.json", 54, k_ten_gib}}, ""), 54 + k_ten_gib);
    // Opening succeeds because the entry ends exactly at the end of the file. The index takes 8 +
    // 4 + 2 + 13 + 16 = 43 bytes and the entry starts at 54, so a gap between the two is allowed.
    // The size limit applies only when the entry is read.
    auto pack = open_assets(big, error);
    ASSERT_TRUE(pack) << error;
    EXPECT_EQ(read_asset(big / "scenes/A.json", &error), std::nullopt);
    EXPECT_EQ(error, (big / "scenes/A.json").string() +
                         ": is 10737418240 bytes, more than the 67108864 it may have");
    // JSON files have a lower bound of 16 MiB, against the default 64 MiB of read_asset, and it
    // applies to packed and plain files alike.
    EXPECT_EQ(read_json_file(big / "scenes/A.json", error), std::nullopt);
    EXPECT_EQ(error, "file is 10737418240 bytes, more than the 16777216 it may have");
    const fs::path scene = sparse("Huge.json", "{}", k_ten_gib);
    EXPECT_EQ(read_json_file(scene, error), std::nullopt);
    EXPECT_EQ(error, "file is 10737418240 bytes, more than the 16777216 it may have");

    // Both sides of a bound: a file of exactly the bound reads, one byte more does not.
    const fs::path exact = sparse("exact.bin", "", 1000);
    // The third argument replaces the default bound and is inclusive.
    EXPECT_EQ(read_asset(exact, &error, 1000)->size(), 1000u);
    EXPECT_EQ(read_asset(exact, &error, 999), std::nullopt);
    EXPECT_EQ(error, exact.string() + ": is 1000 bytes, more than the 999 it may have");
}

TEST(Asset_pack, AnAssetsRootThatIsNeitherFolderNorPackIsNamed) {
    Temp_dir dir;
    test_support::write_file(dir / "notes.txt", "hello");
    std::string error;
    EXPECT_FALSE(Asset_paths::open(dir / "missing", error));
    EXPECT_EQ(error, (dir / "missing").string() + ": no such folder or file");
    EXPECT_FALSE(Asset_paths::open(dir / "notes.txt", error));
    EXPECT_NE(error.find("not an asset pack"), std::string::npos) << error;
}

// Sounds, shaders and video come out of a pack of the shipped assets as out of the folder.
TEST(Asset_pack, TheShippedMediaLoadFromAPack) {
    Temp_dir dir;
    std::string error;
    auto bytes = build_asset_pack(test_support::shipped_assets(), error);
    ASSERT_TRUE(bytes) << error;
    test_support::write_file(dir / "game.pak", *bytes);
    // Has to outlive the loads below, since paths under the pack resolve only while its reader is
    // held.
    Asset_paths pack(dir / "game.pak");
    ASSERT_NE(pack.reader(), nullptr);
    const fs::path folder = test_support::shipped_assets();

    auto packed_clip = load_audio_asset(pack.root(), "coin");
    auto folder_clip = load_audio_asset(folder, "coin");
    ASSERT_TRUE(packed_clip) << packed_clip.error;
    // Equal samples show that the packed sound decodes to the same data, not merely that it opens.
    EXPECT_EQ(packed_clip.clip->samples(), folder_clip.clip->samples());

    auto shader = load_shader(pack.root(), "Hidden/BlackWhiteShader");
    EXPECT_TRUE(shader.shader) << shader.error;

    auto video = Video_decoder::open(pack.root() / "video" / "intro.mp4", error);
    ASSERT_TRUE(video) << error;
    auto from_folder = Video_decoder::open(folder / "video" / "intro.mp4", error);
    ASSERT_TRUE(from_folder) << error;
    double pts = 0;
    std::vector<std::uint8_t> a, b;
    int frames = 0;
    // Both decoders advance together, so a frame missing from the folder's copy or a differing
    // timestamp fails at that frame.
    while (video->decode_next(pts)) {
        ++frames;
        double other = 0;
        ASSERT_TRUE(from_folder->decode_next(other));
        EXPECT_EQ(pts, other);
    }
    // Without this, a packed video that yields no frames would skip the loop and pass.
    EXPECT_GT(frames, 10);
    // The callback seeks too: a rewind starts the clip again.
    ASSERT_TRUE(video->rewind()) << video->error();
    ASSERT_TRUE(video->decode_next(pts));
    EXPECT_EQ(pts, 0.0);
}

}  // namespace
