#pragma once
// A change of several asset files made all or nothing (a new level touches the level file, the
// level list and the build list). The files' new texts go first into a journal beside the
// build list; once it is saved the change is decided. Then each file is saved in turn and the
// journal removed. A kill or a full disk half-way leaves the journal, and the next change, or
// the same command again, finishes it from there.

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/assets/asset_paths.h"

namespace platform {

using File_texts = std::vector<std::pair<std::filesystem::path, std::string>>;

// The journal of the assets folder `assets` (a hidden file, so no pack holds it).
std::filesystem::path asset_journal_file(const Asset_paths& assets);

// Saves `files` through the journal; `what` says what the change is ("the new level Level_6").
// False with `error` when a save failed: the journal then holds the change, and `error` says
// that running the command again finishes it.
bool save_all_or_nothing(const Asset_paths& assets, const std::string& what, const File_texts& files,
                         std::string& error);

struct Finished_change {
    std::string what;  // empty when no change was left half-done
    std::string error; // empty when it was finished (or there was none)
};
// Finishes the change a journal holds, when there is one.
Finished_change finish_half_done_change(const Asset_paths& assets);
// What a journal left half-done says it is, when there is one (for --validate).
std::optional<std::string> half_done_change(const Asset_paths& assets);

}  // namespace platform
