#pragma once
// The game in its window. Three ways to run it:
//   play        (no command): the window at --scene (build index 0), real frame times capped at
//               the engine's longest frame, the sound card, until the window is closed. Without
//               a display it says so and plays Level_1 headless with the autoplay instead.
//   screenshot  (--screenshot FILE): a hidden window runs --frames frames of 1/60 s, draws the
//               last one and writes it as a PNG; fails with a message when no OpenGL is to be had.
//   still view  (--edit): the scene is shown without starting it — no on_start, no updates, no
//               physics — with the debug overlays, as an editor shows a scene.
// --editor draws the debug overlays in the other two.

#include <iosfwd>

#include "commands/app_commands.h"

namespace platform {

class Engine;

int run_window(const Type_registry& registry, const App_options& options, const Asset_paths& assets,
               std::ostream& out, std::ostream& err, const Autoplay_driver& autoplay = {});

// Draws the loaded scenes as they stand without running the frame: canvases are fitted to the
// screen, the debug overlay is collected (in editor mode) and the renderer draws. Input is read
// (so that the window's events do not pile up) but reaches no behaviour.
void draw_still_frame(Engine& engine);

}  // namespace platform
