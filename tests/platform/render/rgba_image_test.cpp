#include <gtest/gtest.h>

#include <fstream>

#include "platform/render/rgba_image.h"
#include "support/temp_dir.h"

using namespace platform;
using test_support::Temp_dir;

namespace {

TEST(Rgba_image, APngKeepsEveryPixelAndItsRowOrder) {
    Temp_dir dir;
    Rgba_image image(3, 2, {10, 20, 30, 255});
    image.at(0, 0) = {255, 0, 0, 255};
    image.at(2, 1) = {0, 0, 255, 128};
    std::string error;
    ASSERT_TRUE(write_png(dir / "a.png", image, error)) << error;
    Rgba_image back = read_png(dir / "a.png", error);
    ASSERT_EQ(back.width(), 3);
    ASSERT_EQ(back.height(), 2);
    EXPECT_EQ(back.pixels(), image.pixels());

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
    EXPECT_EQ(to_rgba8({1.5f, 0.5f, -1, 1}), (Rgba8{255, 128, 0, 255}));
}

}  // namespace
