/*
 * Reads assets by name from a folder or from a single pack file, and builds and checks such packs.
 * open_assets gives a root's reader and, for a pack, records it in a mutex-guarded list of weak
 * pointers. read_asset and the other functions that take paths look there first through pack_for,
 * which splits a path into an open pack and a name inside it, and otherwise go to the disk.
 * encode_asset_pack writes the index that parse_pack_index reads, and the sorted order they agree
 * on is what lets Pack_reader search by halves.
 */
#include "platform/assets/asset_reader.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <system_error>

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view k_pack_magic = "RSPACK1\n";
// The index stores a name's length in two bytes, so this must stay below 65536.
constexpr std::size_t k_max_pack_name = 1024;

std::string shown(const fs::path& root, std::string_view name) {
    return root.empty() ? std::string(name) : (root / std::string(name)).string();
}

// With an empty root a name is the path itself, which is how disk() serves paths that lie in no
// open pack.
class Folder_reader final : public Asset_reader {
  public:
    using Asset_reader::Asset_reader;
    using Asset_reader::read;

    std::optional<std::string> read(std::string_view name, std::string* error,
                                    std::uint64_t max_bytes) const override {
        const fs::path path = disk_path(name);
        auto fail = [&](const std::string& why) -> std::optional<std::string> {
            if (error) *error = path.string() + ": " + why;
            return std::nullopt;
        };
        std::error_code ec;
        // Assets are regular files: a device or a pipe among them is refused, not waited on.
        if (!fs::is_regular_file(path, ec))
            return fail(fs::exists(path, ec) ? "is not a file" : "no such file");
        // The bounded read needs a string for its reason, while `error` may be null.
        std::string why;
        std::optional<std::string> bytes = read_file_bounded(path, max_bytes, why);
        if (!bytes) return fail(why);
        return bytes;
    }

    bool contains(std::string_view name) const override {
        std::error_code ec;
        return fs::is_regular_file(disk_path(name), ec);
    }

    std::vector<std::string> list(std::string_view folder) const override {
        std::vector<std::string> out;
        const fs::path base = disk_path(folder);
        std::error_code ec;
        auto it =
            fs::recursive_directory_iterator(base,
                                             fs::directory_options::follow_directory_symlink |
                                                 fs::directory_options::skip_permission_denied,
                                             ec);
        // A missing folder sets `ec` when the iterator is made, so the loop is skipped and the
        // list is empty.
        for (; !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            // A separate error code, so that an entry that cannot be examined is passed over
            // without ending the loop through `ec`.
            std::error_code file_ec;
            if (!it->is_regular_file(file_ec)) continue;
            std::string name =
                it->path().lexically_relative(root().empty() ? "." : root()).generic_string();
            out.push_back(std::move(name));
        }
        // Directories are walked in no fixed order; sorting gives the same order as a pack's list.
        std::sort(out.begin(), out.end());
        return out;
    }

    fs::path disk_path(std::string_view name) const override {
        return root().empty() ? fs::path(std::string(name)) : root() / std::string(name);
    }
};

// Where a pack's bytes come from: a file read through SDL (which also reads a phone package's
// own asset storage), or memory.
class Pack_reader final : public Asset_reader {
  public:
    // The entries must be sorted by name, as parse_pack_index ensures, because the lookups are
    // binary searches. Without `memory` the bytes come from the file at the root.
    Pack_reader(fs::path root, std::vector<Pack_entry> entries, std::optional<std::string> memory)
        : Asset_reader(std::move(root)), entries_(std::move(entries)), memory_(std::move(memory)) {}
    using Asset_reader::read;

