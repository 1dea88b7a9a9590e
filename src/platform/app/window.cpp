/*
 * Opens an SDL window with an OpenGL context and turns what SDL reports into calls on the engine's
 * subsystems. The open step produces the window; after that the loop calls pump, which follows the
 * window's size, drains SDL's queue and answers whether to go on, and swap, which shows the frame.
 * App events take two paths: a watch that SDL calls as they are sent, and the queue that pump
 * reads later. The signal handler and a lost context leave only a flag behind, cleared by whoever
 * consumes it.
 */
#include "platform/app/window.h"

#include <SDL.h>

#include <atomic>
#include <csignal>
#include <cstdlib>

#include "platform/app/application.h"
#include "platform/app/window_input.h"
#include "platform/input/input.h"
#include "platform/render/gl/gl.h"
#include "platform/render/screen.h"
#include "platform/scene/engine.h"

namespace platform {

namespace {
// The engine of the last pump, which the event watch pauses and saves; the thread that pumps.
struct App_event_watch {
    // Null until the first pump; the watch ignores events as long as it is.
    Engine* engine = nullptr;
    SDL_threadID game_thread = 0;
};
// Declared ahead because the destructor of Impl needs its address to take the watch out again.
int SDLCALL on_app_event(void* watch, SDL_Event* event);
}  // namespace

// Owns the SDL window and context, and remembers what pump has to know between calls. SDL holds
// the address of its watch member, so an Impl must never move; Window keeps it behind a pointer,
// and moving that pointer leaves the object in place.
struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    std::unique_ptr<Window_input> input;
    // The Input that the adapter above was built for; pump compares addresses and builds a new
    // adapter when the engine brings another one.
    Input* input_of = nullptr;
    Cursor_lock_mode cursor = Cursor_lock_mode::none;
    bool es = false;
    // True from the first background event pump reads until SDL_APP_DIDENTERFOREGROUND; meanwhile
    // a regained focus does not resume the app.
    bool background = false;
    // Stays set until take_context_lost reads it, so a loss heard in one pump can be handled
    // later.
    bool context_lost = false;
    bool stop_on_suspend = true;

    // Set once the context is current; it decides whether the destructor gives SDL's video back.
    bool opened = false;
    App_event_watch watch;

