#pragma once
// GPU copies of what the scene draws: textures, meshes (kept per mesh while it lives), sprites
// from PNG files and the glyphs of texts.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math/vec.h"
#include "platform/render/gl/gl.h"

namespace platform {

class Font_face;
class Mesh;
class Rgba_image;

class Gl_texture {
  public:
    Gl_texture() = default;
    ~Gl_texture() { reset(); }
    Gl_texture(const Gl_texture&) = delete;
    Gl_texture& operator=(const Gl_texture&) = delete;
    Gl_texture(Gl_texture&& o) noexcept { *this = std::move(o); }
    Gl_texture& operator=(Gl_texture&& o) noexcept;

    // RGBA8 (`pixels` may be null: undefined contents), linear filtering, clamped edges.
    void create_rgba(int width, int height, const void* pixels);
    // One coverage byte per pixel.
    void create_coverage(int width, int height);
    // Replaces the pixels of an RGBA texture of the same size, or makes it anew.
    void upload_rgba(int width, int height, const void* pixels);
    void reset();

    GLuint id() const { return id_; }
    int width() const { return width_; }
    int height() const { return height_; }
    explicit operator bool() const { return id_ != 0; }

  private:
    GLuint id_ = 0;
    int width_ = 0;
    int height_ = 0;
};

struct Gl_mesh {
    GLuint vao = 0, vertex_buffer = 0, index_buffer = 0;
    GLsizei index_count = 0;
};

// One GPU copy per mesh, dropped once the mesh is gone.
class Gl_mesh_cache {
  public:
    ~Gl_mesh_cache();
    const Gl_mesh& get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the copies of meshes that no longer exist.
    void purge();

  private:
    struct Entry {
        std::weak_ptr<const Mesh> mesh;
        Gl_mesh gpu;
    };
    std::unordered_map<const Mesh*, Entry> entries_;
};

// Sprites by asset name: <assets>/sprites/<name>.png, loaded on first use and kept. A sprite that
// cannot be loaded is logged once and reads as null.
class Gl_sprite_cache {
  public:
    explicit Gl_sprite_cache(std::filesystem::path assets_root) : root_(std::move(assets_root)) {}
    const Gl_texture* get(const std::string& name);

  private:
    std::filesystem::path root_;
    std::unordered_map<std::string, std::unique_ptr<Gl_texture>> sprites_;
};

// Rasterised glyphs of every font and size in one coverage texture, packed in shelves. When it
// fills up, the glyphs that do not fit are skipped for the frame and the atlas starts afresh at
// the next one.
class Gl_glyph_atlas {
  public:
    struct Glyph {
        Vec2 uv_min, uv_max;  // texture coordinates of the bitmap, v down
        int width = 0, height = 0;
        int left = 0, top = 0;  // bitmap corner from the pen on the baseline, pixels, y up
    };
    static constexpr int k_size = 2048;

    // The glyph at an integral pixel size, rasterised on first use; null when the atlas is full.
    const Glyph* get(const Font_face& face, int glyph, int pixel_size);
    const Gl_texture& texture() const { return texture_; }
    // Starts afresh when the atlas filled up during the last frame.
    void begin_frame();

  private:
    struct Key {
        const Font_face* face;
        int glyph;
        int size;
        bool operator==(const Key&) const = default;
    };
    struct Key_hash {
        size_t operator()(const Key& k) const;
    };
    void clear();

    Gl_texture texture_;
    std::unordered_map<Key, Glyph, Key_hash> glyphs_;
    int shelf_x_ = 0, shelf_y_ = 0, shelf_height_ = 0;
    bool full_ = false;
};

}  // namespace platform
