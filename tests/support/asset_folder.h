#pragma once
// An assets folder in a temporary directory, for tests that read scene files.

#include <filesystem>
#include <string>
#include <vector>

#include "platform/assets/asset_paths.h"
#include "support/temp_dir.h"

namespace test_support {

class Asset_folder {
  public:
    Asset_folder() = default;

    const std::filesystem::path& root() const { return dir_.path(); }
    platform::Asset_paths paths() const { return platform::Asset_paths(dir_.path()); }

    // build.json listing `scenes` in build order.
    void write_build(const std::vector<std::string>& scenes);
    // scenes/<name>.json and templates/<name>.json.
    void write_scene(const std::string& name, const std::string& json);
    void write_template(const std::string& name, const std::string& json);
    // Any file, relative to the root; folders are made as needed.
    void write(const std::string& relative, const std::string& text);
    std::string read(const std::string& relative) const;
    // Copies a whole assets folder (the shipped one) into this one.
    void copy_from(const std::filesystem::path& source);

  private:
    Temp_dir dir_;
};

// The shipped assets folder ($RAGSHOT_ASSETS, set by CTest).
std::filesystem::path shipped_assets();

}  // namespace test_support