    // Once a window has opened, SDL's video stays initialised and the OpenGL driver loaded until
    // the process ends: unloading the driver would drop what the leak checker needs to name the
    // driver's own allocations (which the game does not own), and a new window would load it
    // again. A window that failed to open leaves nothing behind.
    ~Impl() {
        // SDL finds a watch by function and data pointer together, so both must match what pump
        // registered. It goes first: a watch left in place would be called with the address of a
        // destroyed Impl. No engine means no pump ran and nothing was registered.
        if (watch.engine) SDL_DelEventWatch(&on_app_event, &watch);
        // The context was made for this window, so it is deleted before the window.
        if (context) SDL_GL_DeleteContext(context);
        if (window) SDL_DestroyWindow(window);
        if (!opened) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

Window::Window(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defaulted here, not in the header, because unique_ptr needs the complete Impl to delete it.
Window::~Window() = default;

namespace {

// Set by the SIGTSTP handler, read by the next pump (a handler may do nothing else safely).
std::atomic<bool> g_suspend_asked{false};
// Only stores the flag: a signal can interrupt any code, so pausing and saving from here could
// re-enter half-finished work. Window::post calls it directly to play a suspend.
extern "C" void on_suspend_signal(int) {
    g_suspend_asked = true;
}

// SDL calls its event watches as an event is sent, before the queue is read. A phone may give
// no time after the background event (iOS suspends the app as its call returns; a terminating
// app is gone after it): the app pauses, which saves the store, at once. Only on the thread that
// runs the game: Android sends these from its Java thread while the game thread runs on, and
// there the next pump pauses as usual.
int SDLCALL on_app_event(void* data, SDL_Event* e) {
    auto* watch = static_cast<App_event_watch*>(data);
    // No engine yet, or the wrong thread: the event is still queued, and pump handles it there.
    // SDL ignores what a watch returns, so the zero drops nothing.
    if (!watch->engine || SDL_ThreadID() != watch->game_thread) return 0;
    Application& app = watch->engine->subsystem<Application>();
    switch (e->type) {
        case SDL_APP_WILLENTERBACKGROUND:
        case SDL_APP_DIDENTERBACKGROUND:
            // Pump reads the same event from the queue later and pauses again; it also releases
            // held input and marks the background, which is not done here.
            app.set_paused(true);
            break;
        case SDL_APP_TERMINATING:
            app.save_now();
            break;
        default:
            break;
    }
    return 0;
}

// SDL can start these drivers with no screen at all, so a successful video start does not prove
// that a player would see anything.
bool display_less(std::string_view driver) {
    return driver == "offscreen" || driver == "dummy";
}

std::string display_hint() {
    const char* x = std::getenv("DISPLAY");
    const char* w = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as not set: DISPLAY="" with no WAYLAND_DISPLAY still
    // gives the hint.
    if ((x && *x) || (w && *w)) return "";
    return " (DISPLAY and WAYLAND_DISPLAY are not set)";
}

}  // namespace

// Hints must come before the video start, and attributes before the window and context they shape.
// Each failure returns a result with no window and an error text, which is built before the local
// Impl is destroyed, since the cleanup calls SDL again.
Window_open_result Window::open(const Window_settings& s) {
    Window_open_result result;
    // The click that brings the window to the front also reaches the game as a click.
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Fingers arrive as finger events; mouse events made up from them as well would count each
    // touch twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The background events are handled on the loop's own thread: Android's SDL must not block
    // in its pump before they are read.
    SDL_SetHint(SDL_HINT_ANDROID_BLOCK_ON_PAUSE, "0");
    // Without a Wayland display SDL's Wayland probe only prints an error of its own; the player's
    // own choice of driver (SDL_VIDEODRIVER) always wins.
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // SDL_VIDEODRIVER counts as chosen as soon as it exists, even empty, while an empty
    // WAYLAND_DISPLAY counts as missing. The list is tried in order, so on a machine with no X
    // server or usable console it ends at "offscreen", which the display_less test below then
    // refuses unless the settings allow it.
    if (!std::getenv("SDL_VIDEODRIVER") && !(wayland && *wayland))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm,offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        result.error =
            std::string("no display to open a window on") + display_hint() + ": " + SDL_GetError();
        result.no_display = true;
        return result;
    }
    // From here each early return destroys impl, whose destructor undoes the video start above.
    // The failed start needs no undoing, so it returns before impl exists.
    auto impl = std::make_unique<Impl>();
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!s.allow_offscreen && driver && display_less(driver)) {
        result.error = std::string("no display to open a window on") + display_hint() +
                       ": SDL found only its '" + driver + "' video driver";
        result.no_display = true;
        return result;
    }
    using Api = Window_settings::Gl_api;
    // Asks for ES 3.0 or desktop 3.3 core. SDL keeps these attributes for later contexts too,
    // which recreate_context relies on.
    auto ask_for = [](bool es) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                            es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    };
    // Automatic starts with desktop, since only es3 makes this true.
    ask_for(s.gl == Api::es3);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= s.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    impl->window = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                    s.width, s.height, flags);
    if (!impl->window) {
        result.error = std::string("cannot open a window: ") + SDL_GetError();
        // Even where off-screen drivers are allowed, a failure on one of them is reported as a
        // missing display.
        result.no_display = driver && display_less(driver);
        return result;
    }
    impl->context = SDL_GL_CreateContext(impl->window);
    impl->es = s.gl == Api::es3;
    // Only automatic gets a second try, on the same window. The first error is copied because the
    // next SDL calls may overwrite it; if both tries fail, the two texts are joined into SDL's
    // error, which the message below picks up.
    if (!impl->context && s.gl == Api::automatic) {
        // Phones and some drivers have only OpenGL ES.
        const std::string desktop_error = SDL_GetError();
        ask_for(true);
        impl->context = SDL_GL_CreateContext(impl->window);
        impl->es = true;
        if (!impl->context)
            SDL_SetError("%s; nor OpenGL ES 3.0: %s", desktop_error.c_str(), SDL_GetError());
    }
    if (!impl->context) {
        const char* wanted = s.gl == Api::es3       ? "an OpenGL ES 3.0"
                             : s.gl == Api::desktop ? "an OpenGL 3.3 core"
                                                    : "an OpenGL 3.3 core or ES 3.0";
        result.error = std::string("cannot get ") + wanted + " context for the window (" +
                       SDL_GetError() + "); software rendering needs libgl1-mesa-dri";
        return result;
    }
    SDL_GL_MakeCurrent(impl->window, impl->context);
    // The static runs this once per process, at the first window that gets its context. It takes
    // one more reference on the OpenGL library, which is never given back, so destroying the last
    // window does not unload the driver.
    static const bool driver_pinned = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)driver_pinned;
    // Nothing after this line can return an error, so an opened window is one the caller receives.
    impl->opened = true;
    impl->stop_on_suspend = s.stop_on_suspend;
    // Replaces the default action of Ctrl+Z, which would stop the process before the app could
    // pause.
    std::signal(SIGTSTP, &on_suspend_signal);
    // A hidden window has no refresh worth waiting for, so its frames are not held back.
    SDL_GL_SetSwapInterval(s.visible ? 1 : 0);
    // The constructor is private, which make_unique cannot reach; hence the plain new.
    result.window = std::unique_ptr<Window>(new Window(std::move(impl)));
    return result;
}

