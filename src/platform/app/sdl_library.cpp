// The SDL functions the platform calls, opened when first called: libSDL2 pulls in about 50
// libraries (sound servers, X11, Wayland) whose loading was most of the cost of starting a
// headless run that opens neither a window nor a sound device. Each forwards to the library's
// own; without the library, calls fail as SDL's would and SDL_GetError() says why.

#include <SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <string>

namespace {

// SDL 2's run-time name, the same for every 2.x release. Android's app package carries SDL's
// own build as libSDL2.so in its library folder (SDLActivity loads it first), where dlopen finds
// it by that name. iOS cannot open a library of the app's at run time: there SDL is linked in
// (RAGSHOT_LINK_SDL) and this file is not built.
#if defined(__ANDROID__)
constexpr const char* k_sdl_library = "libSDL2.so";
#elif defined(__APPLE__)
constexpr const char* k_sdl_library = "libSDL2-2.0.0.dylib";
#else
constexpr const char* k_sdl_library = "libSDL2-2.0.so.0";
#endif

// Null until the first forwarded call loads the library, and null for good if that load fails. It
// is written only inside the call_once below, so a thread that has passed call_once sees its final
// value.
void* g_sdl = nullptr;
// The error text SDL_GetError() serves when the library's own function cannot be had: first the
// reason the load failed, later whatever SDL_SetError() was last given.
std::string g_sdl_error;

// Loads the library on the first call, whichever function asks first, and then only looks names
// up. Null means either that the library is missing or that it has no such function, and callers
// treat both alike.
void* sdl_function(const char* name) {
    static std::once_flag once;
    std::call_once(once, [] {
        // RTLD_NOW binds the library's symbols at once, so an unresolved one fails here, where it
        // can be reported, and not in the middle of a later call. RTLD_LOCAL keeps its names out
        // of the global scope, where the functions defined below have the same names.
        g_sdl = dlopen(k_sdl_library, RTLD_NOW | RTLD_LOCAL);
        if (!g_sdl) {
            // dlerror() may return null and clears its message once read, so it is called once and
            // the result kept.
            const char* why = dlerror();
            g_sdl_error = std::string("the SDL library ") + k_sdl_library + " cannot be loaded" +
                          (why ? std::string(": ") + why : std::string());
        }
    });
    // Searching through the handle finds the library's own function and not the forwarder of the
    // same name in this program.
    return g_sdl ? dlsym(g_sdl, name) : nullptr;
}

// The unnamed pointer serves only to deduce F. Passing the forwarder's own address gives the
// looked-up pointer the signature SDL.h declares, so no type has to be written twice.
template <class F>
F* resolved(F*, const char* name) {
    return reinterpret_cast<F*>(sdl_function(name));
}

}  // namespace

// `params` and `args` are whole parenthesised lists, so `f args` expands to a call such as
// f(flags). The static pointer is looked up once, at the function's first call, and a null is
// remembered too: later calls return the fallback without trying again.
#define RAGSHOT_SDL_FORWARD(result, name, params, args, fallback)   \
    extern "C" result SDLCALL name params {                        \
        static auto* const f = resolved(&name, #name);             \
        if (!f) return fallback;                                   \
        return f args;                                             \
    }
// Without the library the call is simply dropped, as there is no result to report a failure with.
#define RAGSHOT_SDL_FORWARD_VOID(name, params, args)   \
    extern "C" void SDLCALL name params {              \
        static auto* const f = resolved(&name, #name); \
        if (f) f args;                                 \
    }

// Each fallback is a value callers already handle: -1 here makes Window::open() give up with an
// error, and 0 from SDL_PollEvent ends the loop in Window::pump().
RAGSHOT_SDL_FORWARD(int, SDL_InitSubSystem, (Uint32 flags), (flags), -1)
RAGSHOT_SDL_FORWARD_VOID(SDL_QuitSubSystem, (Uint32 flags), (flags))
RAGSHOT_SDL_FORWARD(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value),
                    SDL_FALSE)
RAGSHOT_SDL_FORWARD_VOID(SDL_Delay, (Uint32 ms), (ms))
RAGSHOT_SDL_FORWARD(int, SDL_PollEvent, (SDL_Event * event), (event), 0)
RAGSHOT_SDL_FORWARD(const char*, SDL_GetCurrentVideoDriver, (void), (), nullptr)

RAGSHOT_SDL_FORWARD(SDL_Window*, SDL_CreateWindow,
                    (const char* title, int x, int y, int w, int h, Uint32 flags),
                    (title, x, y, w, h, flags), nullptr)
RAGSHOT_SDL_FORWARD_VOID(SDL_DestroyWindow, (SDL_Window * window), (window))
RAGSHOT_SDL_FORWARD(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window), 0)
RAGSHOT_SDL_FORWARD_VOID(SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))
RAGSHOT_SDL_FORWARD_VOID(SDL_SetWindowGrab, (SDL_Window * window, SDL_bool grabbed),
                         (window, grabbed))
RAGSHOT_SDL_FORWARD(SDL_bool, SDL_GetRelativeMouseMode, (void), (), SDL_FALSE)
RAGSHOT_SDL_FORWARD(int, SDL_SetRelativeMouseMode, (SDL_bool enabled), (enabled), -1)

