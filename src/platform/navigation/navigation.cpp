#include "platform/navigation/navigation.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/base/log.h"
#include "platform/navigation/nav_mesh.h"
#include "platform/navigation/nav_surface.h"
#include "platform/scene/scene_manager.h"

// Building a mesh is in nav_mesh_build.cpp, its baked file in nav_mesh_file.cpp; here the
// navigation subsystem: when a mesh is built or read, and the queries on it.

namespace platform {
namespace {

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

}  // namespace

using namespace navmesh;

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
