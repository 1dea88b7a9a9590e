/*
 * Makes a uniquely named folder and deletes it on destruction.
 */
#include "support/temp_dir.h"

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace test_support {

Temp_dir::Temp_dir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "ragshot-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so `pattern` holds the real name afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
}

Temp_dir::~Temp_dir() {
    // The error_code overload keeps the destructor from throwing.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

}  // namespace test_support
