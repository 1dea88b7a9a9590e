/*
 * Writes and reads files below a temporary root, with the named writers building a relative path
 * and passing it to write(). It also finds the shipped assets that copy_from() can bring in.
 */
#include "support/asset_folder.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

void Asset_folder::write_build(const std::vector<std::string>& scenes) {
    std::string list;
    // {"A", "B"} becomes "A", "B", and no scenes give an empty list. Names are not escaped.
    for (auto& s : scenes) list += (list.empty() ? "\"" : ", \"") + s + "\"";
    write("build.json", "{ \"scenes\": [" + list + "] }\n");
}

void Asset_folder::write_scene(const std::string& name, const std::string& json) {
    write("scenes/" + name + ".json", json);
}

void Asset_folder::write_template(const std::string& name, const std::string& json) {
    write("templates/" + name + ".json", json);
}

void Asset_folder::write(const std::string& relative, const std::string& text) {
    std::filesystem::path file = dir_.path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
    // A failed open also leaves the stream failed, so this check covers it.
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

std::string Asset_folder::read(const std::string& relative) const {
    std::ifstream in(dir_.path() / relative, std::ios::binary);
    std::ostringstream text;
    // A file that cannot be opened reads as empty text.
    text << in.rdbuf();
    return text.str();
}

void Asset_folder::copy_from(const std::filesystem::path& source) {
    // Merges into the folder: files of the same name are replaced, others stay.
    std::filesystem::copy(source, dir_.path(),
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

std::filesystem::path shipped_assets() {
    const char* env = std::getenv("RAGSHOT_ASSETS");
    // An empty value counts as unset, as it would make an empty path.
    if (!env || !*env)
        throw std::runtime_error("RAGSHOT_ASSETS is not set (run the tests through CTest)");
    return env;
}

}  // namespace test_support
