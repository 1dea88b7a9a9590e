#pragma once
// The streaming-assets folder: files that the game ships unchanged beside its other assets
// (StreamingAssets/ under the assets folder) and only reads, such as the language files; and
// reading whole files from it.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The folder of an engine is streaming_assets_path (platform/scene/engine_assets.h).

// True for a name that stays inside the folder it is joined to: not empty, not "." or "..", and
// without '/', '\\' or NUL. Names that come from data are checked with this before they are
// joined to a path.
bool is_plain_file_name(std::string_view name);

// True when `path` names an existing regular file (or a link to one).
bool file_exists(const std::filesystem::path& path);

// The whole file, byte for byte; nothing when it cannot be read, with `error` (when given) set
// to a message naming the file and the reason.
std::optional<std::string> read_text_file(const std::filesystem::path& path,
                                          std::string* error = nullptr);

}  // namespace platform
