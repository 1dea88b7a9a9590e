#pragma once
// Ties a dropdown to the engine's localization package: choosing position i of the dropdown
// selects the package's locale i. The dropdown's entries are expected in the package's order,
// the Russian locale at position 1.

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Dropdown;
}

class Localization : public platform::Behaviour {
  public:
    platform::Ref<platform::Dropdown> Dropdown_script;

    // Selects the package's locale at `_index` (from 0); an index outside its list changes
    // nothing. Bound to the dropdown's change event.
    void Change_localization(int _index);

    // Shows position 1 in the dropdown when the selected locale is Russian.
    void on_start() override;
};
