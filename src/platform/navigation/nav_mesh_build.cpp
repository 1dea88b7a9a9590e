/*
 * Turns the active navigation surfaces of the loaded scenes into one Detour tile. The gathering
 * step collects their triangles in world units, marks the ground gentle enough to walk on and
 * gives obstacles a flat outline besides. The build step takes that through Recast: a height field
 * of solid cells, a compact field of the open space above them, regions, contours, polygons and
 * height detail, packed at the end for Detour. Each stage reads what an earlier one left, so their
 * order is fixed, and a failed stage ends the build with an error that names it.
 */
#include "platform/navigation/nav_mesh.h"

#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/Recast.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/base/log.h"
#include "platform/navigation/nav_surface.h"
#include "platform/scene/scene_manager.h"

namespace platform::navmesh {
namespace {

// Grid cells a build may use; beyond this the cell width grows.
constexpr double k_max_cells = 4.0e6;

// Recast's own messages, kept so that a failed step can say why.
class Build_context : public rcContext {
  public:
    // The base constructor turns on both logging and timers; logging has to stay on, or doLog is
    // not called.
    Build_context() : rcContext(true) { enableTimer(false); }
    std::string messages;

  protected:
    // Warnings and errors pile up over the whole build, joined by "; ", so a failure's text may
    // also hold warnings from steps that succeeded. A negative length counts as zero, as the cast
    // would make it huge.
    void doLog(const rcLogCategory category, const char* msg, const int len) override {
        if (category == RC_LOG_PROGRESS) return;
        if (!messages.empty()) messages += "; ";
        messages.append(msg, static_cast<size_t>(std::max(0, len)));
    }
};

// Recast's objects must go back through its own free functions; with these deleters each early
// return of run_recast releases what was made so far.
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

// Convex hull of points on the xz plane (monotone chain), counter-clockwise seen from above.
std::vector<Vec3> footprint_hull(const std::vector<Vec3>& points) {
    std::vector<Vec3> p = points;
    // The chain needs its points in order of x, then z. Points that differ only in height become
    // one, and which height survives does not matter, as gather replaces it.
    std::sort(p.begin(), p.end(),
              [](Vec3 a, Vec3 b) { return a.x < b.x || (a.x == b.x && a.z < b.z); });
    p.erase(
        std::unique(p.begin(), p.end(), [](Vec3 a, Vec3 b) { return a.x == b.x && a.z == b.z; }),
        p.end());
    if (p.size() < 3) return {};
    // Twice the signed area of o, a, b on the xz plane: for (0,0), (1,0), (1,1) it is 1. Zero
    // means a straight line, and the loops below drop the middle point then too.
    auto turn = [](Vec3 o, Vec3 a, Vec3 b) {
        return (a.x - o.x) * (b.z - o.z) - (a.z - o.z) * (b.x - o.x);
    };
    std::vector<Vec3> hull(2 * p.size());
    size_t k = 0;
    for (size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= 0) --k;
        hull[k++] = p[i];
    }
    // The way back along the other side. `lower` keeps the first chain's end from being popped.
    // For a unit square the first pass leaves (0,0), (1,0), (1,1) and this one adds (0,1) and
    // (0,0) again.
    for (size_t i = p.size() - 1, lower = k + 1; i > 0; --i) {
        while (k >= lower && turn(hull[k - 2], hull[k - 1], p[i - 1]) <= 0) --k;
        hull[k++] = p[i - 1];
    }
    // The last point repeats the first, so it is cut off.
    hull.resize(k - 1);
    return hull;
}

}  // namespace

Geometry gather(Engine& engine, const Nav_settings& s) {
    Geometry g;
    // A unit normal's y is the cosine of the slope, so a larger value is flatter. With a limit of
    // 45 degrees this is about 0.707: a 30 degree slope (0.866) passes, a 60 degree one (0.5) does
    // not.
    const float min_up = std::cos(s.agent_max_slope * k_deg_to_rad);
    for (const auto& scene : engine.scenes()) {
        for (const auto& object : scene->objects()) {
            if (!object->alive() || !object->active_in_hierarchy()) continue;
            for (Nav_surface* surface : object->get_components<Nav_surface>()) {
                if (!surface->is_active_and_enabled()) continue;
                std::string error;
                std::vector<Vec3> tris = surface->world_triangles(&error);
                // One broken surface does not stop the build. It is not counted either, and a
                // count of zero makes build_named finish without a mesh.
                if (tris.empty()) {
                    log_error("navigation surface of '" + object->name() + "' in scene '" +
                              scene->name() + "' is left out: " + error);
                    continue;
                }
                ++g.surfaces;
                for (Vec3 p : tris) g.grow(p);
                auto& verts = surface->obstacle ? g.obstacle_verts : g.walkable_verts;
                for (Vec3 p : tris) verts.insert(verts.end(), {p.x, p.y, p.z});
                // An obstacle goes in twice: as triangles for the height field, and as an outline
                // with a height range that is carved out later.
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
                    // Fewer than three distinct points seen from above give no outline; such an
                    // obstacle acts through its triangles alone.
                    if (!f.outline.empty()) g.footprints.push_back(std::move(f));
                    continue;
                }
                for (size_t i = 0; i + 2 < tris.size(); i += 3) {
                    Vec3 n = cross(tris[i + 1] - tris[i], tris[i + 2] - tris[i]);
                    float len = n.length();
                    // The absolute value accepts either winding, and the length test keeps a
                    // degenerate triangle from dividing by zero. Steep triangles stay in the list
                    // with the null area, so they still stand as walls. There is one area per
                    // ground triangle, which run_recast relies on for its count.
                    bool flat = len > 1e-12f && std::fabs(n.y) / len >= min_up;
                    g.walkable_areas.push_back(flat ? RC_WALKABLE_AREA : RC_NULL_AREA);
                }
            }
        }
    }
    return g;
}

