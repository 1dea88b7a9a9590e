/*
 * Polls for changed files between frames and reloads the active scene from its start when there
 * are some. Live_reload says what changed, the scene manager loads it, and the overlay shows the
 * outcome. One counter governs the note: positive values count down to hiding it, and a negative
 * one keeps it up.
 */
#include "editor/play_reload.h"

#include "platform/base/log.h"
#include "platform/localization/locales.h"
#include "platform/scene/scene_manager.h"

namespace platform {

namespace {
// Counted in calls of after_frame: 3 seconds at 60 frames a second.
constexpr int k_note_frames = 180;
}  // namespace

Play_reload::Play_reload(Engine& engine, const Asset_paths& assets)
    : engine_(engine),
      texts_(assets, system_language_code()),
      overlay_(engine),
      live_reload_(assets) {}

void Play_reload::after_frame() {
    if (!live_reload_.available()) {
        // The watcher stays unavailable from frame to frame, so this is logged and shown just
        // once.
        if (!warned_) {
            log_warning("--watch: " + live_reload_.error());
            overlay_.show({{texts_("Watch_unavailable", live_reload_.error()), k_overlay_error}});
            warned_ = true;
            note_frames_ = k_note_frames;
        }
    } else {
        Scene_manager& scenes = engine_.subsystem<Scene_manager>();
        const int index = scenes.active_scene_build_index();
        const std::string* name = scenes.build_list().name(index);
        // When the game moves to another scene, that scene's files as they are now become the
        // reference, so earlier changes to them do not cause a reload.
        if (name && *name != live_reload_.scene()) live_reload_.watch_scene(*name);
        if (name) {
            std::vector<std::string> changed = live_reload_.changed();
            if (!changed.empty()) {
                std::string names;
                for (const std::string& c : changed) names += (names.empty() ? "" : ", ") + c;
                std::vector<Load_error> errors = scenes.reload_now(index);
                if (errors.empty()) {
                    log_info("--watch: reloaded " + names);
                    overlay_.show({{texts_("Reloaded", names), k_overlay_note}});
                    note_frames_ = k_note_frames;
                } else {
                    std::vector<Overlay_line> lines{{texts_("Reload_failed"), k_overlay_error}};
                    for (const Load_error& e : errors)
                        lines.push_back({e.to_string(), k_overlay_error});
                    overlay_.show(lines);
                    // The countdown below skips negative values, so the errors stay until a later
                    // reload succeeds and sets a positive count.
                    note_frames_ = -1;  // until the files load again
                }
            }
        }
    }
    // Runs in both cases above, so the note about a missing watcher fades as well.
    if (note_frames_ > 0 && --note_frames_ == 0) overlay_.show({});
}

}  // namespace platform
