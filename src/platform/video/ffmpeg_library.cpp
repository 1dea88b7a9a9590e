#include "platform/video/ffmpeg_library.h"

#include <dlfcn.h>

#include <mutex>

namespace platform {
namespace {

#define RAGSHOT_STRINGIFY2(x) #x
#define RAGSHOT_STRINGIFY(x) RAGSHOT_STRINGIFY2(x)

// The run-time names of the libraries the headers belong to. An Android app package keeps its
// libraries unversioned in its library folder; macOS names the major version before .dylib. iOS
// cannot open them at run time: there they are linked in (RAGSHOT_LINK_FFMPEG).
#if defined(__ANDROID__)
constexpr const char* k_ffmpeg_libraries[] = {"libavutil.so", "libswscale.so", "libavcodec.so",
                                              "libavformat.so"};
#elif defined(__APPLE__)
constexpr const char* k_ffmpeg_libraries[] = {
    "libavutil." RAGSHOT_STRINGIFY(LIBAVUTIL_VERSION_MAJOR) ".dylib",
    "libswscale." RAGSHOT_STRINGIFY(LIBSWSCALE_VERSION_MAJOR) ".dylib",
    "libavcodec." RAGSHOT_STRINGIFY(LIBAVCODEC_VERSION_MAJOR) ".dylib",
    "libavformat." RAGSHOT_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR) ".dylib",
};
#else
constexpr const char* k_ffmpeg_libraries[] = {
    "libavutil.so." RAGSHOT_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." RAGSHOT_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." RAGSHOT_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." RAGSHOT_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};
#endif

Ffmpeg_functions g_ffmpeg;
std::string g_ffmpeg_error;  // why loading failed; empty once loaded

#ifdef RAGSHOT_LINK_FFMPEG
// Linked in: the functions are the libraries' own.
void load_ffmpeg() {
    Ffmpeg_functions f;
#define RAGSHOT_FFMPEG_TAKE(name) f.name = &::name;
    RAGSHOT_FFMPEG_FUNCTIONS(RAGSHOT_FFMPEG_TAKE)
#undef RAGSHOT_FFMPEG_TAKE
    g_ffmpeg = f;
}
#else
void load_ffmpeg() {
    void* handles[std::size(k_ffmpeg_libraries)] = {};
    for (size_t i = 0; i < std::size(k_ffmpeg_libraries); ++i) {
        // Kept open for the life of the process: decoders may run until its end.
        handles[i] = dlopen(k_ffmpeg_libraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!handles[i]) {
            const char* why = dlerror();
            g_ffmpeg_error = std::string("the video library ") + k_ffmpeg_libraries[i] + " cannot be loaded" +
                      (why ? std::string(": ") + why : std::string());
            return;
        }
    }
    auto find = [&](const char* name) -> void* {
        for (void* h : handles)
            if (void* f = dlsym(h, name)) return f;
        g_ffmpeg_error = std::string("the video libraries have no function ") + name;
        return nullptr;
    };
    Ffmpeg_functions f;
#define RAGSHOT_FFMPEG_FIND(name)                                                    \
    f.name = reinterpret_cast<decltype(f.name)>(find(#name));                        \
    if (!f.name) return;
    RAGSHOT_FFMPEG_FUNCTIONS(RAGSHOT_FFMPEG_FIND)
#undef RAGSHOT_FFMPEG_FIND
    g_ffmpeg = f;
}
#endif

}  // namespace

bool ffmpeg_load(std::string& error) {
    static std::once_flag once;
    std::call_once(once, load_ffmpeg);
    if (!g_ffmpeg_error.empty()) {
        error = g_ffmpeg_error;
        return false;
    }
    return true;
}

const Ffmpeg_functions& ffmpeg() {
    return g_ffmpeg;
}

}  // namespace platform
