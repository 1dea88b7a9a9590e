/*
 * Keeps a hash of each of the scene's files and compares it with the disk once the watcher has
 * seen something happen.
 */
#include "platform/app/editor/live_reload.h"

#include <map>

#include "platform/base/log.h"

namespace platform {

void Live_reload::watch_scene(const std::string& scene) {
    scene_ = scene;
    files_ = fingerprint_scene_files(assets_, scene);
    rewatch();
}

void Live_reload::rewatch() {
    watcher_.clear();
    // The folders are watched even when a file is missing, so that its coming back is seen.
    watcher_.watch(assets_.scene_file(scene_));
    for (const Asset_fingerprint& f : files_)
        if (!watcher_.watch(assets_.root() / f.file)) log_warning("live reload: " + watcher_.error());
}

// The watcher's answer only decides whether hashing is worth the work; the hashes decide what is
// returned. A file new to the scene counts as changed.
std::vector<std::string> Live_reload::changed() {
    if (scene_.empty() || watcher_.changed().empty()) return {};
    std::vector<Asset_fingerprint> now = fingerprint_scene_files(assets_, scene_);
    std::map<std::string, std::string> before;
    for (const Asset_fingerprint& f : files_) before[f.file] = f.hash;
    std::vector<std::string> out;
    for (const Asset_fingerprint& f : now) {
        auto it = before.find(f.file);
        if (it == before.end() || it->second != f.hash) out.push_back(f.file);
    }
    // A file that dropped out is not listed in `out`, but the differing count still renews the
    // watches.
    const bool other_files = now.size() != files_.size();
    files_ = std::move(now);
    if (other_files || !out.empty()) rewatch();
    return out;
}

}  // namespace platform
