/*
 * Collects one run's flight as rows in memory and writes them out as CSV. The constructor finds
 * the figure and attaches a listener to each course event, and after_frame adds the per-frame
 * samples, the launch and the end. Both routes go through add(), which stamps the clock and the
 * figure's state, so rows stand in the order they happened. An event raised during a step
 * therefore comes before that frame's sample.
 */
#include "game/flight_trace.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/game_administrator.h"
#include "course/death_zone.h"
#include "course/finish_trigger.h"
#include "course/object_kick_money.h"
#include "course/trampoline.h"
#include "course/wall_finish.h"
#include "course/wall_finish_direction.h"
#include "launch/player_control.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_loader.h"

namespace {

// Owns the trace's listeners on the level's events, so that they end with the scene.
class Trace_listener : public platform::Behaviour {};

// Walks the objects of all loaded scenes without testing whether they are active, which is how the
// constructor can find a figure that hasn't been launched yet.
template <class T>
void each(platform::Engine& engine, const std::function<void(T&)>& visit) {
    for (const auto& scene : engine.scenes())
        for (const auto& object : scene->objects())
            for (T* c : object->get_components<T>()) visit(*c);
}

// Fixed notation: number(2, 3) gives "2.000". snprintf cuts a longer result to 31 characters
// instead of overrunning the buffer.
std::string number(double v, int decimals) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
    return buffer;
}

}  // namespace

Flight_trace::Flight_trace(platform::Engine& engine) : engine_(engine) {
    each<Player_control>(engine, [&](Player_control& p) {
        // The first figure found is kept; later ones are ignored.
        if (!figure_) figure_.reset(&p);
    });
    platform::Scene* scene = engine.active_scene();
    if (!scene) return;
    listener_object_ = &engine.create_object("Flight_trace", scene);
    auto& listener = listener_object_->add_component<Trace_listener>();
    // The name and the object's address are captured by value because hook's own parameters are
    // gone when the event fires. The callback also holds `this`, so the trace has to stay at one
    // address, which the deleted copy operations ensure.
    auto hook = [&](platform::Event& event, const char* name, const platform::Scene_object& o) {
        const platform::Scene_object* object = &o;
        event.add_persistent(listener, {}, [this, name, object] { add(name, object); });
    };
    each<Object_kick_money>(engine, [&](auto& c) { hook(c.Pay_event, "pay", c.object()); });
    each<Trampoline>(engine, [&](auto& c) { hook(c.Push_event, "push", c.object()); });
    each<Wall_finish>(engine, [&](auto& c) { hook(c.Stop_event, "stop", c.object()); });
    each<Wall_finish_direction>(engine, [&](auto& c) { hook(c.Throw_event, "throw", c.object()); });
    each<Death_zone>(engine, [&](auto& c) { hook(c.Kill_event, "death_zone", c.object()); });
    each<Finish_trigger>(engine, [&](auto& c) { hook(c.Event, "finish", c.object()); });
}

// Defined here, where Player_control is a complete type; the header only declares it.
Flight_trace::~Flight_trace() = default;

void Flight_trace::add(std::string event, const platform::Scene_object* object) {
    Trace_row row;
    row.frame = engine_.time().frame;
    row.seconds = engine_.time().time;
    // Position and speed come from the rigid body when there is one. Without a body the transform
    // gives the position and speed is 0; without a figure both stay zero, yet the row is still
    // added.
    if (Player_control* p = figure_.get()) {
        const platform::Rigid_body* body = p->Body.get();
        row.position = body ? body->object().transform().position() : p->transform().position();
        row.speed = body ? body->velocity().length() : 0.0f;
    }
    row.event = std::move(event);
    if (object) row.object = platform::object_path(*object);
    rows_.push_back(std::move(row));
}

void Flight_trace::after_frame() {
    Player_control* p = figure_.get();
    if (!ended_) {
        // Being active stands for flying, as the figure is inactive until the shot. The first such
        // frame gives a "launch" row in place of a sample, and later frames give rows with an
        // empty event.
        const bool flying = p && p->object().active_in_hierarchy();
        if (flying && !launched_) {
            launched_ = true;
            add("launch", &p->object());
        } else if (flying) {
            add({}, nullptr);
        }
    }
    // Tested after the sample, so the final frame can yield two rows: the sample, then "win" or
    // "lose". From then on ended_ stops this method from adding more.
    if (!ended_) {
        const Game_administrator* game = nullptr;
        each<Game_administrator>(engine_, [&](Game_administrator& g) {
            if (!game) game = &g;
        });
        if (game && game->End_game_bool) {
            ended_ = true;
            add(game->Find_out_win() ? "win" : "lose", nullptr);
        }
    }
}

std::string Flight_trace::csv() const {
    std::ostringstream out;
    out << "frame,seconds,x,y,z,speed,event,object\n";
    // A plain sample ends in two bare commas, keeping eight columns on each row; a speed of 28.4
    // is written as 28.40.
    for (const Trace_row& r : rows_)
        out << r.frame << "," << number(r.seconds, 3) << "," << number(r.position.x, 2) << ","
            << number(r.position.y, 2) << "," << number(r.position.z, 2) << ","
            << number(r.speed, 2) << "," << r.event << "," << r.object << "\n";
    return out.str();
}

bool Flight_trace::write(const std::filesystem::path& file, std::string& error) const {
    // Binary mode keeps "\n" line ends on each platform, and trunc replaces an earlier trace.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << csv();
    // Closed before the check because buffered data may fail only when flushed. A failed open
    // leaves the stream in error too, so this one test covers opening, writing and closing.
    out.close();
    if (!out) {
        error = file.string() + ": the trace could not be written";
        return false;
    }
    return true;
}
