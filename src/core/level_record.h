#pragma once
// Keeps the player's record of a level: when the run ends it saves the win, the best distance
// and total and the stars the run earned (Level_progress), and keeps what changed for the end
// panel. One per level scene, beside the game state.

#include <cstdint>

#include "core/level_progress.h"
#include "core/singleton.h"

class Level_record : public Singleton<Level_record> {
public:
    // The second star: a run whose total (distance and collision money with the bonus) reaches
    // this, set per level.
    std::int32_t Star_total_mark = 300;

    // True once this scene's run has been recorded.
    bool Find_out_recorded() const { return Recorded_bool; }
    // What the run changed; all zero until it is recorded.
    const Level_record_outcome& Find_out_outcome() const { return Outcome; }

    void on_start() override;

private:
    // Reached through the game state's end-of-run event.
    void Record();

    bool Recorded_bool = false;
    Level_record_outcome Outcome;
};
