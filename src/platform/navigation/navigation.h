#pragma once
// The navigation mesh of the loaded scenes, built with Recast from every enabled Nav_surface,
// and the path queries on it (Detour). One query object per Navigation, used on the main thread.
//
// The mesh is built by build() / build_for_scene(), and otherwise rebuilt before the next query
// or at the end of the frame once a surface was enabled, disabled, removed or marked changed.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/scene/engine.h"

namespace platform {

// A polygon of the navigation mesh; 0 is none. Valid until the next build (see generation()).
using Nav_poly_ref = std::uint64_t;

struct Nav_settings {
    float agent_radius = 0.5f;      // units kept between an agent's centre and walls or obstacles
    float agent_height = 2.0f;      // clearance an agent needs above the ground, units
    float agent_max_climb = 0.4f;   // highest step an agent walks up or down, units
    float agent_max_slope = 45.0f;  // steepest walkable ground, degrees
    // Grid of the build: cell width and height in units. Sized for courses of a few hundred
    // units; the cell width is raised (with a warning) when a scene would need too many cells.
    float cell_size = 0.25f;
    float cell_height = 0.1f;
    // Walkable patches smaller than this, in square units, are dropped.
    float min_region_area = 2.0f;
};

// A point on the mesh and the polygon it lies on.
struct Nav_location {
    Nav_poly_ref poly = 0;
    Vec3 point{};
    explicit operator bool() const { return poly != 0; }
};

struct Nav_path {
    // Polygons from the start to the end polygon.
    std::vector<Nav_poly_ref> corridor;
    // Turning points after the start, the last one being `end`.
    std::vector<Vec3> corners;
    Nav_location start;
    Nav_location end;
    // The destination's nearest point on the mesh cannot be reached from the start: the path
    // ends at the nearest point that can.
    bool partial = false;
    // The search ran out of room before it reached `end`; following the path gets closer only.
    bool truncated = false;
};

// A mesh baked beside its scene (scenes/<scene>.navmesh) compared with the loaded scenes.
enum class Baked_mesh_state {
    current,     // built from the same walkable geometry and settings: loaded instead of built
    stale,       // the geometry or the settings have changed since: bake again
    missing,     // no such file
    unreadable,  // not a baked mesh, cut short, too large, or its tile data broken
};

class Navigation : public Subsystem {
  public:
    explicit Navigation(Engine& engine);
    ~Navigation() override;

    const Nav_settings& settings() const { return settings_; }
    // New agent and grid settings; the mesh is rebuilt before the next query.
    void set_settings(const Nav_settings& s);

    // Builds the mesh now from the enabled surfaces of the loaded scenes and logs how long it
    // took, naming the active scene. False (logged) when the build failed; the mesh is then empty.
    bool build();
    // The same, naming `scene` in the log: the scene loader calls it after a scene loads.
    bool build_for_scene(const Scene& scene);
    // The file a baked mesh of `scene` is kept in: scenes/<scene>.navmesh.
    static std::filesystem::path baked_file(const std::filesystem::path& scenes_folder,
                                            std::string_view scene);
    // Builds the mesh of the loaded scenes with Recast and writes it to `file`; false with
    // `error` when the build or the write failed, or there is nothing to walk on.
    bool bake(const std::filesystem::path& file, std::string& error);
    // Whether the loaded scenes have an enabled navigation surface; does not build.
    bool has_surfaces();
    // How `file` compares with the walkable geometry of the loaded scenes; does not build. For
    // an unreadable file, `fault` (when given) says what is wrong.
    Baked_mesh_state check_baked(const std::filesystem::path& file, std::string* fault = nullptr);
    // Whether the current mesh was loaded from a baked file instead of built.
    bool mesh_was_baked() const { return mesh_baked_; }

    // Asks for a rebuild before the next query.
    void mark_dirty() { dirty_ = true; }
    bool dirty() const { return dirty_; }

    // Builds first when needed. True when there is a mesh with at least one polygon.
    bool ready();
    // Polygons of the current mesh (0 when there is none); does not build.
    int polygon_count() const;
    // Bumped by every build; polygon refs and paths of an earlier generation are void.
    unsigned generation() const { return generation_; }

    // The nearest point of the mesh to `p`, searching up to `half_extents` away along each axis
    // (the whole mesh when omitted). Empty when nothing is found there or there is no mesh.
    Nav_location nearest(Vec3 p, std::optional<Vec3> half_extents = std::nullopt);
    // A path from `from` (which must be within `start_reach` of the mesh) toward `to` (anywhere:
    // its nearest reachable point is used). Empty when there is no mesh or `from` is off it.
    std::optional<Nav_path> find_path(Vec3 from, Vec3 to, Vec3 start_reach = {2, 4, 2});
    // Turning points from `from` (on corridor.front()) to `to` (on corridor.back()) along the
    // corridor, the start point left out. Empty when the corridor is void.
    std::vector<Vec3> corners(Vec3 from, Vec3 to, const std::vector<Nav_poly_ref>& corridor);
    // Moves from `from` toward `to` while staying on the mesh, with the height of the surface
    // there. `visited` gets the polygons passed, the last one holding the result.
    Nav_location move_along(Nav_location from, Vec3 to, std::vector<Nav_poly_ref>* visited);

    void end_frame() override;

  private:
    struct Mesh;
    bool build_named(const std::string& scene_name);
    // scenes/<active scene>.navmesh of the configured assets; none without a scene manager.
    std::optional<std::filesystem::path> baked_file_of_active_scene() const;
    bool ensure_built();
    Nav_location nearest_reachable(int island, Vec3 p) const;
    Nav_location nearest_within(Vec3 p, Vec3 reach) const;
    Nav_location nearest_anywhere(Vec3 p) const;

    Nav_settings settings_;
    std::unique_ptr<Mesh> mesh_;
    bool dirty_ = false;
    bool mesh_baked_ = false;
    unsigned generation_ = 0;
};

}  // namespace platform
