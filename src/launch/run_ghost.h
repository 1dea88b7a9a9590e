#pragma once
// The ghost of the level's best run: every run records the poses the figure flies (its root and
// each body part, every Sample_time seconds of game time from the launch); a run that sets the
// level's best distance keeps its recording in the store ("Ghost" + the level number), and later
// runs of the level fly it again on a translucent figure beside the player's, pose for pose from
// the launch on. The global setting "Ghost_bool" (on when missing) turns it off. A store without a
// ghost, or with one that cannot be read, simply shows none.

#include <string>
#include <vector>

#include "platform/math/vec.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

class Run_ghost : public platform::Behaviour {
public:
    // The player's figure; its launch (becoming active) starts the clock.
    platform::Ref<platform::Scene_object> Figure;
    // The ghost's figure: children named like the figure's body parts.
    platform::Ref<platform::Scene_object> Ghost;
    // Seconds of game time between two recorded poses.
    float Sample_time = 0.05f;

    void on_start() override;
    void update() override;

    // One recorded pose of every part, root first.
    struct Pose {
        std::vector<platform::Vec3> positions;
        std::vector<platform::Quat> rotations;
    };
    // The recording as stored, and read back; nothing for a text that is not one.
    static std::string Encode(float sample_time, const std::vector<Pose>& poses);
    static bool Decode(const std::string& text, float& sample_time, std::vector<Pose>& poses);
    // The body parts recorded, after the root ("" stands for it).
    static const std::vector<std::string>& Part_names();

private:
    void Record(float time);
    void Play(float time);
    void Keep_if_best();

    std::vector<Pose> recorded_;
    std::vector<Pose> best_;
    float best_sample_time_ = 0.05f;
    bool launched_ = false;
    bool kept_ = false;
    bool shown_ = false;
    float clock_ = 0;
    float next_sample_ = 0;
};