RAGSHOT_SDL_FORWARD(int, SDL_GL_LoadLibrary, (const char* path), (path), -1)
RAGSHOT_SDL_FORWARD(int, SDL_GL_SetAttribute, (SDL_GLattr attr, int value), (attr, value), -1)
RAGSHOT_SDL_FORWARD(SDL_GLContext, SDL_GL_CreateContext, (SDL_Window * window), (window), nullptr)
RAGSHOT_SDL_FORWARD_VOID(SDL_GL_DeleteContext, (SDL_GLContext context), (context))
RAGSHOT_SDL_FORWARD(int, SDL_GL_MakeCurrent, (SDL_Window * window, SDL_GLContext context),
                    (window, context), -1)
RAGSHOT_SDL_FORWARD(int, SDL_GL_SetSwapInterval, (int interval), (interval), -1)
RAGSHOT_SDL_FORWARD_VOID(SDL_GL_SwapWindow, (SDL_Window * window), (window))
RAGSHOT_SDL_FORWARD_VOID(SDL_GL_GetDrawableSize, (SDL_Window * window, int* w, int* h),
                         (window, w, h))

RAGSHOT_SDL_FORWARD(SDL_AudioDeviceID, SDL_OpenAudioDevice,
                    (const char* device, int iscapture, const SDL_AudioSpec* desired,
                     SDL_AudioSpec* obtained, int allowed_changes),
                    (device, iscapture, desired, obtained, allowed_changes), 0)
RAGSHOT_SDL_FORWARD_VOID(SDL_CloseAudioDevice, (SDL_AudioDeviceID dev), (dev))
RAGSHOT_SDL_FORWARD_VOID(SDL_PauseAudioDevice, (SDL_AudioDeviceID dev, int pause_on),
                         (dev, pause_on))
RAGSHOT_SDL_FORWARD(SDL_AudioStatus, SDL_GetAudioDeviceStatus, (SDL_AudioDeviceID dev), (dev),
                    SDL_AUDIO_STOPPED)

RAGSHOT_SDL_FORWARD(Uint32, SDL_GetWindowID, (SDL_Window * window), (window), 0)
RAGSHOT_SDL_FORWARD(int, SDL_PushEvent, (SDL_Event * event), (event), -1)
RAGSHOT_SDL_FORWARD_VOID(SDL_AddEventWatch, (SDL_EventFilter filter, void* userdata),
                         (filter, userdata))
RAGSHOT_SDL_FORWARD_VOID(SDL_DelEventWatch, (SDL_EventFilter filter, void* userdata),
                         (filter, userdata))
RAGSHOT_SDL_FORWARD(SDL_threadID, SDL_ThreadID, (void), (), 0)
RAGSHOT_SDL_FORWARD(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout),
                    0)

RAGSHOT_SDL_FORWARD(char*, SDL_GetPrefPath, (const char* org, const char* app), (org, app),
                    nullptr)
RAGSHOT_SDL_FORWARD_VOID(SDL_free, (void* mem), (mem))

RAGSHOT_SDL_FORWARD(SDL_RWops*, SDL_RWFromFile, (const char* file, const char* mode),
                    (file, mode), nullptr)
RAGSHOT_SDL_FORWARD(Sint64, SDL_RWsize, (SDL_RWops * context), (context), -1)
RAGSHOT_SDL_FORWARD(Sint64, SDL_RWseek, (SDL_RWops * context, Sint64 offset, int whence),
                    (context, offset, whence), -1)
RAGSHOT_SDL_FORWARD(size_t, SDL_RWread, (SDL_RWops * context, void* ptr, size_t size, size_t n),
                    (context, ptr, size, n), 0)
RAGSHOT_SDL_FORWARD(int, SDL_RWclose, (SDL_RWops * context), (context), -1)

// Variadic: formatted here and handed on whole.
extern "C" int SDLCALL SDL_SetError(SDL_PRINTF_FORMAT_STRING const char* fmt, ...) {
    // Written by hand because a C++ function cannot pass its `...` on to another variadic
    // function, which the macro would need.
    static auto* const f = resolved(&SDL_SetError, "SDL_SetError");
    // vsnprintf cuts a longer message to 1023 characters and still ends it with a zero.
    char text[1024];
    va_list args;
    va_start(args, fmt);
    // The text is complete before any stored message changes, so an argument may itself point at
    // the current error, as the SDL_GetError() argument in Window::open() does.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    // Passed through "%s" so that a percent sign in the finished text is not read as a format
    // again.
    if (f) f("%s", text);
    else g_sdl_error = text;
    // The result is a constant -1, as in SDL, whether or not the library took the message.
    return -1;
}

// Looking up the function loads the library if nothing has yet, so even a first call here finds
// the load error filled in. The fallback pointer refers to g_sdl_error and holds only until that
// string changes.
extern "C" const char* SDLCALL SDL_GetError(void) {
    static auto* const f = resolved(&SDL_GetError, "SDL_GetError");
    return f ? f() : g_sdl_error.c_str();
}
