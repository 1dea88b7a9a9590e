/*
 * Finds the per-app data folder through SDL and the home folder through the environment, then the
 * user database; an empty path means none was found.
 */
#include "platform/os/preference_path.h"

#include <pwd.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdlib>

namespace platform {

std::filesystem::path preference_path(const std::string& app) {
    char* pref = SDL_GetPrefPath("", app.c_str());
    if (!pref) return {};
    std::filesystem::path p = std::filesystem::path(pref).lexically_normal();
    SDL_free(pref);
    // A trailing separator leaves no filename: "/data/game/" becomes "/data/game".
    if (!p.has_filename()) p = p.parent_path();
    return p;
}

std::filesystem::path home_folder() {
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir && *pw->pw_dir) return pw->pw_dir;
    return {};
}

}  // namespace platform