    std::optional<std::string> read(std::string_view name, std::string* error,
                                    std::uint64_t max_bytes) const override {
        auto fail = [&](const std::string& why) -> std::optional<std::string> {
            if (error) *error = shown(root(), name) + ": " + why;
            return std::nullopt;
        };
        const Pack_entry* entry = find(name);
        if (!entry) return fail(is_folder(name) ? "is not a file" : "no such file");
        // The size in the index is enough to refuse the file before the pack is opened or memory
        // is taken.
        if (entry->size > max_bytes) return fail(too_large_reason(entry->size, max_bytes));
        // The index check has kept offset and size within these bytes, so substr returns exactly
        // `size` of them.
        if (memory_) return memory_->substr(entry->offset, entry->size);
        // Each read opens its own handle, so calls share no read position.
        SDL_RWops* file = SDL_RWFromFile(root().c_str(), "rb");
        if (!file) return fail(std::string("the pack cannot be opened: ") + SDL_GetError());
        std::string bytes;
        try {
            bytes.assign(entry->size, '\0');
        } catch (const std::bad_alloc&) {
            // Nothing owns the handle, so each way out after the opening has to close it.
            SDL_RWclose(file);
            return fail("not enough memory to read it");
        }
        // Reading in units of one byte makes the returned count a byte count; an empty file needs
        // no read.
        bool ok =
            SDL_RWseek(file, static_cast<Sint64>(entry->offset), RW_SEEK_SET) >= 0 &&
            (entry->size == 0 || SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size());
        SDL_RWclose(file);
        if (!ok) return fail("the pack is cut short");
        return bytes;
    }

    bool contains(std::string_view name) const override { return find(name) != nullptr; }

    std::vector<std::string> list(std::string_view folder) const override {
        std::vector<std::string> out;
        // The closing slash keeps "temp" from matching "templates/a.json". An empty folder gives
        // an empty prefix, which matches every name. A folder given as "scenes/" becomes
        // "scenes//", and the loop below cuts it back to one slash.
        std::string prefix = folder.empty() ? std::string() : std::string(folder) + "/";
        while (prefix.size() > 1 && prefix[prefix.size() - 2] == '/') prefix.pop_back();
        for (const auto& e : entries_)
            if (e.name.starts_with(prefix)) out.push_back(e.name);
        return out;
    }

    fs::path disk_path(std::string_view) const override { return {}; }

  private:
    // The search gives the first name not less than the wanted one, which may be a different name
    // or the end, so both are checked.
    const Pack_entry* find(std::string_view name) const {
        auto it =
            std::lower_bound(entries_.begin(), entries_.end(), name,
                             [](const Pack_entry& e, std::string_view n) { return e.name < n; });
        return it != entries_.end() && it->name == name ? &*it : nullptr;
    }
    // A pack stores no folders, only file names with slashes. Names with a common prefix stand
    // together in the sorted list, so searching for "scenes/" lands on the first file under it, if
    // there is one.
    bool is_folder(std::string_view name) const {
        const std::string prefix = std::string(name) + "/";
        auto it =
            std::lower_bound(entries_.begin(), entries_.end(), prefix,
                             [](const Pack_entry& e, const std::string& n) { return e.name < n; });
        return it != entries_.end() && it->name.starts_with(prefix);
    }

    std::vector<Pack_entry> entries_;
    std::optional<std::string> memory_;
};

// Goes from the last byte to the first because the last is the most significant: the bytes 2C 01
// give 1, then 1 * 256 + 44 = 300. The cast keeps bytes from 80 up from turning negative. The
// caller must have checked that `width` bytes are there.
std::uint64_t read_le(std::string_view bytes, std::size_t at, int width) {
    std::uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(bytes[at + static_cast<std::size_t>(i)]);
    return v;
}

