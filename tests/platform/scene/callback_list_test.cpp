#include <gtest/gtest.h>

#include "platform/scene/callback_list.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

class Listener : public Behaviour {
public:
    int heard = 0;
    void hear() { ++heard; }
};

// An event that outlives the scenes whose behaviours listen to it (a class-wide one) holds
// only the listeners still alive once a new one is added: reloading a scene does not grow it.
TEST(Event, ListenersOfDestroyedBehavioursGoWhenTheNextOneIsAdded) {
    Event event;
    for (int load = 0; load < 5; ++load) {
        Test_world world;
        auto& listener = world.object("Listener").add_component<Listener>();
        event.add_listener(&listener, &Listener::hear);
        EXPECT_EQ(event.listeners().size(), 1u) << "load " << load;
        event.invoke();
        EXPECT_EQ(listener.heard, 1);
    }
    EXPECT_EQ(event.listener_count(), 0u);
}

}  // namespace
