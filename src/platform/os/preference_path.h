#pragma once
// Where the system keeps an app's own data, and the user's home folder.
// Linux: os/linux/preference_path.cpp (SDL's preference path, which follows the XDG rules).
// An Android or iOS build gives the same two calls in os/android/ or os/ios/: SDL's preference
// path there is the app's internal storage (Android) or Application Support (iOS).

#include <filesystem>
#include <string>

namespace platform {

// The system's folder for the data of `app`, made when missing; empty when the system names
// none.
std::filesystem::path preference_path(const std::string& app);

// $HOME, else the user database's home folder; empty when neither is known.
std::filesystem::path home_folder();

}  // namespace platform
