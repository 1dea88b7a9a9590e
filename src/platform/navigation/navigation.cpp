#include "platform/navigation/navigation.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <limits>

#include "platform/assets/asset_reader.h"
#include "platform/base/log.h"
#include "platform/navigation/baked_mesh_check.h"
#include "platform/navigation/nav_surface.h"
#include "platform/scene/scene_manager.h"

namespace platform {
namespace {

static_assert(sizeof(dtPolyRef) <= sizeof(Nav_poly_ref));

// Search nodes of one path query: enough for a path across a whole course.
constexpr int k_max_nodes = 32768;
// Search nodes of the query tried first: most searches need far fewer.
constexpr int k_small_search_nodes = 1024;
// Polygons of one corridor.
constexpr int k_max_path_polys = 4096;
// Polygons one move along the surface may pass.
constexpr int k_max_visited = 32;
// Boxes of a search of the whole mesh for the nearest point: half widths, units, each four
// times the last, and how much nearer than the box's edge a point must be to settle it (room
// for the height detail, which may stand a little outside a polygon's bounds).
constexpr float k_nearest_first_reach = 4;
constexpr float k_nearest_last_reach = 256;
constexpr float k_nearest_margin = 0.5f;
// Grid cells a build may use; beyond this the cell width grows.
constexpr double k_max_cells = 4.0e6;

// Recast's own messages, kept so that a failed step can say why.
class Build_context : public rcContext {
  public:
    Build_context() : rcContext(true) { enableTimer(false); }
    std::string messages;