// Three outcomes: a mesh, an error, or neither when nothing walkable is left. Callers must test
// `error` and `nav` separately.
Build_result run_recast(Geometry& g, const Nav_settings& s, bool keep_data) {
    Build_result result;
    Build_context ctx;
    // Moves `result` out, so it may only be used in a return statement.
    auto failed = [&](const char* step) {
        result.error =
            std::string(step) + " failed" + (ctx.messages.empty() ? "" : ": " + ctx.messages);
        return std::move(result);
    };

    rcConfig cfg{};
    // The lower limits also keep the divisions by cell size below from meeting zero.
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
    // The cell count falls with the square of the width, hence the root: 16 million cells are four
    // times the limit, so the width doubles. This has to come before the grid size and the cell
    // counts derived from cs.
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
    // Each rounds to the cautious side: height and radius up, climb down. With cells 0.2 high, a
    // height of 1.7 becomes 9 cells and a climb of 0.5 becomes 2.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agent_height / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agent_max_climb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agent_radius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // Recast counts region areas in cells, so square units are divided by a cell's area: at a
    // width of 0.5, the 20 below becomes 80 cells.
    cfg.minRegionArea = static_cast<int>(s.min_region_area / (cfg.cs * cfg.cs));
    cfg.mergeRegionArea = static_cast<int>(20.0f / (cfg.cs * cfg.cs));
    // Detour's own limit of vertices per polygon; dtCreateNavMeshData refuses more.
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
    // This filter can make a span walkable again when it lies within a climb above walkable
    // ground, while the next two only take spans away, so it runs first. The top of a low obstacle
    // may come back here; carving its footprint below removes it again.
    rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
    rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
    rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);

    std::unique_ptr<rcCompactHeightfield, Free_compact> chf(rcAllocCompactHeightfield());
    if (!chf ||
        !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return failed("compacting the height field");
    // The compact field holds all that later steps need, so the large height field is freed early.
    solid.reset();
    // Carved before erosion, so that agents keep their radius from obstacles too.
    for (const Obstacle_footprint& f : g.footprints)
        rcMarkConvexPolyArea(&ctx, f.outline.data(), static_cast<int>(f.outline.size() / 3),
                             f.bottom - s.agent_max_climb, f.top + 2 * cfg.ch, RC_NULL_AREA, *chf);
    if (!rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf))
        return failed("keeping the agent radius clear");
    if (!rcBuildDistanceField(&ctx, *chf)) return failed("the distance field");
    // The border of 0 fits a single tile without neighbours. Regions are grown from the distance
    // field made just before.
    if (!rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea))
        return failed("the regions");

    std::unique_ptr<rcContourSet, Free_contours> contours(rcAllocContourSet());
    if (!contours ||
        !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return failed("the contours");
    std::unique_ptr<rcPolyMesh, Free_poly_mesh> poly(rcAllocPolyMesh());
    if (!poly || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *poly))
        return failed("the polygons");
    // Heights are sampled from the compact field, which therefore has to live until here.
    std::unique_ptr<rcPolyMeshDetail, Free_detail> detail(rcAllocPolyMeshDetail());
    if (!detail || !rcBuildPolyMeshDetail(&ctx, *poly, *chf, cfg.detailSampleDist,
                                          cfg.detailSampleMaxError, *detail))
        return failed("the height detail");
    // No polygons is not a failure: bake words its own error for it, and build_named leaves the
    // scene without a mesh.
    if (poly->npolys == 0) return result;

    // Detour's default filter passes only polygons with at least one flag set, so a flag of 0
    // would hide a polygon from queries.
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
    // These three are in world units, not cells. The climb ends up in the tile's header, where
    // build_named reads it back.
    params.walkableHeight = s.agent_height;
    params.walkableRadius = s.agent_radius;
    params.walkableClimb = s.agent_max_climb;
    rcVcopy(params.bmin, poly->bmin);
    rcVcopy(params.bmax, poly->bmax);
    // The width actually used, which may have been raised: the vertices are stored as cell counts
    // from bmin.
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int size = 0;
    if (!dtCreateNavMeshData(&params, &data, &size))
        return failed("packing the navigation mesh (too many vertices?)");
    // Copied before init, which takes the buffer over and writes the polygon links into it.
    if (keep_data) result.data.assign(data, data + size);
    result.nav.reset(dtAllocNavMesh());
    // With DT_TILE_FREE_DATA the loaded mesh owns `data` and frees it; when no mesh object could
    // be made, it is still ours to free.
    if (!result.nav || dtStatusFailed(result.nav->init(data, size, DT_TILE_FREE_DATA))) {
        if (!result.nav) dtFree(data);
        result.nav.reset();
        return failed("loading the navigation mesh");
    }
    result.polygons = poly->npolys;
    return result;
}

}  // namespace platform::navmesh
