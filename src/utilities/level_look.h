#pragma once
// A level's own palette for its shared props: when the level starts, every root object whose
// name begins with Prop_prefix has its "Crown" child drawn in Crown_color and its "Trunk" child
// in Trunk_color (the trees of a snowfield are frosted, those of a volcano charred).

#include <string>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"

class Level_look : public platform::Behaviour {
public:
    std::string Prop_prefix = "Tree_";
    platform::Color Crown_color{0.2f, 0.52f, 0.22f, 1};
    platform::Color Trunk_color{0.45f, 0.3f, 0.18f, 1};

    void on_start() override;
};
