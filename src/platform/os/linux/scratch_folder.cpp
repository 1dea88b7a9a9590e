/*
 * Creates a uniquely named temporary folder on construction and deletes its tree on destruction,
 * with failures kept as text instead of thrown.
 */
#include "platform/os/scratch_folder.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <system_error>

namespace platform {

Scratch_folder::Scratch_folder(const std::string& prefix) {
    std::error_code ec;
    const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
    if (ec) {
        error_ = "no temporary folder: " + ec.message();
        return;
    }
    std::string pattern = (temp / (prefix + "XXXXXX")).string();
    // mkdtemp replaces the six X's inside `pattern` itself; path_ is set only on success, so the
    // destructor removes nothing after a failure.
    if (!mkdtemp(pattern.data())) {
        error_ = "no folder could be made under " + temp.string() + ": " + std::strerror(errno);
        return;
    }
    path_ = pattern;
}

Scratch_folder::~Scratch_folder() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

}  // namespace platform
