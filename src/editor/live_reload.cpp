/*
 * Keeps the content of a scene file and of the templates reached from it, and reports which differ
 * when the watcher signals. The file set comes from walking the "template" names in the JSON,
 * starting from the editor's text when one is given. The stored contents serve both as the
 * reference for comparing and as the list of files to watch, so they are updated before the
 * watcher is set up again.
 */
#include "editor/live_reload.h"

#include <algorithm>
#include <set>

#include "platform/assets/json_file.h"
#include "platform/assets/streaming_assets.h"
#include "platform/base/log.h"

namespace platform {

namespace {

// Every template name that `j` mentions: copies and template fields both write
// "template": name.
void template_names(const Json& j, std::set<std::string>& names) {
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (it.key() == "template" && it.value().is_string())
                names.insert(it.value().get<std::string>());
            else
                template_names(it.value(), names);
        }
    } else if (j.is_array()) {
        for (const Json& item : j) template_names(item, names);
    }
}

// A missing file reads as empty text, so its appearance or removal shows up as a change of
// content.
std::string contents(const std::filesystem::path& file) {
    return read_text_file(file, nullptr).value_or(std::string());
}

}  // namespace

// Follows template names from file to file until no new one turns up. Each name is queued once, so
// templates that use each other do not loop. The scene's entry holds the bytes on disk even when
// the walk starts from the given text.
std::map<std::string, std::string> Live_reload::read_files(
    const std::optional<std::string>& text) const {
    std::map<std::string, std::string> out;
    const std::string scene_file = "scenes/" + scene_ + ".json";
    out[scene_file] = contents(assets_.scene_file(scene_));
    std::vector<std::string> to_read;
    std::set<std::string> seen;
    auto visit = [&](const std::string& json_text) {
        // Parsing without exceptions: half-written JSON names no templates for now, but its bytes
        // are still recorded.
        Json j = Json::parse(json_text, nullptr, false);
        if (j.is_discarded()) return;  // the loader names what is wrong with it
        std::set<std::string> names;
        template_names(j, names);
        // Names that are not valid asset names are dropped before they are made into a path.
        for (const std::string& n : names)
            if (is_valid_asset_name(n) && seen.insert(n).second) to_read.push_back(n);
    };
    visit(text ? *text : out[scene_file]);
    while (!to_read.empty()) {
        // Copied, because pop_back destroys the queue's own string.
        const std::string name = to_read.back();
        to_read.pop_back();
        std::string& body = out["templates/" + name + ".json"];
        body = contents(assets_.template_file(name));
        visit(body);
    }
    return out;
}

void Live_reload::watch_scene(const std::string& scene, const std::optional<std::string>& text) {
    scene_ = scene;
    contents_ = read_files(text);
    rewatch();
}

void Live_reload::rewatch() {
    watcher_.clear();
    // Folders are watched, so a file that is missing now is seen when it comes.
    for (const auto& [file, body] : contents_)
        if (!watcher_.watch(assets_.root() / file)) log_warning("live reload: " + watcher_.error());
}

std::vector<std::string> Live_reload::changed(const std::optional<std::string>& text) {
    // The files are read again only after the watcher has signalled, so calling this every frame
    // costs little.
    if (scene_.empty() || watcher_.changed().empty()) return {};
    std::map<std::string, std::string> now = read_files(text);
    std::vector<std::string> out;
    for (const auto& [file, body] : now) {
        auto it = contents_.find(file);
        // A file that has just joined the set has no earlier content to differ from, so it is not
        // reported; it becomes part of the reference.
        if (it != contents_.end() && it->second != body) out.push_back(file);
    }
    // By name, not by count: a scene that swaps one template for another uses as many files.
    const bool other_files =
        !std::equal(now.begin(), now.end(), contents_.begin(), contents_.end(),
                    [](const auto& a, const auto& b) { return a.first == b.first; });
    // Replaced only after both comparisons, and before rewatch, which takes its list from here.
    contents_ = std::move(now);
    if (other_files || !out.empty()) rewatch();
    return out;
}

void Live_reload::follow(const std::string& text) {
    if (scene_.empty()) return;
    std::map<std::string, std::string> now = read_files(text);
    bool added = false;
    // Only adds files. Those already known keep their old reference, so a change on disk that has
    // not been reported yet is still found by changed.
    for (auto& [file, body] : now)
        if (!contents_.count(file)) {
            contents_[file] = body;
            added = true;
        }
    if (added) rewatch();
}

std::vector<std::string> Live_reload::files() const {
    std::vector<std::string> out;
    for (const auto& [file, body] : contents_) out.push_back(file);
    return out;
}

}  // namespace platform