  protected:
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        if (!messages.empty()) messages += "; ";
        messages.append(msg, static_cast<size_t>(std::max(0, len)));
    }
};

struct Free_heightfield {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
};
struct Free_compact {
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
};
struct Free_contours {
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
};
struct Free_poly_mesh {
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
struct Free_detail {
    void operator()(rcPolyMeshDetail* p) const { rcFreePolyMeshDetail(p); }
};
struct Free_nav_mesh {
    void operator()(dtNavMesh* p) const { dtFreeNavMesh(p); }
};
struct Free_query {
    void operator()(dtNavMeshQuery* p) const { dtFreeNavMeshQuery(p); }
};

const float* f3(const Vec3& v) {
    return &v.x;
}
Vec3 v3(const float* f) {
    return {f[0], f[1], f[2]};
}

// Convex hull of points on the xz plane (monotone chain), counter-clockwise seen from above.
std::vector<Vec3> footprint_hull(const std::vector<Vec3>& points) {
    std::vector<Vec3> p = points;
    std::sort(p.begin(), p.end(),
              [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    p.erase(
        std::unique(p.begin(), p.end(), [](Vec3 a, Vec3 b) { return a.x == b.x && a.z == b.z; }),
        p.end());
    if (p.size() < 3) return {};
    auto turn = [](Vec3 o, Vec3 a, Vec3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vec3> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    hull.resize(k - 1);
    return hull;
}

struct Obstacle_footprint {
    std::vector<float> outline;  // x, y, z per vertex
    float bottom = 0, top = 0;
};

}  // namespace

// --- The built mesh --------------------------------------------------------------------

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

namespace {

struct Build_result {
    std::unique_ptr<dtNavMesh, Free_nav_mesh> nav;
    int polygons = 0;
    std::string error;
    std::vector<unsigned char> data;  // Detour's tile data, kept when asked for (baking)
};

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

Geometry gather(Engine& engine, const Nav_settings& s) {
    Geometry g;
    const float min_up = std::cos(s.agent_max_slope * k_deg_to_rad);
    for (const auto& scene : engine.scenes()) {
        for (const auto& object : scene->objects()) {
            if (!object->alive() || !object->active_in_hierarchy()) continue;
            for (Nav_surface* surface : object->get_components<Nav_surface>()) {
                if (!surface->is_active_and_enabled()) continue;
                std::string error;
                std::vector<Vec3> tris = surface->world_triangles(&error);
                if (tris.empty()) {
                    log_error("navigation surface of '" + object->name() + "' in scene '" +
                              scene->name() + "' is left out: " + error);
                    continue;
                }
                ++g.surfaces;
                for (Vec3 p : tris) g.grow(p);
                auto& verts = surface->obstacle ? g.obstacle_verts : g.walkable_verts;
                for (Vec3 p : tris) verts.insert(verts.end(), {p.x, p.y, p.z});
                if (surface->obstacle) {
                    Obstacle_footprint f;
                    f.bottom = std::numeric_limits<float>::max();
                    f.top = -std::numeric_limits<float>::max();
                    for (Vec3 p : tris) {
                        f.bottom = std::min(f.bottom, p.y);
                        f.top = std::max(f.top, p.y);
                    }
                    for (Vec3 p : footprint_hull(tris))
                        f.outline.insert(f.outline.end(), {p.x, f.bottom, p.z});
                    if (!f.outline.empty()) g.footprints.push_back(std::move(f));
                    continue;
                }
                for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                    Vec3 n = cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
                    float len = n.length();
                    bool flat = len > 1e-12f && std::fabs(n.y) / len >= min_up;
                    g.walkable_areas.push_back(flat ? RC_WALKABLE_AREA : RC_NULL_AREA);
                }
            }
        }
    }
    return g;
}

Build_result run_recast(Geometry& g, const Nav_settings& s, bool keep_data) {
    Build_result result;
    Build_context ctx;
    auto failed = [&](const char* step) {
        result.error =
            std::string(step) + " failed" + (ctx.messages.empty() ? "" : ": " + ctx.messages);
        return std::move(result);
    };

    rcConfig cfg{};
    cfg.cs = std::max(s.cell_size, 0.01f);
    cfg.ch = std::max(s.cell_height, 0.01f);
    rcVcopy(cfg.bmin, f3(g.bmin));
    rcVcopy(cfg.bmax, f3(g.bmax));
    // Room around the geometry, so that erosion treats the outer edges like any other wall.
    for (int i : {0, 2}) {
        cfg.bmin[i] -= cfg.cs * 2;
        cfg.bmax[i] += cfg.cs * 2;
    }
    // Spans end on whole cells above bmin, at least one cell up: starting the grid just under
    // one cell below the lowest ground puts ground at whole cells above it (0, 0.5, 2, ...)
    // on the mesh within a hair instead of a cell higher.
    cfg.bmin[1] -= cfg.ch * 0.999f;
    cfg.bmax[1] += s.agent_height;
    double cells = double(cfg.bmax[0] - cfg.bmin[0]) * double(cfg.bmax[2] - cfg.bmin[2]) /
                   (double(cfg.cs) * cfg.cs);
    if (cells > k_max_cells) {
        float raised = cfg.cs * static_cast<float>(std::sqrt(cells / k_max_cells));
        char buf[200];
        std::snprintf(
            buf, sizeof buf,
            "navigation: the surfaces span %.0f by %.0f units; cell size raised from %.2f to %.2f",
            double(cfg.bmax[0] - cfg.bmin[0]), double(cfg.bmax[2] - cfg.bmin[2]), double(cfg.cs),
            double(raised));
        log_warning(buf);
        cfg.cs = raised;
    }
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    cfg.walkableSlopeAngle = s.agent_max_slope;
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = static_cast<int>(s.min_region_area / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    cfg.maxVertsPerPoly = 6;
    cfg.detailSampleDist = cfg.cs * 6;
    cfg.detailSampleMaxError = cfg.ch;

    std::unique_ptr<rcHeightfield, Free_heightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax,
                                       cfg.cs, cfg.ch))
        return failed("making the height field");
    // Ground first, obstacles after, so that where they overlap the obstacle's top wins.
    const int walkable_tris = static_cast<int>(g.walkable_areas.size());
    if (walkable_tris > 0 &&
        !rcRasterizeTriangles(&ctx, g.walkable_verts.data(), g.walkable_areas.data(), walkable_tris,
                              *solid, cfg.walkableClimb))
        return failed("rasterising the ground");
    const int obstacle_tris = static_cast<int>(g.obstacle_verts.size() / 9);
    if (obstacle_tris > 0) {
        std::vector<unsigned char> none(static_cast<size_t>(obstacle_tris), RC_NULL_AREA);
        if (!rcRasterizeTriangles(&ctx, g.obstacle_verts.data(), none.data(), obstacle_tris, *solid,
                                  cfg.walkableClimb))
            return failed("rasterising the obstacles");
    }
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, Free_compact> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("compacting the height field");
    solid.reset();
    // Carved before erosion, so that agents keep their radius from obstacles too.
    for (const Obstacle_footprint& f : g.footprints)
        rcMarkConvexPolyArea(&ctx, f.outline.data(), static_cast<int>(f.outline.size() / 3),
                             f.bottom - s.agent_max_climb, f.top + 2 * cfg.ch, RC_NULL_AREA, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return failed("keeping the agent radius clear");
    if (!rcBuildDistanceField(&ctx, *chf)) return failed("the distance field");
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("the regions");

    std::unique_ptr<rcContourSet, Free_contours> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("the contours");
    std::unique_ptr<rcPolyMesh, Free_poly_mesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
        return failed("the polygons");
    std::unique_ptr<rcPolyMeshDetail, Free_detail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return failed("the height detail");
    if (poly->npolys == 0) return result;

    for (int i = 0; i < poly->npolys; ++i)
        poly->flags[i] = poly->areas[i] == RC_WALKABLE_AREA ? 1 : 0;
    dtNavMeshCreateParams params{};
    params.verts = poly->verts;
    params.vertCount = poly->nverts;
    params.polys = poly->polys;
    params.polyAreas = poly->areas;
    params.polyFlags = poly->flags;
    params.polyCount = poly->npolys;
    params.nvp = poly->nvp;
    params.detailMeshes = detail->meshes;
    params.detailVerts = detail->verts;
    params.detailVertsCount = detail->nverts;
    params.detailTris = detail->tris;
    params.detailTriCount = detail->ntris;
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.agent_max_climb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return failed("packing the navigation mesh (too many vertices?)");
    if (keep_data) result.data.assign(data, data + size);
    result.nav.reset(dtAllocNavMesh());
    if (!result.nav || dtStatusFailed(result.nav->init(data, size, DT_TILE_FREE_DATA))) {
        if (!result.nav) dtFree(data);
        result.nav.reset();
        return failed("loading the navigation mesh");
    }
    result.polygons = poly->npolys;
    return result;
}


// --- Baked meshes ------------------------------------------------------------------------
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

// FNV-1a over everything a build reads: change any of it and the digest changes.
class Digest {
  public:
    void bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h_ = (h_ ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void value(const T& v) {
        bytes(&v, sizeof v);
    }
    template <class T>
    void list(const std::vector<T>& v) {
        value(v.size());
        if (!v.empty()) bytes(v.data(), v.size() * sizeof(T));
    }
    std::uint64_t get() const { return h_; }

  private:
    std::uint64_t h_ = 1469598103934665603ull;
};

std::uint64_t geometry_digest(const Geometry& g, const Nav_settings& s) {
    Digest d;
    d.value(k_baked_format);
    // The build's code counts too: a Detour with another data layout makes other bytes.
    d.value(DT_NAVMESH_VERSION);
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

struct Baked_file {
    Baked_mesh_state state = Baked_mesh_state::missing;
    Baked_header header{};
    std::vector<unsigned char> data;  // read only when the digest matches
    std::string fault;                // why it is unreadable, when it is
};

Baked_file read_baked(const std::filesystem::path& file, std::uint64_t digest) {
    Baked_file b;
    // Through the asset reader, so that a packed game finds its baked meshes too.
    if (!asset_exists(file)) return b;
    b.state = Baked_mesh_state::unreadable;
    b.fault = "not a baked navigation mesh";
    std::string why;
    const std::optional<std::string> bytes = read_asset(file, &why, sizeof b.header + k_baked_max_bytes);
    if (!bytes) {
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
    if (b.header.digest != digest) {
        b.state = Baked_mesh_state::stale;
        return b;
    }
    if (bytes->size() - sizeof b.header != b.header.data_size) {
        const std::size_t held = bytes->size() - sizeof b.header;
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
    const dtMeshTile* tile = static_cast<const dtNavMesh&>(*result.nav).getTile(0);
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
    Baked_header h{};
    std::memcpy(h.magic, k_baked_magic, sizeof h.magic);
    h.format = k_baked_format;
    h.data_size = static_cast<std::uint32_t>(data.size());
    h.digest = digest;
    h.polygons = polygons;
    // Written beside and renamed over, so that a failed write leaves the old file whole.
    std::filesystem::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        out.close();
        if (!out) {
            std::error_code ec;
            std::filesystem::remove(part, ec);
            error = "'" + file.string() + "' cannot be written";
            return false;
        }
    }
    std::error_code ec;
    std::filesystem::rename(part, file, ec);
    if (ec) {
        std::filesystem::remove(part, ec);
        error = "'" + file.string() + "' cannot be written: " + ec.message();
        return false;
    }
    return true;
}

}  // namespace

// --- Navigation ------------------------------------------------------------------------

Navigation::Navigation(Engine& engine) : Subsystem(engine), dirty_(true) {}

Navigation::~Navigation() = default;

void Navigation::set_settings(const Nav_settings& s) {
    settings_ = s;
    dirty_ = true;
}

int Navigation::polygon_count() const {
    return mesh_ ? mesh_->polygons : 0;
}

bool Navigation::build() {
    Scene* scene = engine().active_scene();
    return build_named(scene ? scene->name() : std::string("no scene"));
}

bool Navigation::build_for_scene(const Scene& scene) {
    return build_named(scene.name());
}

bool Navigation::build_named(const std::string& scene_name) {
    const auto began = std::chrono::steady_clock::now();
    dirty_ = false;
    ++generation_;
    mesh_.reset();
    mesh_baked_ = false;
    Geometry geometry = gather(engine(), settings_);
    if (geometry.surfaces == 0) return true;  // nothing to walk on: no mesh, nothing to report

    // A mesh baked beside the active scene from this very geometry is loaded instead of built.
    Build_result built;
    if (std::optional<std::filesystem::path> file = baked_file_of_active_scene()) {
        Baked_file baked = read_baked(*file, geometry_digest(geometry, settings_));
        if (baked.state == Baked_mesh_state::current) {
            built = load_baked(baked);
            if (built.nav) {
                mesh_baked_ = true;
            } else {
                log_warning("navigation mesh file '" + file->string() + "': " + built.error +
                            "; built from the scene instead");
            }
        } else if (baked.state != Baked_mesh_state::missing) {
            log_warning("navigation mesh file '" + file->string() + "' is " +
                        (baked.state == Baked_mesh_state::stale
                             ? "stale (the walkable geometry changed since it was baked)"
                             : baked.fault) +
                        "; built from the scene instead (ragshot --bake-navigation writes it anew)");
        }
    }
    if (!built.nav) built = run_recast(geometry, settings_, false);
    if (!built.error.empty()) {
        log_error("navigation mesh for " + scene_name + ": " + built.error);
        return false;
    }
    if (built.nav) {
        auto mesh = std::make_unique<Mesh>();
        mesh->nav = std::move(built.nav);
        mesh->query.reset(dtAllocNavMeshQuery());
        mesh->small_query.reset(dtAllocNavMeshQuery());
        if (!mesh->query || dtStatusFailed(mesh->query->init(mesh->nav.get(), k_max_nodes)) ||
            !mesh->small_query ||
            dtStatusFailed(mesh->small_query->init(mesh->nav.get(), k_small_search_nodes))) {
            log_error("navigation mesh for " + scene_name + ": the path query could not be set up");
            return false;
        }
        mesh->polygons = built.polygons;
        const dtNavMesh& nav = *mesh->nav;
        const dtMeshTile* tile = nav.getTile(0);
        mesh->bmin = v3(tile->header->bmin);
        mesh->bmax = v3(tile->header->bmax);
        mesh->climb = tile->header->walkableClimb;
        // Islands by flood fill over the polygon links.
        const int n = tile->header->polyCount;
        const dtPolyRef base = nav.getPolyRefBase(tile);
        mesh->island.assign(static_cast<size_t>(n), -1);
        mesh->refs.resize(static_cast<size_t>(n));
        int islands = 0;
        std::vector<int> stack;
        for (int i = 0; i < n; ++i) {
            mesh->refs[static_cast<size_t>(i)] = base | static_cast<dtPolyRef>(i);
            if (mesh->island[static_cast<size_t>(i)] >= 0) continue;
            mesh->island[static_cast<size_t>(i)] = islands;
            stack.assign(1, i);
            while (!stack.empty()) {
                const dtPoly& p = tile->polys[stack.back()];
                stack.pop_back();
                for (unsigned l = p.firstLink; l != DT_NULL_LINK; l = tile->links[l].next) {
                    unsigned j = nav.decodePolyIdPoly(tile->links[l].ref);
                    if (j < static_cast<unsigned>(n) && mesh->island[j] < 0) {
                        mesh->island[j] = islands;
                        stack.push_back(static_cast<int>(j));
                    }
                }
            }
            ++islands;
        }
        mesh_ = std::move(mesh);
    }
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - began).count();
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.1f", ms);
    log_info("navigation mesh for " + scene_name + ": " + std::to_string(polygon_count()) +
             " polygons in " + buf + " ms" + (mesh_baked_ ? " (baked)" : ""));
    return true;
}

std::optional<std::filesystem::path> Navigation::baked_file_of_active_scene() const {
    const auto* scenes = engine().find_subsystem<Scene_manager>();
    const Scene* scene = engine().active_scene();
    if (!scenes || !scenes->loader() || !scene || !is_valid_asset_name(scene->name()))
        return std::nullopt;
    return baked_file(scenes->loader()->assets().scenes_folder(), scene->name());
}

std::filesystem::path Navigation::baked_file(const std::filesystem::path& scenes_folder,
                                             std::string_view scene) {
    return scenes_folder / (std::string(scene) + ".navmesh");
}

bool Navigation::bake(const std::filesystem::path& file, std::string& error) {
    Geometry geometry = gather(engine(), settings_);
    if (geometry.surfaces == 0) {
        error = "the loaded scenes have no navigation surface";
        return false;
    }
    const std::uint64_t digest = geometry_digest(geometry, settings_);
    Build_result built = run_recast(geometry, settings_, true);
    if (!built.error.empty()) {
        error = built.error;
        return false;
    }
    if (!built.nav) {
        error = "the surfaces give no walkable polygon";
        return false;
    }
    return write_baked(file, digest, built.polygons, built.data, error);
}

bool Navigation::has_surfaces() {
    return gather(engine(), settings_).surfaces > 0;
}

Baked_mesh_state Navigation::check_baked(const std::filesystem::path& file, std::string* fault) {
    Geometry geometry = gather(engine(), settings_);
    Baked_file baked = read_baked(file, geometry_digest(geometry, settings_));
    if (fault) *fault = baked.fault;
    return baked.state;
}

bool Navigation::ensure_built() {
    if (dirty_) build();
    return mesh_ != nullptr;
}

bool Navigation::ready() {
    return ensure_built();
}

void Navigation::end_frame() {
    if (dirty_) build();
}

Nav_location Navigation::nearest(Vec3 p, std::optional<Vec3> half_extents) {
    if (!ensure_built()) return {};
    if (half_extents) return nearest_within(p, *half_extents);
    // Several agents chasing one target ask for the same point within a step.
    Mesh& m = *mesh_;
    if (m.last_nearest && m.last_nearest_from == p) return m.last_nearest;
    m.last_nearest = nearest_anywhere(p);
    m.last_nearest_from = p;
    return m.last_nearest;
}

Nav_location Navigation::nearest_anywhere(Vec3 p) const {
    // The whole mesh is searched through growing boxes: a box holds the answer of the whole
    // mesh as soon as what it found is nearer than anything outside it can be. Detour ranks
    // polygons by the straight distance, or by the height less the climb over a polygon; for
    // a polygon outside the box either is over its half width h, and neither is over the
    // straight distance to what was found.
    const float climb = mesh_->climb;
    auto settles = [&](const Nav_location& found, float h) {
        return found && distance(p, found.point) + k_nearest_margin < h;
    };
    // The last answer's polygon is at most this far by Detour's measure, so a box this wide
    // finds something at least as near, which then settles it: one search for a point that
    // moved a little since.
    const Nav_location& last = mesh_->last_nearest;
    float h = last ? distance(p, last.point) + climb + 2 * k_nearest_margin : k_nearest_first_reach;
    for (; h <= k_nearest_last_reach; h = std::max(h * 4, k_nearest_first_reach)) {
        Nav_location found = nearest_within(p, Vec3{h, h + climb, h});
        if (settles(found, h)) return found;
    }
    const Vec3 lo = mesh_->bmin, hi = mesh_->bmax;
    const Vec3 reach{std::max(std::fabs(p.x - lo.x), std::fabs(p.x - hi.x)) + 1,
                     std::max(std::fabs(p.y - lo.y), std::fabs(p.y - hi.y)) + 1,
                     std::max(std::fabs(p.z - lo.z), std::fabs(p.z - hi.z)) + 1};
    return nearest_within(p, reach);
}

Nav_location Navigation::nearest_within(Vec3 p, Vec3 reach) const {
    dtPolyRef ref = 0;
    Vec3 point = p;
    // Success with a zero reference means nothing was in reach.
    if (dtStatusFailed(
            mesh_->query->findNearestPoly(f3(p), f3(reach), &mesh_->filter, &ref, &point.x)) ||
        !ref)
        return {};
    return {ref, point};
}

Nav_location Navigation::nearest_reachable(int island, Vec3 p) const {
    Nav_location best;
    float best_d = std::numeric_limits<float>::max();
    for (size_t i = 0; i < mesh_->refs.size(); ++i) {
        if (mesh_->island[i] != island) continue;
        Vec3 c;
        if (dtStatusFailed(mesh_->query->closestPointOnPoly(mesh_->refs[i], f3(p), &c.x, nullptr)))
            continue;
        float d = (c - p).sqr_length();
        if (d < best_d) {
            best_d = d;
            best = {mesh_->refs[i], c};
        }
    }
    return best;
}

std::optional<Nav_path> Navigation::find_path(Vec3 from, Vec3 to, Vec3 start_reach) {
    if (!ensure_built()) return std::nullopt;
    Nav_location start = nearest(from, start_reach);
    if (!start) return std::nullopt;
    Nav_location end = nearest(to);
    if (!end) return std::nullopt;
    Nav_path path;
    path.start = start;
    const int start_island = mesh_->island_of(static_cast<dtPolyRef>(start.poly));
    if (mesh_->island_of(static_cast<dtPolyRef>(end.poly)) != start_island) {
        end = nearest_reachable(start_island, to);
        path.partial = true;
    }
    std::vector<dtPolyRef>& polys = mesh_->path_polys;
    polys.resize(k_max_path_polys);
    int count = 0;
    // The small query first: clearing the large one's node table costs more than most
    // searches. A search that ran out of nodes there is made again with room for a course.
    auto search = [&](const dtNavMeshQuery& query) {
        return query.findPath(static_cast<dtPolyRef>(start.poly), static_cast<dtPolyRef>(end.poly),
                              f3(start.point), f3(end.point), &mesh_->filter, polys.data(),
                              &count, k_max_path_polys);
    };
    dtStatus status = search(*mesh_->small_query);
    if (dtStatusDetail(status, DT_OUT_OF_NODES)) status = search(*mesh_->query);
    if (dtStatusFailed(status) || count == 0) return std::nullopt;
    if (polys[static_cast<size_t>(count - 1)] != end.poly) {
        // Cut short by the node or corridor limits: head for the closest point found so far.
        path.truncated = true;
        Vec3 c;
        dtPolyRef last = polys[static_cast<size_t>(count - 1)];
        if (dtStatusFailed(mesh_->query->closestPointOnPoly(last, f3(end.point), &c.x, nullptr)))
            c = start.point;
        end = {last, c};
    }
    path.end = end;
    path.corridor.assign(polys.begin(), polys.begin() + count);
    path.corners = corners(start.point, end.point, path.corridor);
    return path;
}

std::vector<Vec3> Navigation::corners(Vec3 from, Vec3 to,
                                      const std::vector<Nav_poly_ref>& corridor) {
    std::vector<Vec3> out;
    if (!ensure_built() || corridor.empty()) return out;
    std::vector<dtPolyRef> refs(corridor.begin(), corridor.end());
    const int max_points = static_cast<int>(refs.size()) + 2;
    std::vector<float> points(static_cast<size_t>(max_points) * 3);
    int count = 0;
    if (dtStatusFailed(mesh_->query->findStraightPath(f3(from), f3(to), refs.data(),
                                                      static_cast<int>(refs.size()), points.data(),
                                                      nullptr, nullptr, &count, max_points)))
        return out;
    // The first point is the start itself.
    for (int i = 1; i < count; ++i) out.push_back(v3(&points[static_cast<size_t>(i) * 3]));
    return out;
}

Nav_location Navigation::move_along(Nav_location from, Vec3 to,
                                    std::vector<Nav_poly_ref>* visited) {
    if (visited) visited->clear();
    if (!ensure_built() || !from) return from;
    dtPolyRef seen[k_max_visited];
    int count = 0;
    Vec3 result;
    if (dtStatusFailed(mesh_->query->moveAlongSurface(static_cast<dtPolyRef>(from.poly),
                                                      f3(from.point), f3(to), &mesh_->filter,
                                                      &result.x, seen, &count, k_max_visited)) ||
        count == 0)
        return from;
    Nav_location out{seen[count - 1], result};
    float h = 0;
    out.point.y =
        dtStatusSucceed(mesh_->query->getPolyHeight(seen[count - 1], f3(result), &h)) ? h : to.y;
    if (visited) visited->assign(seen, seen + count);
    return out;
}

}  // namespace platform
