/*
 * Holds 8-bit pictures in memory and moves them to and from image files through stb. Reading
 * decodes the whole file from memory and copies the result into an Rgba_image; writing encodes
 * into a string and then saves that. Rows stay top first both ways, so only callers with
 * bottom-first rows need flip_rows. Failures come back as an empty image or false, with the cause
 * in `error`.
 */
#include "platform/render/rgba_image.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

#include "platform/assets/asset_reader.h"
#include "platform/os/atomic_save.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

namespace platform {

static_assert(sizeof(Rgba8) == 4, "pixels are uploaded and written as packed bytes");

Rgba_image::Rgba_image(int width, int height, Rgba8 fill) {
    // Returning here leaves width and height at 0, in step with the empty pixel list.
    if (width < 1 || height < 1) return;
    width_ = width;
    height_ = height;
    // Widened before multiplying, so a large picture's pixel count does not overflow int.
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
}

void Rgba_image::flip_rows() {
    const auto w = static_cast<ptrdiff_t>(width_);
    // The middle row of an odd height stays put: with 5 rows, 0 swaps with 4 and 1 with 3. An
    // empty image starts with bottom at -1 and does nothing.
    for (int top = 0, bottom = height_ - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(pixels_.begin() + top * w, pixels_.begin() + (top + 1) * w,
                         pixels_.begin() + bottom * w);
}

Rgba8 to_rgba8(Color c) {
    auto byte = [](float v) {
        // Halves round up: 0.5 gives 127.5, stored as 128; 1.5 is clamped first and gives 255.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    };
    return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

Rgba_image read_png(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> bytes = read_asset(file);
    if (!bytes) {
        error = file.string() + ": cannot be opened";
        return {};
    }
    int w = 0, h = 0, channels = 0;
    // The final 4 asks for RGBA whatever the file holds; `channels` receives the file's own count
    // and is not used.
    unsigned char* decoded =
        stbi_load_from_memory(reinterpret_cast<const unsigned char*>(bytes->data()),
                              static_cast<int>(bytes->size()), &w, &h, &channels, 4);
    if (!decoded) {
        error = file.string() + ": not a readable image (" + stbi_failure_reason() + ")";
        return {};
    }
    Rgba_image image(w, h);
    std::memcpy(image.data(), decoded, static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    // The decoder's buffer is ours to free once the pixels are copied.
    stbi_image_free(decoded);
    return image;
}

bool write_png(const std::filesystem::path& file, const Rgba_image& image, std::string& error) {
    if (image.empty()) {
        error = file.string() + ": nothing to write (the image is empty)";
        return false;
    }
    // Encoded in memory and saved whole: the writer's own file output does not check its
    // writes, so a full disk or a file-size limit left an empty or cut picture behind a success.
    std::string png;
    // The encoder may deliver its output in several pieces, so each is appended.
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data),
                                                   static_cast<std::size_t>(size));
    };
    // The last argument is the bytes per row; rows are packed without padding.
    if (!stbi_write_png_to_func(append, &png, image.width(), image.height(), 4, image.data(),
                                image.width() * 4)) {
        error = file.string() + ": cannot be written (the picture could not be encoded)";
        return false;
    }
    return save_text_file(file, png, error);
}

}  // namespace platform
