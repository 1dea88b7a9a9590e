#pragma once
// The persistent per-user key-value store of integers, floats and texts. Every value lives in
// memory (the whole file is read at open); save() writes the changes since the last save to an
// SQLite file in one transaction with a synchronous commit, so a save that returned true survives
// a kill of the process or of the machine.
//
// Each key holds one value of one kind; setting a key replaces its value and kind. A getter of
// another kind than the one stored returns its default, as for a missing key.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Settings_store {
public:
    // An empty store kept in memory only (tests, tools): save() keeps nothing and returns true.
    Settings_store();
    ~Settings_store();
    Settings_store(const Settings_store&) = delete;
    Settings_store& operator=(const Settings_store&) = delete;

    // Replaces the contents with the store file at `path` (created when missing, with its folder
    // left to the caller). A file that is not a readable store is moved aside to a new name
    // beside it, with one warning, and a fresh store is used. When the file cannot be opened or
    // written, one warning is logged and the store works in memory: the saved values are read
    // from the file opened read-only where it can be (a full disk, a read-only file), and every
    // save() returns false. Returns true when the store is backed by the file.
    bool open(const std::filesystem::path& path);

    // Reads the store file at `path` without ever writing to it or beside it (a folder that
    // cannot be written): the values are held in memory and every save() returns false. A
    // missing file reads as empty; one that cannot be read is left as it is, with one warning.
    // True when the file was read.
    bool open_read_only(const std::filesystem::path& path);

    // True when no file backs the store: made in memory, or opening its file failed.
    bool in_memory() const;
    // True when save() can keep nothing: the store was opened read-only, or its file could not
    // be opened or written (a store made in memory saves "nothing" by design and says false).
    bool saves_nothing() const;
    // The file given to open(), made absolute; empty for a store made in memory.
    const std::filesystem::path& path() const;

    void set_int(std::string_view key, std::int32_t value);
    void set_float(std::string_view key, float value);
    void set_string(std::string_view key, std::string_view value);

    // The value under `key`, or `fallback` when it is missing or of another kind.
    std::int32_t get_int(std::string_view key, std::int32_t fallback = 0) const;
    float get_float(std::string_view key, float fallback = 0.0f) const;
    std::string get_string(std::string_view key, std::string_view fallback = {}) const;

    // True when some value of any kind is stored under `key`.
    bool has_key(std::string_view key) const;
    enum class Kind { none, integer, real, text };
    // The kind of the value under `key`; none when it is missing.
    Kind kind_of(std::string_view key) const;
    // Every key held, in byte order (a snapshot: recordings of a run's starting state).
    std::vector<std::string> keys() const;
    void delete_key(std::string_view key);
    void delete_all();
    // Number of keys held.
    std::size_t size() const;
    // True when some change has not been saved yet.
    bool has_unsaved_changes() const;

    // Writes every change since the last successful save in one transaction and returns once it
    // is on disk. On failure (disk full, file-size limit, lost file) logs one line, keeps every
    // value and change in memory so that a later save retries, and returns false. A store that
    // fell back to memory after a failed open() returns false (logged once); one made in
    // memory returns true.
    bool save();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// The store of this thread, set by the application (or a test world) for game code.
// settings() asserts when there is none (without asserts: logs once, uses a memory store).
Settings_store& settings();
Settings_store* settings_or_null();
// Makes `store` (may be null) the store of this thread; returns the previous one so that the
// caller can restore it. A store that is destroyed while current stops being current.
Settings_store* set_current_settings(Settings_store* store);

}  // namespace platform
