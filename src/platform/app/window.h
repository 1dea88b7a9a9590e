#pragma once
// The game's window: an SDL window with an OpenGL 3.3 core or OpenGL ES 3.0 context. It feeds the
// engine's input (through Window_input) and screen size, applies the cursor lock mode, and shows
// frames.

#include <memory>
#include <string>

#include "platform/input/cursor.h"
#include "platform/math/vec.h"

namespace platform {

class Engine;

struct Window_settings {
    std::string title = "Ragshot";
    // Window units (pixels on ordinary screens).
    int width = 1280;
    int height = 720;
    // A hidden window still draws; screenshots use one.
    bool visible = true;
    // Accept SDL's display-less video drivers (off-screen rendering): fine for screenshots,
    // useless for a player.
    bool allow_offscreen = false;
    // Which OpenGL context: auto takes desktop 3.3 core and falls back to ES 3.0.
    enum class Gl_api { automatic, desktop, es3 };
    Gl_api gl = Gl_api::automatic;
    // A terminal's suspend (SIGTSTP, Ctrl+Z) pauses the app and then stops the process until it
    // is continued; false only pauses and resumes at once (tests).
    bool stop_on_suspend = true;
};

// What the system says about the app, as the window hears it (see Window::post).
enum class App_event {
    will_enter_background,
    did_enter_background,
    will_enter_foreground,
    did_enter_foreground,
    low_memory,
    focus_lost,
    focus_gained,
    suspend,  // a terminal's SIGTSTP
    terminating,  // the system ends the app (iOS's applicationWillTerminate, Android's onDestroy)
    context_lost,  // the OpenGL context is gone (Android drops it in the background)
};

struct Window_open_result;

class Window {
  public:
    // Opens the window and makes its context current.
    static Window_open_result open(const Window_settings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Reads every pending event into the engine's input and, when the size changed, its screen;
    // the app's trips to the background and the system's low-memory call go to the engine's
    // Application. False once the player closed the window.
    bool pump(Engine& engine);
    // Between the background events of a phone: the surface may be gone, so nothing is stepped
    // or drawn.
    bool in_background() const;
    // Waits up to `milliseconds` for an event (the loop's pace while in the background).
    void wait_for_event(int milliseconds);
    // Puts the event in the window's queue as the system would, for the next pump (tests, and
    // tools that play a phone's life on the desktop).
    void post(App_event event);
    // True once after a pump that heard the OpenGL context was lost (SDL_RENDER_DEVICE_RESET):
    // the front end then makes a new one (recreate_context) and the renderer its objects again.
    bool take_context_lost();
    // Drops the context and makes a new, current one of the same kind; false with SDL's error.
    bool recreate_context(std::string& error);
    // Shows the drawn frame (waits for the display's refresh where it can); while the window is
    // minimised, waits a few milliseconds instead.
    void swap();
    // Locked: hidden and held, reporting relative movement; confined: kept inside the window.
    void apply_cursor(Cursor_lock_mode mode);
    // Pixels of the drawable, which the screen's size follows.
    Vec2 drawable_size() const;
    // SDL's video driver in use ("x11", "wayland", "offscreen", ...).
    std::string video_driver() const;
    // True when the context is OpenGL ES.
    bool is_gl_es() const;
    // The context's kind and version ("OpenGL 4.5 (Core Profile) Mesa 22.3.6",
    // "OpenGL ES 3.2 Mesa 22.3.6").
    std::string gl_version() const;

  private:
    struct Impl;
    explicit Window(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

struct Window_open_result {
    std::unique_ptr<Window> window;
    // Why there is no window; empty when there is one.
    std::string error;
    // True when the reason is that there is no display to show a window on.
    bool no_display = false;
};

}  // namespace platform
