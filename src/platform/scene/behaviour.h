#pragma once
// Base of every scripted component (the frame order and hooks are in component.h), with the
// owner-bound helpers of the scheduler.

#include <string>

#include "platform/scene/component.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_object.h"

namespace platform {

class Behaviour : public Component {
public:
    // Calls `method` on this behaviour after `delay` seconds of scaled game time; dropped when
    // the behaviour is destroyed. `name` is what cancel_invoke takes.
    template <class T>
    void invoke(std::string name, float delay, void (T::*method)()) {
        T* self = static_cast<T*>(this);
        engine().scheduler().invoke(*this, std::move(name), delay, [self, method] { (self->*method)(); });
    }
    void cancel_invoke(std::string_view name = {}) { engine().scheduler().cancel_invoke(*this, name); }
    bool is_invoking(std::string_view name = {}) const {
        return object().engine().scheduler().is_invoking(*this, name);
    }

    // Runs the routine's first part now; it ends when done, stopped, when this behaviour is
    // destroyed or when its object is deactivated.
    Routine_handle start_routine(Routine r) { return engine().scheduler().start(*this, std::move(r)); }
    void stop_routine(Routine_handle h) { engine().scheduler().stop(h); }
    void stop_all_routines() { engine().scheduler().stop_all(*this); }
    bool routine_running(Routine_handle h) const { return object().engine().scheduler().is_running(h); }

    // Shorthands for the engine's services.
    float frame_time() const { return object().engine().time().frame_time; }
    void destroy(Scene_object& o) { engine().destroy(o); }
    void destroy(Component& c) { engine().destroy(c); }
    template <class T>
    T* get_component() const {
        return object().get_component<T>();
    }
};

}  // namespace platform
