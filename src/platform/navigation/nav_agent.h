#pragma once
// Walks its object over the navigation mesh toward a destination, at its speed, every frame.

#include <vector>

#include "platform/navigation/navigation.h"
#include "platform/scene/component.h"

namespace platform {

class Nav_agent : public Component {
  public:
    // Walking speed along the path, units per second of scaled game time.
    float speed = 3.5f;
    // While set the agent stands still where it is; its destination and path are kept.
    bool is_stopped = false;
    // How fast the heading (yaw, the agent kept upright) turns toward the direction of travel,
    // degrees per second; 0 leaves the rotation alone.
    float angular_speed = 360.0f;
    // A destination within this distance (units) of the one the path was planned for keeps
    // that path, so that a destination set every step does not plan every step.
    float replan_distance = 0.25f;

    // Plans a path from where the agent stands toward `p`, unless the current path was planned
    // for a point within replan_distance. A point off the mesh or out of reach leads to the
    // nearest point that can be reached.
    void set_destination(Vec3 p);
    // The last destination set (zero before the first).
    Vec3 destination() const { return destination_; }
    bool has_destination() const { return has_destination_; }
    // Forgets the destination and the path; the agent stays where it is.
    void reset_path();

    // True while there is a path that the agent has not walked to its end.
    bool has_path() const { return !corners_.empty(); }
    // The path ends short of the destination, at the nearest point that can be reached.
    bool path_partial() const { return partial_; }
    // Units left along the path; 0 without a path.
    float remaining_distance() const;
    // The turning points still ahead, the next one first and the path's end last; may be empty.
    const std::vector<Vec3>& path_corners() const { return corners_; }
    // How many paths the agent has planned (diagnostics).
    int plans() const { return plans_; }

    void update() override;

  private:
    bool plan(Navigation& nav);
    bool rejoin(Navigation& nav, Vec3 position);
    bool keep_corridor(const std::vector<Nav_poly_ref>& visited);
    void walk(Navigation& nav, float distance);
    void face(Vec3 direction, float dt);
    void warn_once(const std::string& why);

    Vec3 destination_{};
    bool has_destination_ = false;
    // The path: planned for `planned_destination_` on mesh generation `plan_generation_`.
    bool planned_ = false;
    Vec3 planned_destination_{};
    unsigned plan_generation_ = 0;
    std::vector<Nav_poly_ref> corridor_;
    std::vector<Vec3> corners_;
    Nav_location location_;
    Vec3 end_{};
    bool partial_ = false;
    bool truncated_ = false;
    // Where the agent last put its transform, to notice moves made by others.
    Vec3 written_{};
    std::vector<Nav_poly_ref> visited_;
    int plans_ = 0;
    bool warned_ = false;
};

}  // namespace platform