// The reverse of read_le: 300 in two bytes becomes 2C 01. Bits beyond `width` bytes are dropped.
void write_le(std::string& out, std::uint64_t v, int width) {
    for (int i = 0; i < width; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Gives different spellings of a path one form, so that roots can be compared: in the folder /g,
// both "game.pak" and "a/../game.pak" become "/g/game.pak". It works on the text of the path, so
// the file need not exist and links are not resolved.
fs::path normal_absolute(const fs::path& p) {
    std::error_code ec;
    fs::path a = fs::absolute(p, ec);
    return (ec ? p : a).lexically_normal();
}

// The open packs by their normalised root; each lives while a caller of open_assets holds it.
struct Mounts {
    std::mutex mutex;
    std::vector<std::pair<fs::path, std::weak_ptr<const Asset_reader>>> packs;
};
// Built on first use, so it is ready even for a caller that runs while other static objects are
// being set up.
Mounts& mounts() {
    static Mounts m;
    return m;
}

// The open pack that `file` lies in and the name inside it, or null.
std::shared_ptr<const Asset_reader> pack_for(const fs::path& file, std::string& name) {
    Mounts& m = mounts();
    std::lock_guard lock(m.mutex);
    // With no pack open, the path need not be normalised at all.
    if (m.packs.empty()) return nullptr;
    const fs::path target = normal_absolute(file);
    for (auto& [root, weak] : m.packs) {
        // Compares whole path elements. For the root /g/game.pak and the target
        // /g/game.pak/scenes/a.json, `r` reaches the root's end and `t` stops at "scenes". For
        // /g/game.pak2 the last elements differ, `r` stops early and the root is passed over.
        auto [r, t] = std::mismatch(root.begin(), root.end(), target.begin(), target.end());
        if (r != root.end()) continue;
        // The pointer taken here keeps the pack alive for the caller's read; it is null when the
        // last holder has let go.
        auto pack = weak.lock();
        if (!pack) continue;
        fs::path rest;
        for (; t != target.end(); ++t) rest /= *t;
        // Pack names use '/' on every platform. A path ending in a slash leaves an empty last
        // element, so trailing slashes are cut for the name to match the index.
        name = rest.generic_string();
        while (!name.empty() && name.back() == '/') name.pop_back();
        return pack;
    }
    return nullptr;
}

const Asset_reader& disk() {
    static const Folder_reader reader{fs::path()};
    return reader;
}

}  // namespace

bool is_valid_pack_name(std::string_view name) {
    if (name.empty() || name.size() > k_max_pack_name) return false;
    // The length is given because the text holds a NUL, at which a plain literal would end.
    if (name.find_first_of(std::string_view("\\\0", 2)) != std::string_view::npos) return false;
    std::size_t start = 0;
    while (true) {
        std::size_t slash = name.find('/', start);
        std::string_view part = name.substr(
            start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        // An empty part stands for a leading, trailing or doubled slash.
        if (part.empty() || part == "." || part == "..") return false;
        if (slash == std::string_view::npos) return true;
        start = slash + 1;
    }
}

std::optional<std::vector<Pack_entry>> parse_pack_index(std::string_view head,
                                                        std::uint64_t pack_size,
                                                        std::string& error) {
    auto fail = [&](std::string why) -> std::optional<std::vector<Pack_entry>> {
        error = std::move(why);
        return std::nullopt;
    };
    if (head.size() < k_pack_magic.size() + 4 || !head.starts_with(k_pack_magic))
        return fail("not an asset pack (it does not begin with the pack mark)");
    std::size_t at = k_pack_magic.size();
    const std::uint64_t count = read_le(head, at, 4);
    at += 4;
    if (count > k_max_pack_files)
        return fail("the index counts " + std::to_string(count) + " files, more than the " +
                    std::to_string(k_max_pack_files) + " a pack may hold");
    // Each entry takes at least 19 bytes of index, which bounds the count by the size.
    if (count > pack_size / 19) return fail("the index counts more files than the pack can hold");
    std::vector<Pack_entry> entries;
    // Room is made only for entries that `head` can hold, whatever the count says: 64 KB gives
    // (65536 - 12) / 19 = 3448. The 19 bytes are a two-byte length, a name of one byte, and 16 for
    // offset and size.
    entries.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(count, (head.size() - at) / 19)));
    for (std::uint64_t i = 0; i < count; ++i) {
        // open_assets compares this message, here and below, to tell that it must read more of the
        // index, so the wording has to stay the same in both functions. `at` never passes the end
        // of `head`, so the subtraction cannot wrap.
        if (head.size() - at < 2) return fail("the index is cut short");
        const std::size_t length = static_cast<std::size_t>(read_le(head, at, 2));
        at += 2;
        if (head.size() - at < length + 16) return fail("the index is cut short");
        Pack_entry e;
        e.name.assign(head.substr(at, length));
        at += length;
        e.offset = read_le(head, at, 8);
        e.size = read_le(head, at + 8, 8);
        at += 16;
        const std::string where = "entry " + std::to_string(i + 1);
        if (!is_valid_pack_name(e.name))
            return fail(where + " has a name that is not a plain relative path");
        // Strictly rising names rule out repeats and give Pack_reader the order its searches need.
        if (!entries.empty() && !(entries.back().name < e.name))
            return fail(where + " ('" + e.name + "') is out of order or a repeat");
        // Subtracting avoids a sum that could wrap: offset 8 with size 2^64 - 4 would add up to 4
        // and seem to fit. The first test keeps the subtraction from wrapping in turn.
        if (e.offset > pack_size || e.size > pack_size - e.offset)
            return fail(where + " ('" + e.name + "') lies outside the pack");
        entries.push_back(std::move(e));
    }
    // Where the index ends is known only after the last entry, so the offsets are held against it
    // in a second pass.
    for (const auto& e : entries)
        if (e.offset < at) return fail("'" + e.name + "' overlaps the index");
    return entries;
}

