#pragma once
// The assets folder an engine plays from: its scene manager's, once that is configured.

#include <filesystem>

namespace platform {

class Engine;

// The assets folder of the engine's scene manager once it is configured, else
// Asset_paths::default_root(). `engine` may be null.
std::filesystem::path media_root(const Engine* engine);

// <assets folder>/StreamingAssets, the assets folder being media_root(engine); `engine` may be
// null. The folder may not exist; readers report the missing file.
std::filesystem::path streaming_assets_path(const Engine* engine);

}  // namespace platform
