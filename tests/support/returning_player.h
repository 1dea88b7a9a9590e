#pragma once
// A data folder of a player past the first start, so that the main menu stays the main menu
// instead of playing the first start's intro.

#include <filesystem>

namespace test_support {

// Creates `data_dir` when missing and stores that the intro has been seen.
void make_returning_player(const std::filesystem::path& data_dir);

}  // namespace test_support