std::unique_ptr<Asset_reader> make_folder_reader(fs::path root) {
    return std::make_unique<Folder_reader>(std::move(root));
}

std::unique_ptr<Asset_reader> make_memory_pack_reader(std::string bytes, fs::path shown_as,
                                                      std::string& error) {
    auto entries = parse_pack_index(bytes, bytes.size(), error);
    if (!entries) {
        error = shown_as.string() + ": " + error;
        return nullptr;
    }
    // The entries own their names, so moving the bytes away leaves them whole.
    return std::make_unique<Pack_reader>(std::move(shown_as), std::move(*entries),
                                         std::move(bytes));
}

std::optional<std::string> build_asset_pack(const fs::path& folder, std::string& error) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        error = folder.string() + ": not a folder";
        return std::nullopt;
    }
    auto reader = make_folder_reader(folder);
    std::vector<std::string> names;
    for (std::string& name : reader->list("")) {
        // The first test finds a hidden first part, the second a hidden part further down:
        // ".git/config" and "a/.b/c" are both left out. This also drops the journal of an
        // unfinished change.
        bool hidden = name.starts_with('.') || name.find("/.") != std::string::npos;
        if (hidden) continue;
        if (!is_valid_pack_name(name)) {
            error = shown(folder, name) + ": the name cannot be packed";
            return std::nullopt;
        }
        names.push_back(std::move(name));
    }
    std::vector<std::pair<std::string, std::string>> files;
    for (auto& name : names) {
        // This overload applies k_max_asset_file_bytes, so a larger file stops the whole build
        // with an error.
        auto bytes = reader->read(name, &error);
        if (!bytes) return std::nullopt;
        files.emplace_back(std::move(name), std::move(*bytes));
    }
    return encode_asset_pack(std::move(files));
}

std::string encode_asset_pack(std::vector<std::pair<std::string, std::string>> files) {
    // Pairs compare by name first, which gives the rising order parse_pack_index demands.
    std::sort(files.begin(), files.end());
    // The offsets are written before the files' bytes, so the length of the index is summed first.
    // One file "a" of 5 bytes gives 12 + 2 + 1 + 16 = 31: its bytes start at 31 and the pack is 36
    // bytes long.
    std::uint64_t offset = k_pack_magic.size() + 4;
    for (const auto& f : files) offset += 2 + f.first.size() + 16;
    std::string out(k_pack_magic);
    write_le(out, files.size(), 4);
    for (const auto& [name, bytes] : files) {
        write_le(out, name.size(), 2);
        out += name;
        write_le(out, offset, 8);
        write_le(out, bytes.size(), 8);
        offset += bytes.size();
    }
    // The bytes must follow in the order of the index, or the offsets above would point at the
    // wrong files.
    for (const auto& f : files) out += f.second;
    return out;
}

