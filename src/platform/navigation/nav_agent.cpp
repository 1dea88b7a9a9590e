/*
 * Keeps an agent moving along a planned path. Each update first makes the path usable, planning
 * anew when it is missing or the mesh has changed and rejoining it when something else moved the
 * object, then spends the frame's distance on the corners ahead. corridor_ lists the polygons from
 * the agent to the path's end, corners_ the turning points through them, and location_ the place
 * on the mesh; these must stay in step. Clearing planned_ is how walk asks the next update for a
 * new plan.
 */
#include "platform/navigation/nav_agent.h"

#include <algorithm>
#include <cmath>

#include "platform/base/log.h"
#include "platform/math/portable_math.h"
#include "platform/scene/scene_object.h"

namespace platform {
namespace {

// Moves smaller than this (units) do not count as someone else moving the agent.
constexpr float k_moved = 1e-4f;
// A step that ends farther than this from where it aimed hit a wall.
constexpr float k_blocked = 0.05f;
// Corridor polygons searched for the ones just walked over.
constexpr size_t k_corridor_lookahead = 64;

// Leaves out height, so a step that ends above or below its target on a slope does not count as
// blocked.
float horizontal_distance(Vec3 a, Vec3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

}  // namespace

void Nav_agent::set_destination(Vec3 p) {
    destination_ = p;
    has_destination_ = true;
    auto& nav = engine().subsystem<Navigation>();
    // Measured from the point the path was planned for, not the last one set, so small shifts add
    // up: with a limit of 0.25, moves of 0.2 and then 0.4 from that point keep the path once and
    // then replan.
    if (planned_ && !nav.dirty() && plan_generation_ == nav.generation() &&
        distance(p, planned_destination_) <= replan_distance)
        return;
    plan(nav);
}

void Nav_agent::reset_path() {
    has_destination_ = false;
    planned_ = false;
    corridor_.clear();
    corners_.clear();
    partial_ = truncated_ = false;
}

// Sums from the mesh location through the corners: from (0, 0, 0) by (3, 0, 0) to (3, 0, 4) is 3 +
// 4 = 7.
float Nav_agent::remaining_distance() const {
    float d = 0;
    Vec3 from = location_.point;
    for (Vec3 c : corners_) {
        d += distance(from, c);
        from = c;
    }
    return d;
}

// Logs the first of a run of failures; a successful plan arms it again.
void Nav_agent::warn_once(const std::string& why) {
    if (warned_) return;
    warned_ = true;
    log_warning("navigation agent of '" + object().name() + "': " + why);
}

// Drops the old path first, so a failure leaves no corners to walk.
bool Nav_agent::plan(Navigation& nav) {
    ++plans_;
    corridor_.clear();
    corners_.clear();
    partial_ = truncated_ = false;
    const Vec3 position = transform().position();
    written_ = position;
    const bool has_mesh = nav.ready();
    std::optional<Nav_path> path;
    if (has_mesh) path = nav.find_path(position, destination_);
    // Set even when no path was found, so that a failing agent does not search again every frame.
    // It tries again once the mesh changes, the object is moved or a destination farther off is
    // set.
    planned_ = true;
    planned_destination_ = destination_;
    plan_generation_ = nav.generation();
    if (!path) {
        warn_once(has_mesh ? "it stands too far from the navigation mesh to walk"
                           : "there is no navigation mesh");
        return false;
    }
    warned_ = false;
    corridor_ = std::move(path->corridor);
    corners_ = std::move(path->corners);
    location_ = path->start;
    end_ = path->end.point;
    partial_ = path->partial;
    truncated_ = path->truncated;
    return true;
}

// Returns to the existing path after an outside move. If the polygon now underfoot is still in the
// corridor, only the polygons before it are dropped and the corners recomputed to the same end;
// otherwise a full plan is made.
bool Nav_agent::rejoin(Navigation& nav, Vec3 position) {
    const float r = nav.settings().agent_radius;
    Nav_location here = nav.nearest(position, Vec3{r * 2, nav.settings().agent_height, r * 2});
    auto it = here ? std::find(corridor_.begin(), corridor_.end(), here.poly) : corridor_.end();
    if (it == corridor_.end()) return plan(nav);
    corridor_.erase(corridor_.begin(), it);
    location_ = here;
    corners_ = nav.corners(here.point, end_, corridor_);
    written_ = position;
    return true;
}

// Makes the corridor begin at the polygon now stood on. With corridor A B C D and visited A B E, B
// is the furthest match, so the result is E B C D. Without a match it returns false and leaves the
// corridor unchanged.
bool Nav_agent::keep_corridor(const std::vector<Nav_poly_ref>& visited) {
    // The furthest corridor polygon walked over; the polygons walked after it lead back to it.
    size_t corridor_at = corridor_.size(), visited_at = 0;
    const size_t n = std::min(corridor_.size(), k_corridor_lookahead);
    for (size_t i = 0; i < n; ++i) {
        auto v = std::find(visited.rbegin(), visited.rend(), corridor_[i]);
        if (v != visited.rend()) {
            corridor_at = i;
            visited_at = static_cast<size_t>(visited.rend() - v) - 1;
        }
    }
    if (corridor_at == corridor_.size()) return false;
    std::vector<Nav_poly_ref> merged(visited.rbegin(),
                                     visited.rend() - static_cast<long>(visited_at) - 1);
    merged.insert(merged.end(), corridor_.begin() + static_cast<long>(corridor_at),
                  corridor_.end());
    corridor_ = std::move(merged);
    return true;
}

// Spends the budget over as many corners as it covers: with 1.0 to spend and corners 0.3 and then
// 2.0 further on, it reaches the first and goes 0.7 toward the second.
void Nav_agent::walk(Navigation& nav, float budget) {
    const Vec3 start = location_.point;
    while (budget > 1e-6f && !corners_.empty()) {
        const Vec3 corner = corners_.front();
        const float d = distance(location_.point, corner);
        const bool reaches = d <= budget;
        const Vec3 target =
            reaches ? corner : location_.point + (corner - location_.point) * (budget / d);
        Nav_location next = nav.move_along(location_, target, &visited_);
        if (!next || !keep_corridor(visited_)) {
            planned_ = false;  // off the corridor: plan again from here next frame
            break;
        }
        // Stored before the blocked test, so the part of the step that was made is kept and the
        // next plan starts from there.
        location_ = next;
        if (horizontal_distance(next.point, target) > k_blocked) {
            planned_ = false;
            break;
        }
        if (!reaches) break;
        budget -= d;
        corners_.erase(corners_.begin());
    }
    transform().set_position(location_.point);
    // Must match the position just set, or the next update would take the agent's own step for an
    // outside move.
    written_ = location_.point;
    face(location_.point - start, engine().time().frame_time);
}

void Nav_agent::face(Vec3 direction, float dt) {
    if (angular_speed <= 0 || std::hypot(direction.x, direction.z) < 1e-6f) return;
    const Vec3 f = transform().forward();
    const float current = portable_atan2(f.x, f.z) * k_rad_to_deg;
    const float wanted = portable_atan2(direction.x, direction.z) * k_rad_to_deg;
    // Takes the short way round: from 350 to 10 degrees the difference of -340 becomes +20.
    float delta = std::remainder(wanted - current, 360.0f);
    const float most = angular_speed * dt;
    delta = std::clamp(delta, -most, most);
    transform().set_rotation(Quat::euler(0, current + delta, 0));
}

void Nav_agent::update() {
    if (!has_destination_ || is_stopped) return;
    auto& nav = engine().subsystem<Navigation>();
    if (!planned_ || nav.dirty() || plan_generation_ != nav.generation()) {
        if (!plan(nav)) return;
    } else if (distance(transform().position(), written_) > k_moved) {
        if (!rejoin(nav, transform().position())) return;
    }
    if (corners_.empty()) {
        // A search cut short by its limits goes on from where it ended.
        if (truncated_ && !plan(nav)) return;
        if (corners_.empty()) return;
    }
    const float dt = engine().time().frame_time;
    if (dt > 0 && speed > 0) walk(nav, speed * dt);
}

}  // namespace platform
