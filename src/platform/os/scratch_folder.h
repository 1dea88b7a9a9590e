#pragma once
// A fresh folder under the system's temporary directory, removed with everything in it when
// the object goes: the data folder of a run that must leave the player's own data alone.

#include <filesystem>
#include <string>

namespace platform {

class Scratch_folder {
public:
    // Makes <temp>/<prefix>XXXXXX; on failure path() is empty and error() says why.
    explicit Scratch_folder(const std::string& prefix);
    ~Scratch_folder();
    Scratch_folder(const Scratch_folder&) = delete;
    Scratch_folder& operator=(const Scratch_folder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    const std::string& error() const { return error_; }

private:
    std::filesystem::path path_;
    std::string error_;
};

}  // namespace platform