std::shared_ptr<const Asset_reader> open_assets(const fs::path& root, std::string& error) {
    std::error_code ec;
    // A folder is not recorded in the mounts, since paths under it are already paths on disk.
    if (fs::is_directory(root, ec)) return make_folder_reader(root);
    // A pack need not be a file of the file system: SDL also finds one inside an Android
    // package's own assets by its relative name.
    const bool on_disk = fs::is_regular_file(root, ec);
    if (!on_disk && fs::exists(root, ec)) {
        error = root.string() + ": neither a folder nor a pack file";
        return nullptr;
    }
    const fs::path key = normal_absolute(root);
    Mounts& m = mounts();
    // Held to the end, so that two threads opening the same pack cannot both miss it in the list
    // and add it twice.
    std::lock_guard lock(m.mutex);
    std::erase_if(m.packs, [](const auto& p) { return p.second.expired(); });
    // Holders let go without taking the mutex, so a pack may expire even after the clearing above;
    // lock() then gives null and the pack is opened anew.
    for (auto& [path, weak] : m.packs)
        if (path == key)
            if (auto pack = weak.lock()) return pack;

    SDL_RWops* file = SDL_RWFromFile(root.c_str(), "rb");
    if (!file) {
        error =
            root.string() + (on_disk ? ": cannot be opened (" + std::string(SDL_GetError()) + ")"
                                     : std::string(": no such folder or file"));
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(file);
    // The index is read in pieces, its length being known only while reading it, and never
    // past its bound.
    std::string head;
    std::vector<Pack_entry> entries;
    bool parsed = false;
    // Reads 64 KB, then 256 KB, 1 MB and so on, each time from the start, with the sixth try at
    // the 64 MB bound. A negative size, SDL's answer when it cannot tell, skips the loop and ends
    // in the "cannot be read" error.
    for (std::uint64_t want = 64 * 1024; size >= 0; want *= 4) {
        const std::uint64_t bound = std::min(want, k_max_pack_index_bytes);
        const auto take = static_cast<std::size_t>(
            std::min(static_cast<std::uint64_t>(size), bound));
        head.resize(take);
        SDL_RWseek(file, 0, RW_SEEK_SET);
        if (take && SDL_RWread(file, head.data(), 1, take) != take) break;
        std::string why;
        if (auto e = parse_pack_index(head, static_cast<std::uint64_t>(size), why)) {
            entries = std::move(*e);
            parsed = true;
            break;
        }
        // A cut index in a piece shorter than the pack only means that the piece was too small.
        // Once the piece is the whole pack, the index is really broken.
        if (why == "the index is cut short" && take < static_cast<std::uint64_t>(size)) {
            if (bound < k_max_pack_index_bytes) continue;
            why = "the index takes more than the " + std::to_string(k_max_pack_index_bytes) +
                  " bytes an index may have";
        }
        error = root.string() + ": " + why;
        SDL_RWclose(file);
        return nullptr;
    }
    SDL_RWclose(file);
    if (!parsed) {
        error = root.string() + ": cannot be read";
        return nullptr;
    }
    // The reader keeps the root as the caller wrote it, for messages and listed paths; only the
    // key is normalised.
    std::shared_ptr<const Asset_reader> pack =
        std::make_shared<Pack_reader>(root, std::move(entries), std::nullopt);
    m.packs.emplace_back(key, pack);
    return pack;
}

std::optional<std::string> read_asset(const fs::path& file, std::string* error,
                                      std::uint64_t max_bytes) {
    std::string name;
    if (auto pack = pack_for(file, name)) return pack->read(name, error, max_bytes);
    return disk().read(file.string(), error, max_bytes);
}

bool asset_exists(const fs::path& file) {
    std::string name;
    if (auto pack = pack_for(file, name)) return pack->contains(name);
    return disk().contains(file.string());
}

std::vector<fs::path> list_assets(const fs::path& folder) {
    std::string name;
    std::vector<fs::path> out;
    if (auto pack = pack_for(folder, name)) {
        // The names start at the pack's root, not at `folder`, so the root goes in front and the
        // results can be passed to read_asset.
        for (const auto& n : pack->list(name)) out.push_back(pack->root() / n);
        return out;
    }
    // This reader's root is `folder` itself, so its names are joined to that.
    for (const auto& n : make_folder_reader(folder)->list("")) out.push_back(folder / n);
    return out;
}

fs::path asset_disk_path(const fs::path& file) {
    std::string name;
    if (pack_for(file, name)) return {};
    return file;
}

}  // namespace platform
