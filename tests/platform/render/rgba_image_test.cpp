/*
 * Checks that 8-bit images survive being written to PNG and read back, and that failures are
 * reported with the file's name. Most checks go through a temporary folder: write, read, compare.
 * The last test makes a write fail half way by running it in a child process with a small
 * file-size limit, then checks from the parent that the earlier picture is still there.
 */
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "platform/render/rgba_image.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;

namespace {

TEST(Rgba_image, APngKeepsEveryPixelAndItsRowOrder) {
    Temp_dir dir;
    Rgba_image image(3, 2, {10, 20, 30, 255});
    image.at(0, 0) = {255, 0, 0, 255};
    // A half-transparent pixel must come back with its blue still at 255, so colours are not
    // scaled by alpha on the way.
    image.at(2, 1) = {0, 0, 255, 128};
    std::string error;
    ASSERT_TRUE(write_png(dir / "a.png", image, error)) << error;
    Rgba_image back = read_png(dir / "a.png", error);
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    EXPECT_EQ(back.pixels(), image.pixels());

    // With two rows, row 0 becomes row 1 and the columns stay as they are.
    back.flip_rows();
    EXPECT_EQ(back.at(0, 1), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(back.at(2, 0), (Rgba8{0, 0, 255, 128}));
}

TEST(Rgba_image, FilesThatCannotBeReadOrWrittenAreNamed) {
    Temp_dir dir;
    std::ofstream(dir / "broken.png") << "no picture";
    std::string error;
    EXPECT_TRUE(read_png(dir / "missing.png", error).empty());
    EXPECT_NE(error.find("missing.png: cannot be opened"), std::string::npos) << error;
    EXPECT_TRUE(read_png(dir / "broken.png", error).empty());
    EXPECT_NE(error.find("broken.png: not a readable image"), std::string::npos) << error;
    EXPECT_FALSE(write_png(dir / "no_folder" / "x.png", Rgba_image(1, 1), error));
    EXPECT_NE(error.find("x.png: cannot be written"), std::string::npos) << error;
    EXPECT_FALSE(write_png(dir / "empty.png", Rgba_image(), error));
    // Values outside 0 to 1 are clamped and the rest rounded: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(to_rgba8({1.5f, 0.5f, -1, 1}), (Rgba8{255, 128, 0, 255}));
}

// A screenshot on a full disk or under a file-size limit used to report success and leave an
// empty or cut picture: now it fails naming the fault, and a picture already there stays whole.
TEST(Rgba_image, AWriteThatCannotFinishFailsAndLeavesTheOldFileWhole) {
    Temp_dir dir;
    const auto file = dir / "shot.png";
    std::string error;
    ASSERT_TRUE(write_png(file, Rgba_image(2, 2, Rgba8{1, 2, 3, 255}), error)) << error;
    const std::string before = test_support::read_file(file);
    // A plain picture would compress to less than the limit and be written in full, so the pixels
    // are made hard to compress.
    Rgba_image noise(128, 128);
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 128; ++x)
            noise.at(x, y) = Rgba8{static_cast<std::uint8_t>(x * 7 ^ y * 13),
                                   static_cast<std::uint8_t>(x * y), 9, 255};
    // The limit is set in a child because an ordinary process cannot raise a hard limit again, and
    // the parent still has to write the full file below.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        // Writing past the limit raises SIGXFSZ, which ends the process by default. When it is
        // ignored the write fails with an error instead, and that is the path under test.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{4096, 4096};  // the noise takes some 40 KB as a PNG
        // _exit skips the exit handlers and buffered output inherited from the parent, so the
        // child prints no test report. The codes tell the failures apart: 10 the limit was not
        // set, 11 the write succeeded, 12 the message was wrong.
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(10);
        std::string why;
        if (write_png(file, noise, why)) _exit(11);
        _exit(why == file.string() + ": could not be saved (File too large); the file on disk is unchanged" ? 0 : 12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "exit " << WEXITSTATUS(status);
    EXPECT_EQ(test_support::read_file(file), before);
    EXPECT_TRUE(write_png(file, noise, error)) << "without the limit it is written";
    EXPECT_GT(test_support::read_file(file).size(), 4096u);
}

}  // namespace
