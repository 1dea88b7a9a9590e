#pragma once
// The one way game assets are read: from the assets folder on disk, or from one packed file
// ("game.pak", as a phone package carries its assets). Paths stay ordinary paths: an open pack
// answers for every path under it ("game.pak/scenes/Level_1.json"), so callers and messages
// name files the same way whichever holds them.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/assets/bounded_file.h"

namespace platform {

class Asset_reader {
  public:
    explicit Asset_reader(std::filesystem::path root) : root_(std::move(root)) {}
    virtual ~Asset_reader() = default;
    Asset_reader(const Asset_reader&) = delete;
    Asset_reader& operator=(const Asset_reader&) = delete;

    // The folder or the pack file.
    const std::filesystem::path& root() const { return root_; }
    // The whole file `name` ('/'-separated under the root: "scenes/Level_1.json"); nothing when
    // it is missing, cannot be read or holds more than `max_bytes`, with `error` (when given)
    // "<root>/<name>: <reason>". Nothing larger than the bound is read or allocated.
    virtual std::optional<std::string> read(std::string_view name, std::string* error,
                                            std::uint64_t max_bytes) const = 0;
    std::optional<std::string> read(std::string_view name, std::string* error = nullptr) const {
        return read(name, error, k_max_asset_file_bytes);
    }
    // True when `name` is a file under the root.
    virtual bool contains(std::string_view name) const = 0;
    // Every file under `folder` ("templates"; "" for all), at any depth, as names under the
    // root, sorted.
    virtual std::vector<std::string> list(std::string_view folder) const = 0;
    // The file on disk behind `name`, for tools that watch files; empty for a pack.
    virtual std::filesystem::path disk_path(std::string_view name) const = 0;

  private:
    std::filesystem::path root_;
};

// A reader of the files under `root` as they stand on disk (an empty root: paths as given).
std::unique_ptr<Asset_reader> make_folder_reader(std::filesystem::path root);

// The reader for an assets root: a folder's, or for a regular file the pack in it, which then
// answers for every path under it (read_asset and the rest) for as long as a returned pointer
// lives; opening it again meanwhile returns the same reader. Null with `error` when the root is
// neither a folder nor a readable pack.
std::shared_ptr<const Asset_reader> open_assets(const std::filesystem::path& root,
                                                std::string& error);

// Reads by path, through the open pack the path lies in or else from disk; a file of more than
// `max_bytes` is refused unread.
std::optional<std::string> read_asset(const std::filesystem::path& file,
                                      std::string* error = nullptr,
                                      std::uint64_t max_bytes = k_max_asset_file_bytes);
bool asset_exists(const std::filesystem::path& file);
// Every file under `folder` at any depth, sorted; nothing for a missing folder.
std::vector<std::filesystem::path> list_assets(const std::filesystem::path& folder);
// The file on disk behind `file`: itself, or empty when it lies in a pack.
std::filesystem::path asset_disk_path(const std::filesystem::path& file);

// --- The pack format ---------------------------------------------------------------------
// "RSPACK1\n", a little-endian u32 entry count, then per entry a u16 name length, the name
// ('/'-separated, sorted, unique), a u64 offset from the start of the pack and a u64 size;
// the files' bytes follow the index.

struct Pack_entry {
    std::string name;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

// An index may count at most this many files and take at most this many bytes; the game's own
// pack holds 90 files in an index of 3 KB.
inline constexpr std::uint64_t k_max_pack_files = 1'000'000;
inline constexpr std::uint64_t k_max_pack_index_bytes = std::uint64_t{64} << 20;

// Parses and checks the index at the start of a pack of `pack_size` bytes (`head` may hold the
// whole pack or only its start). Nothing with `error` when it is broken: a wrong magic, more
// files than k_max_pack_files or the pack can hold, a cut index, a name that could leave the
// root, names out of order, or a file outside the pack. Nothing is allocated for entries that
// `head` does not hold.
std::optional<std::vector<Pack_entry>> parse_pack_index(std::string_view head,
                                                        std::uint64_t pack_size,
                                                        std::string& error);
// A reader over pack bytes held in memory (the fuzzers and tests); null with `error`.
std::unique_ptr<Asset_reader> make_memory_pack_reader(std::string bytes,
                                                      std::filesystem::path shown_as,
                                                      std::string& error);
// The pack of these (name, bytes) files; the names must pass is_valid_pack_name and differ.
std::string encode_asset_pack(std::vector<std::pair<std::string, std::string>> files);
// The pack holding every file of `folder` (hidden files and folders left out); nothing with
// `error` when a file cannot be read or a name cannot be packed.
std::optional<std::string> build_asset_pack(const std::filesystem::path& folder,
                                            std::string& error);
// True for a name a pack may hold: '/'-separated parts, none empty, "." or "..", no '\\' or
// NUL, no leading '/', at most 1024 bytes.
bool is_valid_pack_name(std::string_view name);

}  // namespace platform
