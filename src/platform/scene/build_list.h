#pragma once
// The build list (assets/build.json): the scene names in build order; a scene's build index is
// its position in the list.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/load_error.h"

namespace platform {

class Build_list {
  public:
    Build_list() = default;
    explicit Build_list(std::vector<std::string> names) : names_(std::move(names)) {}

    // Reads {"scenes": ["Main_menu", "Level_1", ...]}. Problems go to `errors` (naming the file
    // and the entry) and leave the list empty.
    static Build_list read(const std::filesystem::path& file, std::vector<Load_error>& errors);

    int size() const { return static_cast<int>(names_.size()); }
    // The name at a build index, or null when the index is outside the list.
    const std::string* name(int index) const;
    // The build index of a scene name, or -1.
    int index_of(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }

  private:
    std::vector<std::string> names_;
};

}  // namespace platform
