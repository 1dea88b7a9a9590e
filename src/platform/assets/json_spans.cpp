/*
 * Walks JSON text once by recursive descent and records byte offsets instead of building plain
 * values. One cursor, `at_`, moves forward through the text, and each parsing step leaves it just
 * past what it took. The first failure is stored and unwinds the recursion as empty optionals; its
 * position is worked out from the cursor at the very end. The last function goes the other way and
 * writes text as a literal that can be put back into a document.
 */
#include "platform/assets/json_spans.h"

#include <algorithm>
#include <cstdio>

namespace platform {

// A linear search in text order, so the first of several members with the same key is found.
const Json_span::Member* Json_span::member(std::string_view key) const {
    for (const Member& m : members)
        if (m.key == key) return &m;
    return nullptr;
}

namespace {

// "line L, column C" of a byte offset, both counted from 1, as the JSON reader's messages give.
std::string text_position(std::string_view text, size_t at) {
    size_t line = 1, line_start = 0;
    for (size_t i = 0; i < at; ++i)
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    return "line " + std::to_string(line) + ", column " + std::to_string(at - line_start + 1);
}

// One reader serves one text: the cursor and the stored error are not reset between calls.
class Span_reader {
  public:
    explicit Span_reader(std::string_view t) : t_(t) {}

    std::optional<Json_span> document(std::string& error) {
        std::optional<Json_span> v = value(0);
        skip();
        // Reported only when the value itself was read, since after a failure the cursor stops
        // short of the end anyway.
        if (v && at_ != t_.size()) fail("text after the value");
        if (!error_.empty()) {
            error = error_ + " at " + text_position(t_, std::min(at_, t_.size()));
            return std::nullopt;
        }
        return v;
    }

  private:
    static constexpr int k_max_depth = 256;

    // Keeps the first reason. No position is stored with it, so callers must return at once after
    // failing and leave the cursor where the trouble is.
    void fail(std::string why) {
        if (error_.empty()) error_ = std::move(why);
    }
    void skip() {
        while (at_ < t_.size() &&
               (t_[at_] == ' ' || t_[at_] == '\n' || t_[at_] == '\r' || t_[at_] == '\t'))
            ++at_;
    }
    // Whitespace is skipped even when `c` does not follow, so a failed call leaves the cursor on
    // the next token, where the error should point.
    bool eat(char c) {
        skip();
        if (at_ < t_.size() && t_[at_] == c) {
            ++at_;
            return true;
        }
        return false;
    }

    // Reads one value of any kind, recursing for members and items. In {"a": 12} the key begins at
    // 1, the number spans [6, 8) and the object [0, 9).
    std::optional<Json_span> value(int depth) {
        // Bounds the recursion, and with it the stack: the outermost value has depth 0, and one at
        // depth 257 is refused.
        if (depth > k_max_depth) {
            fail("nested too deeply");
            return std::nullopt;
        }
        skip();
        if (at_ >= t_.size()) {
            fail("unexpected end of text");
            return std::nullopt;
        }
        Json_span v;
        // Taken after the whitespace is skipped, so that replacing the span keeps the spacing
        // around it.
        v.begin = at_;
        const char c = t_[at_];
        if (c == '{') {
            v.kind = Json_span::Kind::object;
            ++at_;
            if (!eat('}')) {
                // A comma leads straight to another member, so a trailing comma fails with
                // "expected a string".
                do {
                    skip();
                    Json_span::Member m;
                    m.key_begin = at_;
                    std::optional<std::string> key = string_literal();
                    if (!key) return std::nullopt;
                    m.key = std::move(*key);
                    if (!eat(':')) {
                        fail("expected ':'");
                        return std::nullopt;
                    }
                    std::optional<Json_span> inner = value(depth + 1);
                    if (!inner) return std::nullopt;
                    m.value = std::move(*inner);
                    v.members.push_back(std::move(m));
                } while (eat(','));
                if (!eat('}')) {
                    fail("expected ',' or '}'");
                    return std::nullopt;
                }
            }
        } else if (c == '[') {
            v.kind = Json_span::Kind::array;
            ++at_;
            if (!eat(']')) {
                do {
                    std::optional<Json_span> inner = value(depth + 1);
                    if (!inner) return std::nullopt;
                    v.items.push_back(std::move(*inner));
                } while (eat(','));
                if (!eat(']')) {
                    fail("expected ',' or ']'");
                    return std::nullopt;
                }
            }
        } else if (c == '"') {
            v.kind = Json_span::Kind::string;
            std::optional<std::string> s = string_literal();
            if (!s) return std::nullopt;
            v.string_value = std::move(*s);
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            v.kind = Json_span::Kind::number;
            while (at_ < t_.size() &&
                   std::string_view("+-0123456789.eE").find(t_[at_]) != std::string_view::npos)
                ++at_;
        } else {
            v.kind = Json_span::Kind::literal;
            bool matched = false;
            for (std::string_view word : {"true", "false", "null"})
                if (t_.substr(at_, word.size()) == word) {
                    at_ += word.size();
                    matched = true;
                    break;
                }
            if (!matched) {
                fail("unexpected character");
                return std::nullopt;
            }
        }
        v.end = at_;
        return v;
    }

    // Expects the cursor on the opening quote, without skipping whitespace itself, and leaves it
    // past the closing one. Returns the decoded text, which can be shorter than its span.
    std::optional<std::string> string_literal() {
        if (at_ >= t_.size() || t_[at_] != '"') {
            fail("expected a string");
            return std::nullopt;
        }
        ++at_;
        std::string out;
        while (at_ < t_.size() && t_[at_] != '"') {
            char c = t_[at_++];
            if (c != '\\') {
                out += c;
                continue;
            }
            // Leaves the loop, not a switch: a backslash as the last byte ends up as "unterminated
            // string".
            if (at_ >= t_.size()) break;
            char e = t_[at_++];
            switch (e) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case 'b':
                    out += '\b';
                    break;
                case 'f':
                    out += '\f';
                    break;
                case 'u': {
                    // Names are what the editor looks for; other characters are kept as written.
                    if (at_ + 4 > t_.size()) break;
                    unsigned code = 0;
                    std::sscanf(std::string(t_.substr(at_, 4)).c_str(), "%4x", &code);
                    at_ += 4;
                    if (code < 0x80) {
                        out += static_cast<char>(code);
                    } else if (code < 0x800) {
                        out += static_cast<char>(0xC0 | (code >> 6));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    } else {
                        out += static_cast<char>(0xE0 | (code >> 12));
                        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                        out += static_cast<char>(0x80 | (code & 0x3F));
                    }
                    break;
                }
                default:
                    out += e;
            }
        }
        if (at_ >= t_.size()) {
            fail("unterminated string");
            return std::nullopt;
        }
        ++at_;
        return out;
    }

    std::string_view t_;
    size_t at_ = 0;
    std::string error_;
};

}  // namespace

// The result holds offsets and copied strings, no views, so it may outlive `text`. An edit that
// changes the length shifts every offset behind it, so several edits must go from back to front or
// be read again.
std::optional<Json_span> read_json_spans(std::string_view text, std::string& error) {
    return Span_reader(text).document(error);
}

std::string json_string_literal(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                if (static_cast<unsigned char>(c) < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", static_cast<unsigned>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

}  // namespace platform
