#pragma once
// The record strip of the end panel: once the results panel has counted the total it shows the
// level's stars (earned ones lit), "New best!" when the run beat an earlier best, and the best
// total beside this run's. It reads the level's record; it saves nothing.

#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_text;
}

class Run_record_panel : public platform::Behaviour {
public:
    // One text per star, in order (win, total mark, super-shot win); lit ones take Lit_color.
    std::vector<platform::Ref<platform::Ui_text>> Star_array;
    // Shown when the run beat a best of an earlier run (not on the level's first run).
    platform::Ref<platform::Scene_object> New_best;
    // Holds the best's label and value; shown with the stars.
    platform::Ref<platform::Scene_object> Best;
    // The best total after this run.
    platform::Ref<platform::Ui_text> Best_text;
    // The strip's objects shown when the tally is done (the stars' row, say).
    std::vector<platform::Ref<platform::Scene_object>> Shown_array;

    void update() override;

private:
    void Show();
    bool Shown_bool = false;
};
