#pragma once
// Live reload while the game plays in the window (--watch): when a file of the active scene
// changes on disk, the scene is loaded again from the start; files that do not load leave the
// running scene alone, with their errors on screen and in the log.

#include <memory>

#include "editor/editor_overlay.h"
#include "editor/editor_texts.h"
#include "editor/live_reload.h"

namespace platform {

class Play_reload {
  public:
    Play_reload(Engine& engine, const Asset_paths& assets);

    // Between frames: follows the active scene and reloads it when its files changed.
    void after_frame();
    const std::vector<Overlay_line>& shown() const { return overlay_.lines(); }

  private:
    Engine& engine_;
    Editor_texts texts_;
    Editor_overlay overlay_;
    Live_reload live_reload_;
    int note_frames_ = 0;  // frames left to show the last note
    bool warned_ = false;
};

}  // namespace platform
