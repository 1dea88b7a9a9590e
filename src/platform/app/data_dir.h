#pragma once
// The folder of the user's data (the settings store, the analytics log): `--data-dir` when
// given, else $XDG_DATA_HOME/ragshot, else SDL's preference path of the app (where each system
// keeps an app's own data: ~/.local/share/ragshot on a desktop Linux, the app's internal storage
// on Android, Application Support on iOS), else ~/.local/share/ragshot.

#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

struct Data_dir {
    // The folder, absolute; named even when it could not be made.
    std::filesystem::path path;
    // Why the folder cannot be used; empty when it is ready.
    std::string error;
    // The folder can be read but not written (a read-only mount, another user's folder): what
    // it holds is read, nothing is written to it.
    bool read_only = false;
    bool ok() const { return error.empty(); }
};

// Where the data folder is. `override_dir` (may be empty) wins; a relative one is taken from
// the working folder. A relative or empty $XDG_DATA_HOME is ignored, as the XDG rules say (the
// home folder's is used). Without $XDG_DATA_HOME the preference path is asked for, which makes
// the folder. Empty when no folder is known at all.
std::filesystem::path resolve_data_dir(std::string_view override_dir = {});

// Resolves the folder and makes it (with its parents) when missing. On failure logs one
// warning naming the folder and the cause, and returns it in `error`. A folder that can be read
// but not written is ready and read_only, with one warning that nothing will be saved.
Data_dir prepare_data_dir(std::string_view override_dir = {});

}  // namespace platform
