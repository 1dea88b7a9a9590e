/*
 * Keeps navigation meshes in files and decides whether a stored one still fits the scene. A digest
 * of the gathered geometry and settings is written into the header, and on reading it is compared
 * with one computed afresh from the current scene. Only a file that passes each check gets its
 * tile data copied out and the state `current`, which is what the loading step expects. Writing
 * puts the fixed header in front of Detour's bytes.
 */
#include "platform/navigation/nav_mesh.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "platform/assets/asset_reader.h"
#include "platform/navigation/baked_mesh_check.h"
#include "platform/os/atomic_save.h"

namespace platform::navmesh {
namespace {

// FNV-1a over everything a build reads: change any of it and the digest changes.
class Digest {
  public:
    // Carries on from the hash so far, so the order of the calls counts as much as their content.
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    // Hashes the raw bytes of the value, so it suits plain numbers; padding inside a struct would
    // make the digest vary.
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    // The length goes in first, so that moving an element from one list to the next changes the
    // digest: {1}, {2, 3} differs from {1, 2}, {3}.
    template <class T>
    void list(const std::vector<T>& v) {
        value(v.size());
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
    }
    std::uint64_t get() const { return h_; }

  private:
    std::uint64_t h_ = 1469598103934665603ull;
};

}  // namespace

// Baking and checking both come through here, so a changed order makes existing files stale. The
// bounds are left out because they follow from the vertices.
std::uint64_t geometry_digest(const Geometry& g, const Nav_settings& s) {
    Digest d;
    d.value(k_baked_format);
    // The build's code counts too: a Detour with another data layout makes other bytes.
    d.value(DT_NAVMESH_VERSION);
    // Each setting that gather or run_recast reads has to be listed, or a change to it would leave
    // old files current.
    for (float f : {s.agent_radius, s.agent_height, s.agent_max_climb, s.agent_max_slope,
                    s.cell_size, s.cell_height, s.min_region_area})
        d.value(f);
    d.list(g.walkable_verts);
    d.list(g.walkable_areas);
    d.list(g.obstacle_verts);
    d.value(g.footprints.size());
    for (const Obstacle_footprint& f : g.footprints) {
        d.list(f.outline);
        d.value(f.bottom);
        d.value(f.top);
    }
    return d.get();
}

Baked_file read_baked(const std::filesystem::path& file, std::uint64_t digest) {
    Baked_file b;
    // Through the asset reader, so that a packed game finds its baked meshes too.
    if (!asset_exists(file)) return b;
    // Set ahead, so that the early returns below report an unreadable file unless they say
    // otherwise.
    b.state = Baked_mesh_state::unreadable;
    b.fault = "not a baked navigation mesh";
    std::string why;
    const std::optional<std::string> bytes = read_asset(file, &why, sizeof b.header + k_baked_max_bytes);
    if (!bytes) {
        // build_named puts the path in its own message, so a leading path is cut off here.
        const std::string prefix = file.string() + ": ";
        if (why.starts_with(prefix)) b.fault = why.substr(prefix.size());
        return b;
    }
    if (bytes->size() < sizeof b.header) return b;
    std::memcpy(&b.header, bytes->data(), sizeof b.header);
    if (std::memcmp(b.header.magic, k_baked_magic, sizeof k_baked_magic) != 0 ||
        b.header.format != k_baked_format || b.header.data_size == 0 ||
        b.header.data_size > k_baked_max_bytes || b.header.polygons <= 0)
        return b;
    // Compared before the length and the content, so a file for other geometry counts as stale
    // even when it is also cut short.
    if (b.header.digest != digest) {
        b.state = Baked_mesh_state::stale;
        return b;
    }
    // The header takes 32 bytes: if it announces 1000 bytes of data and the file has 932, then 900
    // are held and it is cut short.
    if (const std::size_t held = bytes->size() - sizeof b.header; held != b.header.data_size) {
        b.fault = std::string(held < b.header.data_size ? "cut short" : "longer than its header says") +
                  " (its header gives " + std::to_string(b.header.data_size) +
                  " bytes of mesh data, the file holds " + std::to_string(held) + ")";
        return b;
    }
    const auto* data = reinterpret_cast<const unsigned char*>(bytes->data()) + sizeof b.header;
    // Detour trusts the counts in its data: they are checked against the data first.
    if (std::string fault = detour_tile_fault({data, b.header.data_size}); !fault.empty()) {
        b.fault = "broken: " + fault;
        return b;
    }
    b.data.assign(data, data + b.header.data_size);
    b.state = Baked_mesh_state::current;
    b.fault.clear();
    return b;
}

// The mesh of a current baked file; empty (error set) when Detour does not take the data.
Build_result load_baked(const Baked_file& b) {
    Build_result result;
    // Detour frees this buffer itself under DT_TILE_FREE_DATA, so it must come from dtAlloc; the
    // bytes in `b` stay untouched.
    auto* data = static_cast<unsigned char*>(dtAlloc(static_cast<int>(b.data.size()), DT_ALLOC_PERM));
    if (!data) {
        result.error = "out of memory";
        return result;
    }
    std::memcpy(data, b.data.data(), b.data.size());
    result.nav.reset(dtAllocNavMesh());
    if (!result.nav ||
        dtStatusFailed(result.nav->init(data, static_cast<int>(b.data.size()), DT_TILE_FREE_DATA))) {
        if (!result.nav) dtFree(data);
        result.nav.reset();
        result.error = "Detour does not take its data";
        return result;
    }
    // The cast picks the public const getTile; the non-const overload is private to dtNavMesh.
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*result.nav).getTile(0);
    // The count in the file's header is stored apart from the tile data, so the two are compared
    // before it is reported as the mesh's.
    if (!tile || !tile->header || tile->header->polyCount != b.header.polygons) {
        result.nav.reset();
        result.error = "its polygon count does not match its data";
        return result;
    }
    result.polygons = b.header.polygons;
    return result;
}

bool write_baked(const std::filesystem::path& file, std::uint64_t digest, int polygons,
                 const std::vector<unsigned char>& data, std::string& error) {
    // Zeroed first, so `reserved` is written as 0.
    Baked_header h{};
    std::memcpy(h.magic, k_baked_magic, sizeof h.magic);
    h.format = k_baked_format;
    h.data_size = static_cast<std::uint32_t>(data.size());
    h.digest = digest;
    h.polygons = polygons;
    // Whole or not at all: a failed write leaves the old file as it was.
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(data.data()), data.size());
    if (!save_text_file(file, bytes, error)) {
        // `error` comes back from the save with the reason, and is wrapped here with the path.
        error = "'" + file.string() + "' cannot be written: " + error;
        return false;
    }
    return true;
}

}  // namespace platform::navmesh
