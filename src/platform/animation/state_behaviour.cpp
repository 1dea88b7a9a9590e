/*
 * Keeps a process-wide list of named makers and builds a state behaviour by looking up its name. A
 * maker must be added before a lookup can find it; an unknown name gives null.
 */
#include "platform/animation/state_behaviour.h"

#include <algorithm>

namespace platform {

State_behaviour_types& State_behaviour_types::instance() {
    static State_behaviour_types types;
    return types;
}

void State_behaviour_types::add_maker(std::string name,
                                      std::function<std::unique_ptr<State_behaviour>()> make) {
    for (auto& [n, m] : makers_) {
        if (n == name) {
            // Replacing in place keeps names unique, so make() cannot meet an older maker first.
            m = std::move(make);
            return;
        }
    }
    makers_.emplace_back(std::move(name), std::move(make));
}

std::unique_ptr<State_behaviour> State_behaviour_types::make(std::string_view name) const {
    for (auto& [n, m] : makers_) {
        if (n != name) continue;
        std::unique_ptr<State_behaviour> b = m();
        b->type_name_ = n;
        return b;
    }
    return nullptr;
}

bool State_behaviour_types::has(std::string_view name) const {
    return std::any_of(makers_.begin(), makers_.end(), [&](auto& p) { return p.first == name; });
}

}  // namespace platform
