#pragma once
// Reading JSON data files with messages that say where they are broken.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

// JSON that keeps the order of keys as written, so that messages and dumps follow the file.
using Json = nlohmann::ordered_json;

// Parses `text`; on failure returns nothing and sets `error` ("malformed JSON at line 3,
// column 7: ...").
std::optional<Json> parse_json(std::string_view text, std::string& error);
// Reads and parses a file; on failure `error` says why (missing, unreadable or malformed).
std::optional<Json> read_json_file(const std::filesystem::path& file, std::string& error);

// The kind of a JSON value for messages ("text", "list", "whole number").
std::string json_kind(const Json& value);

// A value as JSON text for a message: lists and objects below the second level show as [...] and
// {...}, and the text is cut at about `max_length` bytes ("..." marks a cut). Bounded in time and
// stack however large or deep the value is, unlike Json::dump().
std::string json_quote(const Json& value, std::size_t max_length = 80);

}  // namespace platform