// Pixels, not window units: on a display scaled by 2, a 1280 by 720 window gives 2560 by 1440.
Vec2 Window::drawable_size() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl_->window, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool Window::in_background() const {
    return impl_->background;
}

void Window::wait_for_event(int milliseconds) {
    // With a null event SDL leaves what it found in the queue, so the next pump still reads it.
    SDL_WaitEventTimeout(nullptr, milliseconds);
}

// SDL_PushEvent runs the event watches before queueing, so a background event posted on the game
// thread after a pump pauses the app at once and again when pump reads it.
void Window::post(App_event event) {
    SDL_Event e{};
    switch (event) {
        case App_event::will_enter_background:
            e.type = SDL_APP_WILLENTERBACKGROUND;
            break;
        case App_event::did_enter_background:
            e.type = SDL_APP_DIDENTERBACKGROUND;
            break;
        case App_event::will_enter_foreground:
            e.type = SDL_APP_WILLENTERFOREGROUND;
            break;
        case App_event::did_enter_foreground:
            e.type = SDL_APP_DIDENTERFOREGROUND;
            break;
        case App_event::low_memory:
            e.type = SDL_APP_LOWMEMORY;
            break;
        case App_event::focus_lost:
        case App_event::focus_gained:
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = SDL_GetWindowID(impl_->window);
            e.window.event = event == App_event::focus_lost ? SDL_WINDOWEVENT_FOCUS_LOST
                                                            : SDL_WINDOWEVENT_FOCUS_GAINED;
            break;
        case App_event::suspend:
            // As the signal does, through the handler's flag.
            on_suspend_signal(SIGTSTP);
            return;
        case App_event::terminating:
            e.type = SDL_APP_TERMINATING;
            break;
        case App_event::context_lost:
            e.type = SDL_RENDER_DEVICE_RESET;
            break;
    }
    SDL_PushEvent(&e);
}

// Reading clears the flag, so several losses heard before one call are reported once.
bool Window::take_context_lost() {
    const bool lost = impl_->context_lost;
    impl_->context_lost = false;
    return lost;
}

bool Window::recreate_context(std::string& error) {
    // The old context is released from the thread before it is deleted. OpenGL objects made in it
    // do not carry over to the new one.
    SDL_GL_MakeCurrent(impl_->window, nullptr);
    if (impl_->context) SDL_GL_DeleteContext(impl_->context);
    // The attributes set for the first context still hold: the same kind and version.
    impl_->context = SDL_GL_CreateContext(impl_->window);
    // The context is null after a failure, so the destructor has nothing to delete and a later
    // call can simply try again.
    if (!impl_->context) {
        error = std::string("a new OpenGL context cannot be made: ") + SDL_GetError();
        return false;
    }
    SDL_GL_MakeCurrent(impl_->window, impl_->context);
    return true;
}

