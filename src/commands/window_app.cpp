/*
 * Runs the game in a window and picks one of two endings: a fixed number of equal steps written
 * out as a picture, or a loop on real time. The set-up is shared and its order matters: the input
 * script is read first, then come the window, the user data, the engine with its seed and screen
 * size, the renderer, the scene and, when asked for, the editor or the reloader. A failed step
 * returns its own exit code before the next begins. When no display exists and no editor was asked
 * for, control passes to a headless run instead.
 */
#include "commands/window_app.h"

#include <chrono>
#include <ostream>

#include "platform/app/application.h"
#include "editor/play_reload.h"
#include "editor/scene_editor.h"
#include "platform/os/termination.h"
#include "platform/base/log.h"
#include "platform/app/user_data.h"
#include "platform/app/window.h"
#include "platform/audio/mixer.h"
#include "platform/input/cursor.h"
#include "platform/input/input.h"
#include "platform/render/debug_overlay.h"
#include "platform/render/gl/gl_renderer.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_system.h"

namespace platform {
namespace {

// Used only when the options name no scene; a scene chosen by the player is kept.
constexpr const char* k_fallback_scene = "Level_1";
// A fixed step makes a picture independent of the machine's speed: 60 frames are one second of
// game time however long they take to run.
constexpr float k_screenshot_frame = 1.0f / 60.0f;

// Without a display the player still gets a game: the autoplay plays Level_1 and prints its
// figures.
int play_without_display(const Type_registry& registry, const App_options& o,
                         const Asset_paths& assets, const std::string& why, std::ostream& out,
                         std::ostream& err, const Autoplay_driver& autoplay) {
    // The caller's options are const, so the changes go into a copy. The editor flag is cleared
    // because the headless run plays the game.
    App_options headless = o;
    headless.headless = true;
    headless.autoplay = true;
    headless.editor = false;
    if (headless.scene.empty()) headless.scene = k_fallback_scene;
    // An empty autoplay function could not be called, so this ends with a message that gives the
    // reason the window failed.
    if (!autoplay) {
        err << "ragshot: " << why << "; and this program has no autoplay to play " << headless.scene
            << " without one\n";
        return k_exit_failure;
    }
    err << "ragshot: " << why << "; playing " << headless.scene << " without a window instead\n"
        << "ragshot: to see the window without a display, run the game under xvfb-run -a, or "
           "write a frame as a picture with --screenshot FILE --frames N\n";
    return run_headless(registry, headless, assets, out, err, autoplay);
}

// The tick count differs from one run to the next, which gives unseeded play a new random
// sequence.
std::uint64_t clock_seed() {
    return static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

}  // namespace

// The order matters: canvases are refreshed before the overlay is collected, and both before the
// draw that shows them. The picture is not put on the window here; the caller still has to present
// and swap.
void draw_still_frame(Engine& engine) {
    engine.subsystem<Input>().begin_frame();
    for (Canvas* c : engine.subsystem<Ui_system>().root_canvases()) c->refresh();
    if (engine.editor_mode()) engine.subsystem<Debug_overlay>().render();
    engine.subsystem<Gl_renderer>().draw();
}

int run_window(const Type_registry& registry, const App_options& o, const Asset_paths& assets,
               std::ostream& out, std::ostream& err, const Autoplay_driver& autoplay) {
    // No value means the script could not be used, and the run ends before a window appears. An
    // empty script is a valid result and is skipped further down.
    std::optional<Input_script> script = read_input_script(o, err);
    if (!script) return k_exit_usage;
    const bool screenshot = !o.screenshot.empty();

    Window_settings settings;
    settings.width = o.width;
    settings.height = o.height;
    settings.visible = !screenshot;
    settings.allow_offscreen = screenshot;
    // Any value other than "es3" or "desktop" falls through to the automatic choice.
    settings.gl = o.gl == "es3"       ? Window_settings::Gl_api::es3
                  : o.gl == "desktop" ? Window_settings::Gl_api::desktop
                                      : Window_settings::Gl_api::automatic;
    Window_open_result opened = Window::open(settings);
    if (!opened.window) {
        if (screenshot) {
            err << "ragshot: --screenshot " << o.screenshot << ": " << opened.error
                << "; run it under xvfb-run -a\n";
            return k_exit_failure;
        }
        if (opened.no_display && !o.edit)
            return play_without_display(registry, o, assets, opened.error, out, err, autoplay);
        err << "ragshot: " << opened.error << "\n";
        return k_exit_failure;
    }
    Window& window = *opened.window;

    User_data_session user_data(o.data_dir);
    if (user_data.in_use_elsewhere()) {
        err << "ragshot: " << user_data.in_use_message() << "\n";
        return k_exit_data_folder_in_use;
    }
    // Declared after the opened window, so it is destroyed before it: the engine's renderer goes
    // while the window still exists. Keep this order of declarations.
    Engine engine;
    // A screenshot uses the seed option even when none was given, so that repeated pictures start
    // from the same random state.
    const bool seeded = o.seed_given || screenshot;
    engine.random().set_seed(seeded ? static_cast<std::uint64_t>(o.seed) : clock_seed());
    engine.set_editor_mode(o.editor || o.edit);
    Screen& screen = engine.subsystem<Screen>();
    if (screenshot) {
        screen.set_size(o.width, o.height);
    } else {
        // The drawable size in pixels can differ from the requested window size on dense displays,
        // so it is asked of the window; a screenshot keeps exactly the size in the options.
        const Vec2 drawable = window.drawable_size();
        screen.set_size(static_cast<int>(drawable.x), static_cast<int>(drawable.y));
    }
    Gl_renderer& renderer = engine.subsystem<Gl_renderer>();
    if (std::string error; !renderer.initialise(error)) {
        err << "ragshot: the renderer cannot start: " << error << "\n";
        return k_exit_failure;
    }
    if (int code = load_start_scene(engine, registry, o, assets, err); code != k_exit_ok)
        return code;
    if (!script->empty()) engine.subsystem<Input>().set_script(std::move(*script));
    std::unique_ptr<Scene_editor> editor;
    if (o.edit) {
        // The editor is given the build index of the active scene, so it has to be made after the
        // start scene is loaded. It also receives the watch flag itself, which is why the reloader
        // below is made only without it.
        editor = std::make_unique<Scene_editor>(
            engine, assets, engine.subsystem<Scene_manager>().active_scene_build_index(), o.watch);
        if (std::string error; !editor->start(error)) {
            err << "ragshot: --edit: " << error << "\n";
            return k_exit_failure;
        }
    }
    std::unique_ptr<Play_reload> reload;
    if (o.watch && !o.edit) reload = std::make_unique<Play_reload>(engine, assets);

    if (screenshot) {
        // Zero or negative counts still run one frame, since there must be a picture to read back.
        const int frames = std::max(o.frames, 1);
        for (int i = 0; i < frames; ++i) {
            // Only the kept frame is drawn; drawing changes nothing that the frames run.
            renderer.set_drawing(i == frames - 1);
            if (editor) {
                editor->frame(k_screenshot_frame);
            } else {
                engine.step_frame(k_screenshot_frame);
                if (reload) reload->after_frame();
            }
            // As headless runs do: a scene read in the background is ready in the frame after,
            // so the Loading scene moves on under a screenshot too.
            engine.subsystem<Scene_manager>().wait_for_background_work();
        }
        Rgba_image image = renderer.read_frame();
        std::string error;
        if (!write_png(o.screenshot, image, error)) {
            err << "ragshot: --screenshot: " << error << "\n";
            return k_exit_failure;
        }
        out << "screenshot " << o.screenshot << ": " << image.width() << "x" << image.height()
            << " after " << frames << (frames == 1 ? " frame" : " frames") << " on "
            << window.gl_version() << "\n";
        return k_exit_ok;
    }

    // Placed after the screenshot's return, so that neither a picture nor the editor opens the
    // sound card here.
    if (!o.edit) engine.subsystem<Mixer>().open_sound_card();
    log_info("window: " + window.video_driver() + ", " + window.gl_version() + ", " +
             std::to_string(screen.width()) + "x" + std::to_string(screen.height()));
    using Clock = std::chrono::steady_clock;
    // Taken after loading, so the loading time is not counted in the first frame.
    Clock::time_point last = Clock::now();
    const Termination_guard termination;
    while (window.pump(engine) && !termination_requested()) {
        if (window.take_context_lost()) {
            std::string error;
            // The new context must exist before the renderer makes its objects in it; if the first
            // step fails, the second is not tried.
            if (!window.recreate_context(error) || !renderer.context_recreated(error)) {
                err << "ragshot: the OpenGL context was lost: " << error << "\n";
                return k_exit_failure;
            }
            log_info("the OpenGL context was lost: made a new one and the renderer's objects again");
        }
        if (window.in_background()) {
            // Nothing runs or draws until the app is back; its time does not pass either.
            window.wait_for_event(100);
            // Otherwise the first frame after the return would measure the whole absence as its
            // frame time.
            last = Clock::now();
            continue;
        }
        const bool paused = engine.subsystem<Application>().paused();
        // A pause frees the cursor so that the player can leave the window or use the menu; the
        // game's own lock mode returns with the next unpaused frame.
        window.apply_cursor(paused ? Cursor_lock_mode::none : cursor_lock_mode());
        const Clock::time_point now = Clock::now();
        const float dt = std::chrono::duration<float>(now - last).count();
        // Moved on in paused frames too, so a pause of ten seconds does not arrive as one long
        // step on resuming.
        last = now;
        // A paused app (the window without focus) shows its frame, its menu open, but the level's
        // time stands until the player is back; the editor's still view goes on as it is.
        if (editor && !(paused && editor->playing())) {
            editor->frame(dt);
        } else if (paused || o.edit) {
            draw_still_frame(engine);
        } else {
            engine.step_frame(dt, true);
            if (reload) reload->after_frame();
        }
        // Both kinds of frame, run or still, reach the window through this pair.
        renderer.present(screen.width(), screen.height());
        window.swap();
        // Tested after the swap, so the frame that asked to quit is still shown.
        if (const auto* app = engine.find_subsystem<Application>(); app && app->quit_requested())
            break;
    }
    // Closing the window, a termination request and a quit from the game all arrive here, so the
    // cursor is freed and the editor's unsaved work is handled in each case.
    window.apply_cursor(Cursor_lock_mode::none);
    if (editor) editor->keep_unsaved(err);
    return k_exit_ok;
}

}  // namespace platform
