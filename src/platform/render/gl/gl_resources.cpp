/*
 * Uploads pixels, vertices and glyph bitmaps to OpenGL and hands out the resulting objects, so a
 * current context is needed wherever something is created or deleted. Gl_texture owns one texture
 * name and is the building block of the sprite cache and the glyph atlas. The caches share one
 * pattern: look up a key, build the entry on a miss, and return a pointer or reference into the
 * cache, valid only until that entry is dropped. Meshes leave through purge() or when their
 * address is reused, glyphs all together when begin_frame() finds the atlas full.
 */
#include "platform/render/gl/gl_resources.h"

#include <algorithm>

#include "platform/base/log.h"
#include "platform/assets/asset_paths.h"
#include "platform/render/font.h"
#include "platform/render/mesh.h"
#include "platform/render/rgba_image.h"

namespace platform {

// --- Textures ------------------------------------------------------------------------------

Gl_texture& Gl_texture::operator=(Gl_texture&& o) noexcept {
    // Without this check a self-move would delete the texture and then keep its dead name.
    if (this == &o) return *this;
    reset();
    id_ = o.id_;
    width_ = o.width_;
    height_ = o.height_;
    // The source gives up the name, otherwise its destructor would delete the texture now owned
    // here.
    o.id_ = 0;
    return *this;
}

void Gl_texture::create_rgba(int width, int height, const void* pixels) {
    reset();
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The default minifying filter expects mipmaps; only level 0 is uploaded, so the texture would
    // be incomplete without this.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width_ = width;
    height_ = height;
}

void Gl_texture::create_coverage(int width, int height) {
    reset();
    glGenTextures(1, &id_);
    glBindTexture(GL_TEXTURE_2D, id_);
    // Texels not yet written by a glyph must read as no coverage, and a null pointer would leave
    // them undefined.
    std::vector<std::uint8_t> zero(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // Rows of single bytes need not be multiples of four: at alignment 4 a 13-byte row would be
    // read as 16 bytes, past the end of the data.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    width_ = width;
    height_ = height;
}

void Gl_texture::upload_rgba(int width, int height, const void* pixels) {
    // A change of size makes a new texture, so an id taken earlier must not be kept across this
    // call.
    if (!id_ || width != width_ || height != height_) {
        create_rgba(width, height, pixels);
        return;
    }
    glBindTexture(GL_TEXTURE_2D, id_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
}

void Gl_texture::reset() {
    // The guard lets an empty texture be destroyed without any OpenGL call.
    if (id_) glDeleteTextures(1, &id_);
    id_ = 0;
    width_ = height_ = 0;
}

// --- Meshes --------------------------------------------------------------------------------

namespace {

// Packs each vertex as eight floats (32 bytes): position at byte 0, normal at 12, texture
// coordinates at 24. The attribute locations 0, 1 and 2 set here must match the inputs of the
// shaders that draw the mesh.
Gl_mesh upload(const Mesh& mesh) {
    std::vector<float> interleaved;
    const auto& v = mesh.vertices();
    const auto& n = mesh.normals();
    const auto& uv = mesh.uvs();
    interleaved.reserve(v.size() * 8);
    for (size_t i = 0; i < v.size(); ++i) {
        // Normals and texture coordinates may be shorter than the positions; missing ones become
        // straight up and the default Vec2.
        Vec3 normal = i < n.size() ? n[i] : Vec3{0, 1, 0};
        Vec2 t = i < uv.size() ? uv[i] : Vec2{};
        interleaved.insert(interleaved.end(),
                           {v[i].x, v[i].y, v[i].z, normal.x, normal.y, normal.z, t.x, t.y});
    }
    Gl_mesh g;
    glGenVertexArrays(1, &g.vao);
    glBindVertexArray(g.vao);
    glGenBuffers(1, &g.vertex_buffer);
    glBindBuffer(GL_ARRAY_BUFFER, g.vertex_buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &g.index_buffer);
    // The vertex array records this binding, so it has to be bound already and must be unbound
    // before the index buffer is.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.index_buffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices().size() * sizeof(std::uint32_t)),
                 mesh.indices().data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(6 * sizeof(float)));
    glBindVertexArray(0);
    g.index_count = static_cast<GLsizei>(mesh.indices().size());
    return g;
}

void release(Gl_mesh& g) {
    glDeleteBuffers(1, &g.vertex_buffer);
    glDeleteBuffers(1, &g.index_buffer);
    glDeleteVertexArrays(1, &g.vao);
    // Zeroed names make a second release harmless, as OpenGL ignores deletion of name 0.
    g = {};
}

}  // namespace

Gl_mesh_cache::~Gl_mesh_cache() {
    for (auto& [key, e] : entries_) release(e.gpu);
}

// The mesh must not be null. Its data is read once, on the miss, so later changes to the same mesh
// object do not reach the GPU copy.
const Gl_mesh& Gl_mesh_cache::get(const std::shared_ptr<const Mesh>& mesh) {
    auto it = entries_.find(mesh.get());
    if (it != entries_.end()) {
        // The key is a bare address, so the weak reference decides whether the entry still belongs
        // to this mesh; an expired one locks to null and fails the comparison.
        if (it->second.mesh.lock() == mesh) return it->second.gpu;
        // The address was reused by a new mesh.
        release(it->second.gpu);
        entries_.erase(it);
    }
    Entry e{mesh, upload(*mesh)};
    return entries_.emplace(mesh.get(), e).first->second.gpu;
}

void Gl_mesh_cache::purge() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            release(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// --- Sprites -------------------------------------------------------------------------------

const Gl_texture* Gl_sprite_cache::get(const std::string& name) {
    auto it = sprites_.find(name);
    if (it != sprites_.end()) return it->second.get();
    std::unique_ptr<Gl_texture> texture;
    std::string stem = name.ends_with(".png") ? name.substr(0, name.size() - 4) : name;
    // Checked before the name becomes part of a file path.
    if (!is_valid_asset_name(stem)) {
        log_error("sprite '" + name +
                  "': not a sprite name (letters, digits, '_' and '-', with or without .png); "
                  "drawn as its plain colour");
    } else {
        std::string error;
        Rgba_image image = read_png(root_ / "sprites" / (stem + ".png"), error);
        if (image.empty()) {
            log_error("sprite '" + name + "': " + error + "; drawn as its plain colour");
        } else {
            texture = std::make_unique<Gl_texture>();
            texture->create_rgba(image.width(), image.height(), image.data());
        }
    }
    // Failures are stored too, as null, so the file is not tried and the error not logged at every
    // draw.
    return sprites_.emplace(name, std::move(texture)).first->second.get();
}

// --- Glyphs --------------------------------------------------------------------------------

size_t Gl_glyph_atlas::Key_hash::operator()(const Key& k) const {
    // Shifting the running hash between the fields makes their order count; a plain XOR would give
    // glyph 12 at size 20 the same hash as glyph 20 at size 12.
    size_t h = std::hash<const void*>()(k.face);
    h ^= std::hash<int>()(k.glyph) + 0x9e3779b9 + (h << 6) + (h >> 2);
    h ^= std::hash<int>()(k.size) + 0x9e3779b9 + (h << 6) + (h >> 2);
    return h;
}

void Gl_glyph_atlas::clear() {
    if (!texture_) texture_.create_coverage(k_size, k_size);
    glyphs_.clear();
    shelf_x_ = shelf_y_ = shelf_height_ = 0;
    full_ = false;
}

void Gl_glyph_atlas::begin_frame() {
    // Restarting only between frames keeps the texture coordinates already handed out during a
    // frame valid until it ends.
    if (!texture_ || full_) clear();
}

const Gl_glyph_atlas::Glyph* Gl_glyph_atlas::get(const Font_face& face, int glyph, int pixel_size) {
    if (!texture_) clear();
    Key key{&face, glyph, pixel_size};
    if (auto it = glyphs_.find(key); it != glyphs_.end()) return &it->second;
    // Tested after the lookup, so glyphs already in the atlas are still served once it is full.
    if (full_) return nullptr;
    Glyph_bitmap bitmap = face.rasterize(glyph, static_cast<float>(pixel_size));
    Glyph g;
    g.width = bitmap.width;
    g.height = bitmap.height;
    g.left = bitmap.left;
    g.top = bitmap.top;
    // A glyph without pixels, such as a space, takes no room but is still cached.
    if (bitmap.width > 0) {
        constexpr int pad = 1;
        // A bitmap too large for an empty atlas is refused first, since starting a new shelf could
        // not make it fit. The widest accepted is 2047 pixels, plus one of padding.
        if (bitmap.width + pad > k_size || bitmap.height + pad > k_size) {
            full_ = true;
            return nullptr;
        }
        // The next shelf starts below the tallest glyph of this one. With shelf_x_ at 2040, a
        // bitmap 10 wide needs 2051 > 2048 and wraps; if shelf_height_ is 21, shelf_y_ moves down
        // by 21. This comes before the bottom check, which needs the new shelf_y_.
        if (shelf_x_ + bitmap.width + pad > k_size) {
            shelf_y_ += shelf_height_;
            shelf_x_ = 0;
            shelf_height_ = 0;
        }
        if (shelf_y_ + bitmap.height + pad > k_size) {
            full_ = true;
            return nullptr;
        }
        glBindTexture(GL_TEXTURE_2D, texture_.id());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, shelf_x_, shelf_y_, bitmap.width, bitmap.height, GL_RED,
                        GL_UNSIGNED_BYTE, bitmap.coverage.data());
        const float s = 1.0f / static_cast<float>(k_size);
        // The coordinates span the bitmap without its padding: at shelf_x_ 512 and width 256, u
        // runs from 0.25 to 0.375.
        g.uv_min = {static_cast<float>(shelf_x_) * s, static_cast<float>(shelf_y_) * s};
        g.uv_max = {static_cast<float>(shelf_x_ + bitmap.width) * s,
                    static_cast<float>(shelf_y_ + bitmap.height) * s};
        // The padding keeps linear filtering at a glyph's edge from picking up its neighbour.
        shelf_x_ += bitmap.width + pad;
        shelf_height_ = std::max(shelf_height_, bitmap.height + pad);
    }
    return &glyphs_.emplace(key, g).first->second;
}

}  // namespace platform
