#pragma once
// Dresses the figure in the worn look when it starts: each body part's "Look" renderer takes the
// look's colour for that part.

#include "platform/scene/behaviour.h"

class Figure_look_wearer : public platform::Behaviour {
public:
    void on_start() override;
};
