#pragma once
// Base of behaviours with one scene-wide instance, reached anywhere as T::Instance().

#include "platform/scene/behaviour.h"

template <class T>
class Singleton : public platform::Behaviour {
public:
    // The scene-wide instance: the cached one while its object lives, otherwise an active
    // behaviour of type T found in the loaded scenes (any one of several), or null.
    static T* Instance() {
        if (!instance()) {
            platform::Engine* engine = platform::Engine::current_or_null();
            instance().reset(engine ? engine->find_active<T>() : nullptr);
        }
        return instance().get();
    }

private:
    // Class-wide, so it outlives a scene; per thread, so engines on other threads keep their own.
    static platform::Ref<T>& instance() {
        static thread_local platform::Ref<T> cached;
        return cached;
    }
};
