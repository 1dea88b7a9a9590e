/*
 * Runs a File_watcher against real files in a temporary folder and reads its reports with
 * changed(). Each call to changed() hands over what has gathered since the last one and empties
 * it, so an expectation depends on the reads before it. The second test takes the failing path,
 * where watch() refuses and error() says which folder was at fault.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/os/file_watcher.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;
namespace fs = std::filesystem;

TEST(File_watcher, ReportsWritesRenamesAndRemovalsOfWatchedFilesOnlyOnce) {
    Temp_dir dir;
    const fs::path scene = dir / "Level.json", other = dir / "Other.json";
    test_support::write_file(scene, "a");
    File_watcher w;
    ASSERT_TRUE(w.available()) << w.error();
    ASSERT_TRUE(w.watch(scene));
    EXPECT_TRUE(w.changed().empty());

    // Two writes to one path come back as a single entry, so repeated events are merged until they
    // are read.
    test_support::write_file(scene, "b");
    test_support::write_file(scene, "c");
    test_support::write_file(other, "x");  // not watched
    EXPECT_EQ(w.changed(), std::vector<fs::path>{scene});
    EXPECT_TRUE(w.changed().empty());

    // Saved through a new file and a rename, as editors do.
    test_support::write_file(dir / "Level.json.tmp", "d");
    fs::rename(dir / "Level.json.tmp", scene);
    EXPECT_EQ(w.changed(), std::vector<fs::path>{scene});
    fs::remove(scene);
    EXPECT_EQ(w.changed(), std::vector<fs::path>{scene});
    // Put back after its removal (a revert), then moved away.
    test_support::write_file(scene, "r");
    EXPECT_EQ(w.changed(), std::vector<fs::path>{scene});
    fs::rename(scene, dir / "Level.json.bak");
    EXPECT_EQ(w.changed(), std::vector<fs::path>{scene});
    fs::rename(dir / "Level.json.bak", scene);
    EXPECT_EQ(w.changed(), std::vector<fs::path>{scene}) << "moved back in";

    // A write after clear() goes unreported, so the watch itself is gone and not just the pending
    // list.
    w.clear();
    test_support::write_file(scene, "e");
    EXPECT_TRUE(w.changed().empty());
}

TEST(File_watcher, AFolderThatCannotBeWatchedIsNamed) {
    File_watcher w;
    ASSERT_TRUE(w.available()) << w.error();
    EXPECT_FALSE(w.watch("/no/such/folder/Level.json"));
    EXPECT_NE(w.error().find("/no/such/folder"), std::string::npos) << w.error();
}
