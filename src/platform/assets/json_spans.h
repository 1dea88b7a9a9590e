#pragma once
// JSON text read as spans: where each value, key and member starts and ends in the text, so that
// a tool can change one value and leave every other byte (key order, spacing, comments of
// layout) as the author wrote it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct Json_span {
    enum class Kind { object, array, string, number, literal };
    struct Member;
    Kind kind = Kind::literal;
    size_t begin = 0, end = 0;     // the value's text: [begin, end)
    std::string string_value;      // a string's decoded text
    std::vector<Member> members;   // an object's, in text order
    std::vector<Json_span> items;  // an array's

    // The member named `key`, or null.
    const Member* member(std::string_view key) const;
};

struct Json_span::Member {
    std::string key;
    size_t key_begin = 0;  // the opening quote of the key
    Json_span value;
};

// The spans of `text`, or nothing with `error` set when it is not one JSON value.
std::optional<Json_span> read_json_spans(std::string_view text, std::string& error);

// A JSON string literal of `text`, quoted and escaped.
std::string json_string_literal(std::string_view text);

}  // namespace platform
