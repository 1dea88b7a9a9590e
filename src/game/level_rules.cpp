/*
 * Checks a scene against the rules for a playable level and lists what is missing. The game state
 * decides whether the rules apply at all; then come the interface, the cannon with its figure and
 * ground, and the finish. Problems are gathered as the checks go on, so one call can report
 * several.
 */
#include "game/level_rules.h"

#include "core/game_administrator.h"
#include "course/death_zone.h"
#include "course/finish_trigger.h"
#include "hud/interface_administrator.h"
#include "launch/cannon.h"
#include "launch/player_control.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"

namespace {

// How far below the figure's start the ground may lie.
constexpr float k_ground_depth = 100;

// Returns the first match in the scene's object order, or null; the component still belongs to the
// scene.
template <class T>
T* first_of(const platform::Scene& scene) {
    for (const auto& object : scene.objects())
        if (T* c = object->get_component<T>()) return c;
    return nullptr;
}

}  // namespace

platform::Level_check check_level(const platform::Scene& scene, const std::string& file) {
    using platform::Load_error;
    platform::Level_check out;
    const Game_administrator* game = first_of<Game_administrator>(scene);
    // Without a game state the scene isn't a level: is_level stays false and the problem list
    // empty, so menus and the like pass without complaint.
    if (!game) return out;
    out.is_level = true;
    // Empty object, component and field strings mark a problem of the scene as a whole, not of one
    // object in it.
    auto problem = [&](std::string object, std::string component, std::string field,
                       std::string message) {
        out.problems.push_back(
            {file, std::move(object), std::move(component), std::move(field), std::move(message), {}});
    };

    if (!first_of<Interface_administrator>(scene))
        problem({}, {}, {},
                "a level needs the in-game interface (an Interface_administrator, as the 'hud' "
                "template has): without it the run shows no money and never ends on screen");

    const Cannon* cannon = first_of<Cannon>(scene);
    if (!cannon) {
        problem({}, {}, {},
                "a level needs a Cannon (the 'cannon' template) to fire the figure; nothing "
                "starts the run");
        // The remaining checks start from the cannon, for its path, its figure and its z, so
        // nothing further can be tested without one.
        return out;
    }
    const std::string cannon_path = platform::object_path(cannon->object());
    const Player_control* figure = cannon->Player_ragdoll.get();
    if (!figure) {
        problem(cannon_path, "Cannon", "Player_ragdoll",
                "names no figure: the cannon has nothing to fire (set it to the figure's "
                "Player_control)");
    } else {
        // The figure starts inactive, so its own colliders are not in the world yet.
        const platform::Vec3 start = figure->transform().position();
        auto& physics = scene.engine().subsystem<platform::Physics_world>();
        // Looks straight down from the figure's start, passing through triggers. With the start at
        // y = 30, a floor at y = 0 is found, while one at y = -80 lies 110 units below and is
        // reported as no ground. Only the one hit returned is judged, so a death zone met first
        // counts as void even if a floor lies beneath it.
        std::optional<platform::Ray_hit> hit =
            physics.ray_cast(start, {0, -1, 0}, k_ground_depth, platform::k_default_query_layers,
                             platform::Query_triggers::ignore);
        // The death zone under a chasm is solid too, but it is no ground to start from.
        if (!hit || hit->collider->object().get_component<Death_zone>())
            problem(platform::object_path(figure->object()), {}, {},
                    "no ground under the figure's start (nothing solid but a death zone within " +
                        std::to_string(static_cast<int>(k_ground_depth)) +
                        " units below it): the shot would start over the void");
    }

    // Both flags are needed to choose the message. With the cannon at z = 0, a finish at z = 120
    // sets finish_ahead, while one at z = -5 or exactly 0 sets finish_behind.
    const float cannon_z = cannon->transform().position().z;
    bool finish_ahead = false, finish_behind = false;
    for (const auto& object : scene.objects())
        if (object->get_component<Finish_trigger>()) {
            const bool ahead = object->transform().position().z > cannon_z;
            finish_ahead = finish_ahead || ahead;
            finish_behind = finish_behind || !ahead;
        }
    // One finish ahead is enough, whatever lies behind. Otherwise the message tells a misplaced
    // finish from a missing one.
    if (!finish_ahead)
        problem({}, {}, {},
                finish_behind ? "every Finish_trigger lies behind the cannon (at a smaller z): "
                                "the figure flies away from it"
                              : "a level needs a finish (a Finish_trigger, as the 'finish' "
                                "template has) ahead of the cannon: no run can be won");
    return out;
}
