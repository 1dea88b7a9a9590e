#pragma once
// The commands of the game executable: checking the assets, headless runs, and the window (play,
// screenshots, a still view for editing; window_app.h). main() registers its types and hands
// over to run_app; tests and tools call the same functions. To add a flag: a field in
// App_options, a line in declare_app_options, a rule in check_app_options, and its use in
// run_headless or run_window (or a new command in run_app).

#include <array>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/command_line.h"
#include "platform/assets/asset_paths.h"
#include "platform/input/input_script.h"

namespace platform {

class Engine;
class Type_registry;

struct App_options {
    bool help = false;
    std::string assets;  // --assets DIR; empty: Asset_paths::default_root()
    bool validate = false;
    bool bake_navigation = false;  // --bake-navigation: write the scenes' navigation meshes
    bool headless = false;
    std::string scene;  // --scene NAME or build index; empty: build index 0
    bool dump_scene = false;
    int frames = 0;
    std::string data_dir;  // --data-dir DIR; empty: the user's data folder
    int seed = 1;          // --seed N: the random source of the run
    bool seed_given = false;
    std::string input;       // --input SCRIPT: scripted input events (see input_script.h)
    std::string input_file;  // --input-file FILE: the same, read from a file
    bool autoplay = false;   // --autoplay: the game plays the loaded level itself
    float aim = 0;           // --aim X: the indicator value the autoplay fires at
    bool steer = false;      // --steer: the autoplay steers with the joystick
    std::string screenshot;  // --screenshot FILE: render --frames frames and write a PNG
    bool editor = false;     // --editor: draw the debug overlays
    bool edit = false;       // --edit: show the scene without starting it, to edit it
    bool watch = false;      // --watch: reload the scene when its files change on disk
    std::string new_level;   // --new-level NAME: write a new level into the assets
    float length = 300;      // --length L: its course length (the finish's distance)
    std::string gl = "auto";  // --gl auto|desktop|es3: the window's OpenGL
    int width = 1280;        // --size WxH: the window's (or screenshot's) size in pixels
    int height = 720;
    // --safe-area L,T,R,B: pixels at the left, top, right and bottom edges that a phone covers.
    std::array<int, 4> safe_area{};
    std::string record;      // --record FILE: write the run's recording (input_recording.h)
    std::string replay;      // --replay FILE: play a recording again instead of a new run
    // Set for the replay of an autoplay run, never by a flag: the autoplay only steps this many
    // frames (its recorded input does the playing) and then prints its figures.
    long long replay_frames = 0;
};

// Plays the loaded level to its end for --autoplay, printing the run's figures line to `out`
// (and why it cannot, to `err`); returns the exit code. The game provides it (the platform knows
// no game rules).
using Autoplay_driver =
    std::function<int(Engine&, const App_options&, std::ostream& out, std::ostream& err)>;

// Writes the level of --new-level into `assets` and adds it to the build; the exit code. The
// game provides it (what a level holds is the game's).
using New_level_writer = std::function<int(const App_options&, const Asset_paths& assets,
                                           std::ostream& out, std::ostream& err)>;

inline constexpr int k_exit_ok = 0;
inline constexpr int k_exit_failure = 1;  // broken assets, a scene that would not load
inline constexpr int k_exit_usage = 2;    // bad arguments
// 3 is the autoplay's run that did not end in time.
inline constexpr int k_exit_stale_replay = 4;     // recorded with another engine or other files
inline constexpr int k_exit_replay_diverged = 5;  // replayed, but the output differs
inline constexpr int k_exit_data_folder_in_use = 6;  // another game holds the data folder

// Declares every flag of the game executable on `cl`, writing into `options`.
void declare_app_options(Command_line& cl, App_options& options);
// Checks what the flag table cannot (flags that need --headless); the message, or nothing.
std::optional<std::string> check_app_options(const App_options& options);

// The script of --input or --input-file (empty when neither was given); nothing, after a
// message naming the fault on `err`, when it cannot be read.
std::optional<Input_script> read_input_script(const App_options& options, std::ostream& err);
// Configures the engine's scene manager from `assets` and loads the scene of --scene (by name
// or build index; build index 0 without one). k_exit_ok, or the exit code after a message on
// `err` naming the fault.
int load_start_scene(Engine& engine, const Type_registry& registry, const App_options& options,
                     const Asset_paths& assets, std::ostream& err);

// --validate: reads and checks every scene of the build and every template file without running
// them, prints each error to `err` and a summary to `out`; k_exit_ok when there are none.
int run_validate(const Type_registry& registry, const Asset_paths& assets, std::ostream& out,
                 std::ostream& err);
// --headless: loads the scene, steps --frames frames of 1/60 s (fewer when the game quits), and
// with --dump-scene prints the live scenes as JSON to `out`; with --record also writes the run's
// recording. With --replay it plays a recording instead, in a store holding the recorded settings
// (nothing is saved), and prints what the recorded run printed; k_exit_stale_replay when the
// engine version or the scene's files differ from the recording's, k_exit_replay_diverged when
// the output differs. Without --data-dir the run keeps its data in a scratch folder, removed
// at its end, and says so on `err`.
int run_headless(const Type_registry& registry, const App_options& options,
                 const Asset_paths& assets, std::ostream& out, std::ostream& err,
                 const Autoplay_driver& autoplay = {});
// The whole program: parses `args` (without the program name), runs the command and returns the
// exit code. Without a command it opens the game's window (window_app.h).
int run_app(const std::vector<std::string>& args, const Type_registry& registry, std::ostream& out,
            std::ostream& err, const Autoplay_driver& autoplay = {},
            const New_level_writer& new_level = {});

}  // namespace platform