bool Window::is_gl_es() const {
    return impl_->es;
}

std::string Window::gl_version() const {
    const auto* v = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const std::string version = v ? v : "";
    // ES contexts name themselves; desktop ones give only the number.
    return version.starts_with("OpenGL") ? version : "OpenGL " + version;
}

std::string Window::video_driver() const {
    const char* d = SDL_GetCurrentVideoDriver();
    return d ? d : "";
}

// The order matters: the input adapter and the watch are tied to this engine first, then sizes are
// brought up to date, then a pending suspend is served, and only then are events read.
bool Window::pump(Engine& engine) {
    Input& input = engine.subsystem<Input>();
    if (!impl_->input || impl_->input_of != &input) {
        impl_->input = std::make_unique<Window_input>(input);
        impl_->input_of = &input;
    }
    Window_input& in = *impl_->input;
    if (impl_->watch.engine != &engine) {
        // Registered once per window; a later change of engine only rewrites the data SDL already
        // points to. A second registration would run the watch twice for each event.
        if (!impl_->watch.engine) SDL_AddEventWatch(&on_app_event, &impl_->watch);
        // Kept between pumps, so the engine must outlive any event sent on this thread until
        // another engine is pumped or the window is destroyed.
        impl_->watch.engine = &engine;
        impl_->watch.game_thread = SDL_ThreadID();
    }
    int ww = 0, wh = 0;
    SDL_GetWindowSize(impl_->window, &ww, &wh);
    const Vec2 drawable = drawable_size();
    // SDL gives mouse positions in window units while the screen counts pixels, so both sizes are
    // passed, before any event of this pump is handled.
    in.set_sizes({static_cast<float>(ww), static_cast<float>(wh)}, drawable);
    Screen& screen = engine.subsystem<Screen>();
    // The screen is told only of a real change, not on every frame.
    if (screen.width() != static_cast<int>(drawable.x) ||
        screen.height() != static_cast<int>(drawable.y))
        screen.set_size(static_cast<int>(drawable.x), static_cast<int>(drawable.y));

    Application& app = engine.subsystem<Application>();
    // Input is released first, because keys let go while the process is stopped may never be
    // reported and would seem held afterwards. The pause comes before the stop, as no code runs
    // again until the process is continued.
    auto suspend = [&] {
        in.release_all();
        app.set_paused(true);
        // SIGSTOP cannot be caught; raising SIGTSTP again would only set the flag once more.
        if (impl_->stop_on_suspend) {
            // Stopped here until the terminal continues the process.
            std::raise(SIGSTOP);
        }
        app.set_paused(false);
    };
    // Reads and clears in one step: several signals before a pump make one suspend, and one that
    // arrives during the suspend waits for the next pump.
    if (g_suspend_asked.exchange(false)) suspend();

    bool open = true;
    SDL_Event e;
    // A close or quit does not leave the loop; the rest of the queue is still read, and the answer
    // stays false.
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_APP_TERMINATING:
                // Where the watch skipped the event because another thread sent it, this is the
                // save that happens.
                app.save_now();
                open = false;
                break;
            case SDL_APP_WILLENTERBACKGROUND:
            case SDL_APP_DIDENTERBACKGROUND:
                // The matching key and finger releases may never arrive once the app is away, so
                // everything held is let go now.
                in.release_all();
                impl_->background = true;
                app.set_paused(true);
                break;
            // Only the second foreground event resumes; SDL_APP_WILLENTERFOREGROUND falls through
            // to the default and changes nothing.
            case SDL_APP_DIDENTERFOREGROUND:
                impl_->background = false;
                app.set_paused(false);
                break;
            case SDL_APP_LOWMEMORY:
                app.low_memory();
                break;
            case SDL_RENDER_DEVICE_RESET:
                impl_->context_lost = true;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    in.release_all();
                    app.set_paused(true);
                }
                // A phone's window may regain focus before the app is back in the foreground.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !impl_->background)
                    app.set_paused(false);
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                // SDL repeats key-down events while a key is held; only the first press and the
                // release are passed on.
                if (!e.key.repeat)
                    in.key(key_code_from_sdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // A second guard besides the hint set in open: mouse events made from touches are
                // dropped.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const bool down = e.type == SDL_MOUSEBUTTONDOWN;
                const Vec2 at{static_cast<float>(e.button.x), static_cast<float>(e.button.y)};
                switch (e.button.button) {
                    case SDL_BUTTON_LEFT:
                        in.mouse_button(Pointer_button::left, down, at);
                        break;
                    case SDL_BUTTON_RIGHT:
                        in.mouse_button(Pointer_button::right, down, at);
                        break;
                    case SDL_BUTTON_MIDDLE:
                        in.mouse_button(Pointer_button::middle, down, at);
                        break;
                    default:
                        // SDL counts buttons from 1 with left 1, middle 2 and right 3, so the
                        // first side button, 4, is passed on as 3 and the next, 5, as 4.
                        in.extra_mouse_button(e.button.button - 1, down);
                        break;
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                // With the cursor locked the pointer does not travel, so only the movement since
                // the last event means anything.
                if (SDL_GetRelativeMouseMode())
                    in.mouse_relative(
                        {static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
                else
                    in.mouse_moved(
                        {static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                using Phase = Window_input::Finger_phase;
                const Phase phase = e.type == SDL_FINGERDOWN ? Phase::down
                                    : e.type == SDL_FINGERUP ? Phase::up
                                                             : Phase::move;
                // SDL gives finger positions as fractions of the window, 0 to 1, unlike the
                // mouse's window units.
                in.finger(static_cast<std::int64_t>(e.tfinger.fingerId), phase,
                          {e.tfinger.x, e.tfinger.y});
                break;
            }
            default:
                break;
        }
    }
    return open;
}

void Window::swap() {
    // A minimised window shows nothing and may not wait for a refresh; the game runs on at a
    // modest pace instead of spinning.
    if (SDL_GetWindowFlags(impl_->window) & SDL_WINDOW_MINIMIZED) {
        // Ten milliseconds a frame keeps a minimised game at no more than about 100 frames a
        // second.
        SDL_Delay(10);
        return;
    }
    SDL_GL_SwapWindow(impl_->window);
}

void Window::apply_cursor(Cursor_lock_mode mode) {
    // Makes it cheap to call every frame: SDL is asked only when the mode differs from the last
    // one applied.
    if (mode == impl_->cursor) return;
    impl_->cursor = mode;
    // Both settings are written on each change, so going from locked to confined ends relative
    // mode and starts the grab, and none turns both off.
    SDL_SetRelativeMouseMode(mode == Cursor_lock_mode::locked ? SDL_TRUE : SDL_FALSE);
    SDL_SetWindowGrab(impl_->window, mode == Cursor_lock_mode::confined ? SDL_TRUE : SDL_FALSE);
}

Key_code key_code_from_sdl(std::int32_t k) {
    // Printable keys share their ASCII values (SDL's letters are lower case, like ours).
    if (k > 0 && k < 128) {
        Key_code code = static_cast<Key_code>(k);
        // Sharing a number is not enough: a code passes only if k_key_codes lists it, so a plain
        // cast never lets out a value the table lacks.
        for (const Key_code_name& e : k_key_codes)
            if (e.code == code) return code;
        return Key_code::None;
    }
    // Keys without a character have SDL codes with a high bit set, far above 127. Delete is 127
    // and Return 13, so both take the table path above and have no case here. Zero and characters
    // beyond ASCII, such as 233 for e-acute, end at None.
    switch (k) {
        case SDLK_KP_0:
            return Key_code::Keypad0;
        case SDLK_KP_1:
            return Key_code::Keypad1;
        case SDLK_KP_2:
            return Key_code::Keypad2;
        case SDLK_KP_3:
            return Key_code::Keypad3;
        case SDLK_KP_4:
            return Key_code::Keypad4;
        case SDLK_KP_5:
            return Key_code::Keypad5;
        case SDLK_KP_6:
            return Key_code::Keypad6;
        case SDLK_KP_7:
            return Key_code::Keypad7;
        case SDLK_KP_8:
            return Key_code::Keypad8;
        case SDLK_KP_9:
            return Key_code::Keypad9;
        case SDLK_KP_PERIOD:
            return Key_code::KeypadPeriod;
        case SDLK_KP_DIVIDE:
            return Key_code::KeypadDivide;
        case SDLK_KP_MULTIPLY:
            return Key_code::KeypadMultiply;
        case SDLK_KP_MINUS:
            return Key_code::KeypadMinus;
        case SDLK_KP_PLUS:
            return Key_code::KeypadPlus;
        case SDLK_KP_ENTER:
            return Key_code::KeypadEnter;
        case SDLK_KP_EQUALS:
            return Key_code::KeypadEquals;
        case SDLK_UP:
            return Key_code::UpArrow;
        case SDLK_DOWN:
            return Key_code::DownArrow;
        case SDLK_RIGHT:
            return Key_code::RightArrow;
        case SDLK_LEFT:
            return Key_code::LeftArrow;
        case SDLK_INSERT:
            return Key_code::Insert;
        case SDLK_HOME:
            return Key_code::Home;
        case SDLK_END:
            return Key_code::End;
        case SDLK_PAGEUP:
            return Key_code::PageUp;
        case SDLK_PAGEDOWN:
            return Key_code::PageDown;
        case SDLK_F1:
            return Key_code::F1;
        case SDLK_F2:
            return Key_code::F2;
        case SDLK_F3:
            return Key_code::F3;
        case SDLK_F4:
            return Key_code::F4;
        case SDLK_F5:
            return Key_code::F5;
        case SDLK_F6:
            return Key_code::F6;
        case SDLK_F7:
            return Key_code::F7;
        case SDLK_F8:
            return Key_code::F8;
        case SDLK_F9:
            return Key_code::F9;
        case SDLK_F10:
            return Key_code::F10;
        case SDLK_F11:
            return Key_code::F11;
        case SDLK_F12:
            return Key_code::F12;
        case SDLK_F13:
            return Key_code::F13;
        case SDLK_F14:
            return Key_code::F14;
        case SDLK_F15:
            return Key_code::F15;
        // Mac keyboards have Clear in this place; it is reported as Numlock there too.
        case SDLK_NUMLOCKCLEAR:
            return Key_code::Numlock;
        case SDLK_CAPSLOCK:
            return Key_code::CapsLock;
        case SDLK_SCROLLLOCK:
            return Key_code::ScrollLock;
        case SDLK_RSHIFT:
            return Key_code::RightShift;
        case SDLK_LSHIFT:
            return Key_code::LeftShift;
        case SDLK_RCTRL:
            return Key_code::RightControl;
        case SDLK_LCTRL:
            return Key_code::LeftControl;
        case SDLK_RALT:
            return Key_code::RightAlt;
        case SDLK_LALT:
            return Key_code::LeftAlt;
        case SDLK_RGUI:
            return Key_code::RightCommand;
        case SDLK_LGUI:
            return Key_code::LeftCommand;
        case SDLK_MODE:
            return Key_code::AltGr;
        case SDLK_HELP:
            return Key_code::Help;
        case SDLK_PRINTSCREEN:
            return Key_code::Print;
        case SDLK_SYSREQ:
            return Key_code::SysReq;
        case SDLK_PAUSE:
            return Key_code::Pause;
        case SDLK_MENU:
            return Key_code::Menu;
        case SDLK_CLEAR:
            return Key_code::Clear;
        // Android's Back key: what Escape does (the game menu, closing a panel).
        case SDLK_AC_BACK:
            return Key_code::Escape;
        default:
            return Key_code::None;
    }
}

}  // namespace platform
