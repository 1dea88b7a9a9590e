#pragma once
// Compressed sound (Ogg Vorbis) decoded whole through FFmpeg, which video already opens. Called
// only when a clip's samples are first asked for: a headless run never gets here.

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Interleaved float samples of the first audio stream in `bytes`, in `channels` channels (1 or
// 2), at most `max_samples` of them (the rest is dropped). Nothing, with `error` naming `source`
// and what is wrong, when FFmpeg is missing or cannot decode the data.
std::optional<std::vector<float>> decode_sound(std::span<const std::byte> bytes,
                                               std::string_view source, int channels,
                                               std::size_t max_samples, std::string& error);

}  // namespace platform
