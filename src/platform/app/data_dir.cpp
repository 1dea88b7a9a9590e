/*
 * Picks the folder for the user's data and makes it usable, reporting trouble in the returned
 * Data_dir instead of throwing.
 */
#include "platform/app/data_dir.h"

#include <unistd.h>

#include <cstdlib>

#include "platform/base/log.h"
#include "platform/os/preference_path.h"

namespace platform {
namespace fs = std::filesystem;

fs::path resolve_data_dir(std::string_view override_dir) {
    std::error_code ec;
    if (!override_dir.empty()) {
        fs::path p = fs::absolute(fs::path(override_dir), ec);
        return ec ? fs::path(override_dir) : p;
    }
    const char* xdg = std::getenv("XDG_DATA_HOME");
    // "/data" gives /data/ragshot. A relative value such as "data" skips both this line and the
    // preference path and ends at the home folder.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "ragshot";
    // SDL would take a set but unusable $XDG_DATA_HOME as it stands, so it is asked only when
    // there is none.
    if (!xdg) {
        if (fs::path p = preference_path("ragshot"); !p.empty()) return p;
    }
    fs::path home = home_folder();
    if (home.empty()) return {};
    return home / ".local" / "share" / "ragshot";
}

// The checks run in order and the first failure sets `error`. A folder that already exists passes
// create_directories without an error.
Data_dir prepare_data_dir(std::string_view override_dir) {
    Data_dir dir{resolve_data_dir(override_dir), {}};
    std::error_code ec;
    if (dir.path.empty()) {
        dir.error = "no data folder: neither --data-dir, $XDG_DATA_HOME nor a home folder is set";
    } else if (fs::create_directories(dir.path, ec); ec) {
        dir.error = "cannot make the data folder " + dir.path.string() + ": " + ec.message();
    } else if (!fs::is_directory(dir.path, ec)) {
        // Making files in a folder takes both write and search permission. If only writing is
        // denied, `error` stays empty, so ok() is true and callers must look at read_only before
        // they write.
        dir.error = "the data folder " + dir.path.string() + " is not a folder";
    } else if (access(dir.path.c_str(), W_OK | X_OK) != 0) {
        if (access(dir.path.c_str(), R_OK | X_OK) == 0) {
            dir.read_only = true;
            log_warning("the data folder " + dir.path.string() +
                        " cannot be written: its saved progress is shown, but progress will not "
                        "be saved this session");
        } else {
            dir.error = "the data folder " + dir.path.string() + " cannot be written";
        }
    }
    if (!dir.ok()) log_warning(dir.error + "; nothing will be saved this session");
    return dir;
}

}  // namespace platform
