#pragma once
// The navigation mesh as Detour holds it, and the two ways to get one: built from the scene's
// surfaces with Recast (nav_mesh_build.cpp) or read from a baked file (nav_mesh_file.cpp).
// Used by the navigation's files only; Recast and Detour stay behind them.

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/navigation/navigation.h"

namespace platform {

static_assert(sizeof(dtPolyRef) <= sizeof(Nav_poly_ref));

struct Free_nav_mesh {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct Free_query {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

struct Navigation::Mesh {
    std::unique_ptr<dtNavMesh, Free_nav_mesh> nav;
    std::unique_ptr<dtNavMeshQuery, Free_query> query;
    // Path searches first go to this one, with few search nodes.
    std::unique_ptr<dtNavMeshQuery, Free_query> small_query;
    dtQueryFilter filter;
    int polygons = 0;
    Vec3 bmin{}, bmax{};
    // The mesh's agent climb, units: Detour's nearest-polygon measure subtracts it.
    float climb = 0;
    // The last search of the whole mesh for a nearest point: where from, and what it found.
    Vec3 last_nearest_from{};
    Nav_location last_nearest;
    // Island (connected part) of each polygon by its index in the single tile.
    std::vector<int> island;
    std::vector<dtPolyRef> refs;
    // find_path's corridor buffer, kept so that each search does not clear 4096 entries anew.
    std::vector<dtPolyRef> path_polys;

    int island_of(dtPolyRef ref) const {
        unsigned i = nav->decodePolyIdPoly(ref);
        return i < island.size() ? island[i] : -1;
    }
};

namespace navmesh {

inline const float* f3(const Vec3& v) {
    return &v.x;
}
inline Vec3 v3(const float* f) {
    return {f[0], f[1], f[2]};
}

struct Obstacle_footprint {
    std::vector<float> outline;  // x, y, z per vertex
    float bottom = 0, top = 0;
};

struct Build_result {
    std::unique_ptr<dtNavMesh, Free_nav_mesh> nav;
    int polygons = 0;
    std::string error;
    std::vector<unsigned char> data;  // Detour's tile data, kept when asked for (baking)
};

// The walkable and obstacle triangles of every surface of the active scene, in world units.
struct Geometry {
    std::vector<float> walkable_verts, obstacle_verts;
    std::vector<unsigned char> walkable_areas;
    std::vector<Obstacle_footprint> footprints;
    Vec3 bmin{std::numeric_limits<float>::max(), std::numeric_limits<float>::max(),
              std::numeric_limits<float>::max()};
    Vec3 bmax{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
              -std::numeric_limits<float>::max()};
    int surfaces = 0;

    void grow(Vec3 p) {
        bmin = {std::min(bmin.x, p.x), std::min(bmin.y, p.y), std::min(bmin.z, p.z)};
        bmax = {std::max(bmax.x, p.x), std::max(bmax.y, p.y), std::max(bmax.z, p.z)};
    }
};

Geometry gather(Engine& engine, const Nav_settings& s);
// Recast's build of the mesh; `keep_data` keeps Detour's tile data for a baked file.
Build_result run_recast(Geometry& g, const Nav_settings& s, bool keep_data);

// --- Baked files ---

// The digest of everything a build reads: a baked file made from other geometry or settings
// is out of date.
std::uint64_t geometry_digest(const Geometry& g, const Nav_settings& s);

// A file: the magic, the format, the digest of what it was built from, the polygon count, the
// size of Detour's tile data and the data itself (this machine's byte order, as Detour's).
constexpr char k_baked_magic[8] = {'R', 'S', 'N', 'A', 'V', 'M', 'S', 'H'};
constexpr std::uint32_t k_baked_format = 1;
// Larger files are not baked meshes of a course.
constexpr std::uint32_t k_baked_max_bytes = 64u << 20;

struct Baked_header {
    char magic[8];
    std::uint32_t format;
    std::uint32_t data_size;
    std::uint64_t digest;
    std::int32_t polygons;
    std::uint32_t reserved;
};

struct Baked_file {
    Baked_mesh_state state = Baked_mesh_state::missing;
    Baked_header header{};
    std::vector<unsigned char> data;  // read only when the digest matches
    std::string fault;                // why it is unreadable, when it is
};

Baked_file read_baked(const std::filesystem::path& file, std::uint64_t digest);
// The mesh of a current baked file; empty (error set) when Detour does not take the data.
Build_result load_baked(const Baked_file& b);
bool write_baked(const std::filesystem::path& file, std::uint64_t digest, int polygons,
                 const std::vector<unsigned char>& data, std::string& error);

}  // namespace navmesh
}  // namespace platform
