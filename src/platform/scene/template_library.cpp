/*
 * Turns a template name into a shared object tree, reading its file at most once per read. A
 * request is answered from the templates in progress, loaded, missing or broken before the disk is
 * touched. Compiling a file can lead back into get for the templates it uses, so the stack and the
 * in-progress map track the open chain.
 */
#include "platform/scene/template_library.h"

#include "platform/assets/json_file.h"
#include "platform/scene/file_compiler.h"
#include "platform/scene/scene_loader.h"

namespace platform {

using loading::File_compiler;
using loading::Template_data;

std::shared_ptr<Template_data> Template_library::get(
    std::string_view name, bool expanding, std::vector<Load_error>& errors,
    const std::function<void(std::string)>& fail_here, const std::string& used_in) {
    const std::string key(name);
    if (!is_valid_asset_name(key)) {
        fail_here("'" + key + "' is not a valid template name (letters, digits, '_' and '-' only)");
        return nullptr;
    }
    if (auto it = in_progress.find(key); it != in_progress.end()) {
        // A field's reference may hold this unfinished entry, but its tree stays empty until the
        // compile ends.
        if (!expanding) return it->second;
        // With A and B on the stack and A asked for again, the message shows A -> B -> A.
        std::string chain;
        for (auto& s : stack) chain += s + " -> ";
        fail_here("template '" + key + "' contains itself (" + chain + key + ")");
        return nullptr;
    }
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    if (auto it = missing.find(key); it != missing.end()) {
        fail_here(it->second);
        return nullptr;
    }
    // Silent, because the errors were reported when the file was first read.
    if (broken.count(key)) return nullptr;
    // With a limit of 3, A -> B -> C loads and a new D used by C is refused.
    if (stack.size() >= static_cast<size_t>(k_max_template_chain)) {
        fail_here("templates use templates more than " + std::to_string(k_max_template_chain) +
                  " deep here (" + stack.front() + " -> ... -> " + stack.back() + " -> " + key +
                  "), beyond the limit");
        return nullptr;
    }

    const std::filesystem::path file = assets->template_file(key);
    if (!asset_exists(file)) {
        std::string m = "template '" + key + "' does not exist (no file " + file.string() + ")";
        missing[key] = m;
        fail_here(m);
        return nullptr;
    }
    std::string why;
    std::optional<Json> json = read_json_file(file, why);
    if (!json) {
        errors.push_back({file.string(), {}, {}, {}, why, used_in});
        broken.insert(key);
        return nullptr;
    }
    auto data = std::make_shared<Template_data>(key);
    // Must precede compiling, so that a use of this name inside finds the entry instead of
    // recursing.
    in_progress[key] = data;
    stack.push_back(key);
    const size_t before = errors.size();
    {
        File_compiler compiler(*this, errors, file.string(), used_in);
        compiler.add_node(*json, -1, key, key);
        compiler.finish();
        data->tree = std::move(compiler.tree);
    }
    stack.pop_back();
    in_progress.erase(key);
    // Errors from templates compiled within this one count too, so it is marked broken with them.
    if (errors.size() != before) {
        broken.insert(key);
        return nullptr;
    }
    loaded[key] = data;
    added.push_back(key);
    return data;
}

}  // namespace platform
