/*
 * Turns JSON text or files into values, and values back into short text for messages. File reading
 * goes through the asset reader under the text-file bound and then on to the parser, whose
 * exceptions become an error string here. Quoting appends to one shared string under one budget,
 * so huge values stop early.
 */
#include "platform/assets/json_file.h"

#include "platform/assets/asset_reader.h"

namespace platform {

std::optional<Json> parse_json(std::string_view text, std::string& error) {
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& e) {
        std::string what = e.what();
        // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> the part after
        // the library's tag.
        if (auto tag_end = what.find("] ");
            what.rfind("[json.exception", 0) == 0 && tag_end != std::string::npos)
            what = what.substr(tag_end + 2);
        if (what.rfind("parse error ", 0) == 0) what = what.substr(12);
        error = "malformed JSON " + what;
        return std::nullopt;
    } catch (const Json::exception& e) {
        // A number beyond the range of a double ("1e400") is refused with another exception.
        std::string what = e.what();
        if (auto tag_end = what.find("] "); tag_end != std::string::npos)
            what = what.substr(tag_end + 2);
        error = "malformed JSON: " + what;
        return std::nullopt;
    }
}

std::optional<Json> read_json_file(const std::filesystem::path& file, std::string& error) {
    if (!asset_exists(file)) {
        error = "file does not exist";
        return std::nullopt;
    }
    std::string why;
    std::optional<std::string> text = read_asset(file, &why, k_max_text_file_bytes);
    if (!text) {
        // The reason is what follows "<file>: ".
        const std::string prefix = file.string() + ": ";
        // The general wording stands unless the reason mentions bytes, as the one for an oversized
        // file does.
        error = "file cannot be read";
        if (why.starts_with(prefix) && why.find("bytes") != std::string::npos)
            error = "file " + why.substr(prefix.size());
        return std::nullopt;
    }
    return parse_json(*text, error);
}

std::string json_kind(const Json& v) {
    switch (v.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::object:
            return "object";
        case Json::value_t::array:
            return "list";
        case Json::value_t::string:
            return "text";
        case Json::value_t::boolean:
            return "true/false";
        case Json::value_t::number_integer:
        // The parser stores non-negative integers as unsigned and negative ones as signed; a
        // message need not tell them apart.
        case Json::value_t::number_unsigned:
            return "whole number";
        case Json::value_t::number_float:
            return "number";
        default:
            return "value";
    }
}

namespace {

constexpr int k_quote_depth = 2;

// `budget` limits the total length of `out`, not this call's share. Text may overrun it a little;
// json_quote trims the excess.
void quote_into(const Json& v, int depth, std::size_t budget, std::string& out) {
    if (out.size() > budget) return;
    if (v.is_array() || v.is_object()) {
        const bool list = v.is_array();
        if (v.empty()) {
            out += list ? "[]" : "{}";
            return;
        }
        // The outermost value has depth 0, so [[1, [2]]] comes out as [[1, [...]]].
        if (depth >= k_quote_depth) {
            out += list ? "[...]" : "{...}";
            return;
        }
        out += list ? '[' : '{';
        bool first = true;
        for (auto it = v.begin(); it != v.end() && out.size() <= budget; ++it) {
            if (!first) out += ", ";
            first = false;
            if (!list) {
                // The key is wrapped as a JSON string to get the same escaping and shortening as a
                // string value.
                quote_into(Json(it.key()), depth + 1, budget, out);
                out += ": ";
            }
            quote_into(*it, depth + 1, budget, out);
        }
        out += list ? ']' : '}';
        return;
    }
    if (v.is_string()) {
        // Only the part that can be shown is escaped.
        const std::string& s = v.get_ref<const std::string&>();
        // The check at the top keeps this from wrapping. With the opening quote added, a shortened
        // string still exceeds the budget, so json_quote marks the cut.
        const std::size_t room = budget - out.size() + 1;
        out += Json(s.size() > room ? s.substr(0, room) : s)
                   .dump(-1, ' ', false, Json::error_handler_t::replace);
        return;
    }
    out += v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace

std::string json_quote(const Json& value, std::size_t max_length) {
    std::string out;
    quote_into(value, 0, max_length, out);
    if (out.size() > max_length) {
        std::size_t cut = max_length;
        // Not inside a UTF-8 sequence.
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xC0) == 0x80) --cut;
        out.resize(cut);
        out += "...";
    }
    return out;
}

}  // namespace platform
