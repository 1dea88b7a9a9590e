/*
 * Drives one clock from the launch and, on every frame of the flight, samples the figure's poses,
 * sets the ghost between two poses of the stored run and checks whether the run's outcome is in.
 * on_start reads the stored run into best_, which Play then only reads; the new poses gather apart
 * in recorded_ and reach the store through Encode. Recording, text and playback all follow the
 * order of Part_names, so an index means the same part everywhere.
 */
#include "launch/run_ghost.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "core/game_administrator.h"
#include "core/level_record.h"
#include "platform/base/log.h"
#include "platform/scene/scene_object.h"
#include "platform/scene/transform.h"
#include "platform/store/settings_store.h"

namespace {

// Decode refuses a text with another number, so raising this drops the ghosts already stored.
constexpr int k_format = 1;

std::string ghost_key() {
    Game_administrator* game = Game_administrator::Instance();
    return "Ghost" + std::to_string(game ? game->Find_out_Index_lvl() : 1);
}

platform::Transform* part_of(platform::Scene_object& root, const std::string& name) {
    return name.empty() ? &root.transform() : root.transform().find(name);
}

// Blends component by component and rescales to unit length. b and -b are the same rotation, so b
// is negated when the dot product is negative; a blend of zero length gives a.
platform::Quat nlerp(platform::Quat a, platform::Quat b, float t) {
    // The shorter way round.
    const float dot = a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
    const float s = dot < 0 ? -1.0f : 1.0f;
    platform::Quat q{a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t,
                     a.z + (s * b.z - a.z) * t, a.w + (s * b.w - a.w) * t};
    const float n = std::sqrt(q.x * q.x + q.y * q.y + q.z * q.z + q.w * q.w);
    return n > 0 ? platform::Quat{q.x / n, q.y / n, q.z / n, q.w / n} : a;
}

}  // namespace

// The order is part of the stored format, which holds no names: reordering without a new k_format
// would still decode, but put poses on the wrong parts.
const std::vector<std::string>& Run_ghost::Part_names() {
    static const std::vector<std::string> names{
        "",               "Chest",          "Head",           "Upper_arm_left",
        "Lower_arm_left", "Upper_arm_right", "Lower_arm_right", "Upper_leg_left",
        "Lower_leg_left", "Upper_leg_right", "Lower_leg_right"};
    return names;
}

std::string Run_ghost::Encode(float sample_time, const std::vector<Pose>& poses) {
    std::ostringstream out;
    // With 200 poses at 0.05 s the text starts "ghost 1 0.05 11 200", followed by seven numbers
    // per part.
    out << "ghost " << k_format << " " << sample_time << " " << Part_names().size() << " "
        << poses.size();
    char number[32];
    auto put = [&](float v) {
        // Rounding leaves rotations slightly off unit length; nlerp rescales them during playback.
        std::snprintf(number, sizeof number, " %.3f", static_cast<double>(v));
        out << number;
    };
    for (const Pose& pose : poses)
        for (size_t i = 0; i < pose.positions.size(); ++i) {
            put(pose.positions[i].x), put(pose.positions[i].y), put(pose.positions[i].z);
            put(pose.rotations[i].x), put(pose.rotations[i].y), put(pose.rotations[i].z);
            put(pose.rotations[i].w);
        }
    return out.str();
}

bool Run_ghost::Decode(const std::string& text, float& sample_time, std::vector<Pose>& poses) {
    std::istringstream in(text);
    std::string word;
    int format = 0;
    size_t parts = 0, count = 0;
    float dt = 0;
    // The step must be above 0 because Play divides by it, and the count is limited before memory
    // is taken for it.
    if (!(in >> word >> format >> dt >> parts >> count) || word != "ghost" || format != k_format ||
        parts != Part_names().size() || !(dt > 0) || count > 100000)
        return false;
    std::vector<Pose> read(count);
    for (Pose& pose : read) {
        pose.positions.resize(parts);
        pose.rotations.resize(parts);
        for (size_t i = 0; i < parts; ++i) {
            platform::Vec3& p = pose.positions[i];
            platform::Quat& q = pose.rotations[i];
            if (!(in >> p.x >> p.y >> p.z >> q.x >> q.y >> q.z >> q.w)) return false;
        }
    }
    if (in >> word) return false;  // more than it says
    sample_time = dt;
    // The outputs change only here, after the whole text was read, so a refused text leaves best_
    // empty.
    poses = std::move(read);
    return true;
}

void Run_ghost::on_start() {
    if (Ghost) Ghost->set_active(false);
    if (platform::settings().get_int("Ghost_bool", 1) != 1) {
        Ghost = {};  // off: nothing is shown, the best run is still kept
    }
    const std::string stored = platform::settings().get_string(ghost_key());
    if (!stored.empty() && !Decode(stored, best_sample_time_, best_))
        platform::log_warning("ghost: the stored best run of " + ghost_key() +
                              " cannot be read; no ghost is shown until a new best replaces it");
}

void Run_ghost::update() {
    if (!Figure) return;
    if (!launched_) {
        if (!Figure->active_in_hierarchy()) return;
        launched_ = true;  // the first frame in flight is the clock's 0, in both runs
    } else {
        clock_ += frame_time();
    }
    // Recording comes before Keep_if_best, so the frame in which the outcome appears is still
    // sampled.
    if (!kept_) Record(clock_);
    Play(clock_);
    Keep_if_best();
}

void Run_ghost::Record(float time) {
    if (time + 1e-6f < next_sample_) return;
    // Stepping from the due time, not from `time`, keeps delays from adding up: a pose due at 0.05
    // but taken at 0.06 leaves the next due at 0.10.
    next_sample_ += Sample_time;
    Pose pose;
    for (const std::string& name : Part_names()) {
        platform::Transform* t = part_of(*Figure, name);
        // A part not found still gets an entry, which keeps the later indexes aligned.
        pose.positions.push_back(t ? t->position() : platform::Vec3{});
        pose.rotations.push_back(t ? t->rotation() : platform::Quat{});
    }
    recorded_.push_back(std::move(pose));
}

void Run_ghost::Play(float time) {
    if (!Ghost || best_.empty()) return;
    if (!shown_) {
        Ghost->set_active(true);
        shown_ = true;
    }
    // With a step of 0.05, time 0.12 gives 2.4: pose 2 blended 0.4 of the way to pose 3. Past the
    // end both indexes are the last pose, which the ghost holds.
    const float at = time / best_sample_time_;
    const size_t i = std::min(static_cast<size_t>(std::max(at, 0.0f)), best_.size() - 1);
    const size_t j = std::min(i + 1, best_.size() - 1);
    const float t = std::clamp(at - static_cast<float>(i), 0.0f, 1.0f);
    const std::vector<std::string>& names = Part_names();
    for (size_t p = 0; p < names.size(); ++p) {
        platform::Transform* part = part_of(*Ghost, names[p]);
        if (!part) continue;
        const platform::Vec3 a = best_[i].positions[p], b = best_[j].positions[p];
        part->set_position(a + (b - a) * t);
        part->set_rotation(nlerp(best_[i].rotations[p], best_[j].rotations[p], t));
    }
}

void Run_ghost::Keep_if_best() {
    if (kept_) return;
    Level_record* record = Level_record::Instance();
    if (!record || !record->Find_out_recorded()) return;
    // Set before the outcome is looked at, so the decision falls once per run and recording stops
    // either way.
    kept_ = true;
    if (!record->Find_out_outcome().New_best_distance || recorded_.empty()) return;
    platform::settings().set_string(ghost_key(), Encode(Sample_time, recorded_));
    platform::settings().save();
}
