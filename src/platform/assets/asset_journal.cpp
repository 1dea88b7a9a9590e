/*
 * Makes a change of several files survive an interruption by writing all the new texts to one JSON
 * journal before touching the files. save_all_or_nothing saves the journal and hands the texts to
 * apply, which saves them in order and removes the journal last. finish_half_done_change reads a
 * left journal back and runs the same apply, while half_done_change only reports it. Apply can be
 * repeated from the start because the journal holds whole texts, not differences.
 */
#include "platform/assets/asset_journal.h"

#include <system_error>

#include "platform/assets/bounded_file.h"
#include "platform/assets/json_file.h"
#include "platform/os/atomic_save.h"

namespace platform {
namespace {

// The journal holds every file of the change: bounded as they are, a few times over.
constexpr std::uint64_t k_max_journal_bytes = 4 * k_max_text_file_bytes;

struct Journal {
    std::string what;
    File_texts files;
};

std::optional<Journal> read_journal(const std::filesystem::path& file, std::string& error) {
    std::optional<std::string> text = read_file_bounded(file, k_max_journal_bytes, error);
    if (!text) return std::nullopt;
    std::optional<Json> j = parse_json(*text, error);
    if (!j) return std::nullopt;
    // at() and get() throw on a missing key or a wrong type, so valid JSON of another shape ends
    // in the catch below, never as a partly filled journal.
    try {
        Journal out;
        out.what = j->at("what").get<std::string>();
        for (const Json& f : j->at("files"))
            out.files.emplace_back(f.at("path").get<std::string>(), f.at("text").get<std::string>());
        return out;
    } catch (const Json::exception&) {
        error = "not a journal of a change";
        return std::nullopt;
    }
}

// Saves each file, then removes the journal.
bool apply(const std::filesystem::path& journal, const File_texts& files, std::string& error) {
    // A failed save returns before the removal, so the journal stays and the whole list can be
    // applied again, files already saved included.
    for (const auto& [path, text] : files)
        if (!save_text_file(path, text, error)) return false;
    std::error_code ec;
    std::filesystem::remove(journal, ec);
    return true;
}

}  // namespace

std::filesystem::path asset_journal_file(const Asset_paths& assets) {
    return assets.build_file().parent_path() / ".change-in-progress.json";
}

bool save_all_or_nothing(const Asset_paths& assets, const std::string& what, const File_texts& files,
                         std::string& error) {
    const std::filesystem::path journal = asset_journal_file(assets);
    Json j = {{"what", what}, {"files", Json::array()}};
    for (const auto& [path, text] : files) j["files"].push_back({{"path", path.string()}, {"text", text}});
    // Nothing has changed until the journal is whole on disk.
    if (!save_text_file(journal, j.dump(1), error)) return false;
    if (apply(journal, files, error)) return true;
    error += "; " + what + " is half made: the same command again finishes it (from " +
             journal.string() + ")";
    return false;
}

Finished_change finish_half_done_change(const Asset_paths& assets) {
    Finished_change out;
    const std::filesystem::path journal = asset_journal_file(assets);
    std::error_code ec;
    if (!std::filesystem::exists(journal, ec)) return out;
    std::optional<Journal> j = read_journal(journal, out.error);
    if (!j) {
        // An empty `what` would mean that no change was left half-done.
        out.what = "a change";
        out.error = journal.string() + ": " + out.error + "; remove it to go on";
        return out;
    }
    out.what = j->what;
    // The result is not needed: a failed save shows as a reason in out.error.
    apply(journal, j->files, out.error);
    return out;
}

std::optional<std::string> half_done_change(const Asset_paths& assets) {
    const std::filesystem::path journal = asset_journal_file(assets);
    std::error_code ec;
    if (!std::filesystem::exists(journal, ec)) return std::nullopt;
    std::string error;
    std::optional<Journal> j = read_journal(journal, error);
    return j ? j->what : "a change (" + error + ")";
}

}  // namespace platform
