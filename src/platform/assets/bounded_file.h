#pragma once
// Reading a whole file without trusting it: every kind of file the game reads has a bound on its
// size, and nothing larger is read. A regular file is measured before it is read; a stream (a
// pipe, a device) has no size to ask, so at most one byte past the bound is read before it is
// refused. Either way the bound holds however the file changes while it is read.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// Bounds of the files the game reads, in bytes. The shipped files are far below each: the
// largest scene is 64 KB, the largest sound 353 KB, the video 142 KB.
inline constexpr std::uint64_t k_max_text_file_bytes = std::uint64_t{16} << 20;   // scenes, templates, lists, shaders, language files
inline constexpr std::uint64_t k_max_asset_file_bytes = std::uint64_t{64} << 20;  // fonts, images, baked meshes, anything else
inline constexpr std::uint64_t k_max_video_file_bytes = std::uint64_t{256} << 20; // video held in memory (read from a pack)

// "is 10737418240 bytes, more than the 16777216 it may have" (a size known), or "holds more
// than the 16777216 bytes it may have" (a stream).
std::string too_large_reason(std::optional<std::uint64_t> size, std::uint64_t max_bytes);

// The whole file at `path` when it holds at most `max_bytes`; nothing with `error` set to the
// reason (without the path) when it is missing, cannot be read or is larger. Running out of
// memory is such a reason too.
std::optional<std::string> read_file_bounded(const std::filesystem::path& path,
                                             std::uint64_t max_bytes, std::string& error);

}  // namespace platform
