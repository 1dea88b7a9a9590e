/*
 * Parses XML with pugixml, then looks for faults that pugixml accepts. parse() loads the text,
 * runs check_characters over the raw bytes and check_structure over the tree, and stops at the
 * first fault, which located() turns into a message with line and column. Only text that passes
 * all three steps yields a document. The elements handed out own nothing: they hold pugixml node
 * pointers as void*, so that the header needs no pugixml, and node_of turns them back.
 */
#include "platform/assets/xml_document.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <pugixml.hpp>
#include <string>
#include <unordered_set>
#include <vector>

namespace platform {
namespace {

pugi::xml_node node_of(void* p) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p));
}

// An empty node becomes null, which is what Xml_element's bool and its own checks test for.
void* handle_of(pugi::xml_node n) {
    return n ? n.internal_object() : nullptr;
}

// --- What the XML reader lets through, which well-formed XML does not allow --------------

struct Fault {
    std::size_t offset = 0;
    std::string what;
};

// Bytes from 0x80 up count as name characters, so UTF-8 names pass without being decoded. The cast
// is needed because isalnum is undefined for negative values.
bool is_name_char(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalnum(u) || c == '_' || c == ':' || c == '-' || c == '.' || u >= 0x80;
}

bool is_name_start(char c) {
    const auto u = static_cast<unsigned char>(c);
    return std::isalpha(u) || c == '_' || c == ':' || u >= 0x80;
}

// The reference at text[at] ('&'): a fault unless it is one of the five entities XML defines or
// a character reference. Entities of a document type are not read, so none other is declared.
std::optional<Fault> check_reference(std::string_view text, std::size_t at) {
    std::size_t end = at + 1;
    if (end < text.size() && text[end] == '#') {
        ++end;
        // Only a lower-case 'x' marks hex, as XML requires: "&#X41;" stops at the 'X' with no
        // digits read and is a fault.
        const bool hex = end < text.size() && text[end] == 'x';
        if (hex) ++end;
        const std::size_t digits = end;
        while (end < text.size() && (hex ? std::isxdigit(static_cast<unsigned char>(text[end]))
                                         : std::isdigit(static_cast<unsigned char>(text[end]))))
            ++end;
        if (end > digits && end < text.size() && text[end] == ';') return std::nullopt;
        return Fault{at, "a bare '&' (write &amp;) or a broken character reference"};
    }
    while (end < text.size() && is_name_char(text[end])) ++end;
    // No name, the end of the text or a missing ';' makes it bare: "a & b" stops at the space,
    // "&amp b" after the 'p'.
    if (end == at + 1 || end >= text.size() || text[end] != ';')
        return Fault{at, "a bare '&' (write &amp;)"};
    const std::string_view name = text.substr(at + 1, end - at - 1);
    if (name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos")
        return std::nullopt;
    const std::string shown = name.size() > 40 ? std::string(name.substr(0, 40)) + "..."
                                               : std::string(name);
    return Fault{at, "the undeclared entity '&" + shown +
                         ";' (only &lt; &gt; &amp; &quot; &apos; and character references)"};
}

// Bare '&' and '<' and undeclared entities, outside comments, CDATA sections, processing
// instructions and the document type; one root element and no text beside it. Runs on text
// the reader took, so its tags are balanced.
std::optional<Fault> check_characters(std::string_view text) {
    // Elements open around position i; at 0 the scan is outside the root, where character data is
    // refused.
    int depth = 0;
    bool seen_root = false;
    // Gives the offset just after the next `end`, or the text's size when there is none, which
    // ends the loop.
    auto skip_past = [&](std::size_t from, std::string_view end) {
        std::size_t at = text.find(end, from);
        return at == std::string_view::npos ? text.size() : at + end.size();
    };
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '&') {
            if (auto f = check_reference(text, i)) return f;
            ++i;
            continue;
        }
        if (c != '<') {
            if (depth == 0 && !std::isspace(static_cast<unsigned char>(c)) &&
                !(i < 3 && static_cast<unsigned char>(c) >= 0x80))  // a byte-order mark
                return Fault{i, std::string("text ") + (seen_root ? "after" : "before") +
                                    " the root element"};
            ++i;
            continue;
        }
        // These openings are tried before tags because their contents may hold '<' and '&' freely
        // and must be skipped whole.
        const std::string_view rest = text.substr(i);
        if (rest.starts_with("<!--")) {
            i = skip_past(i + 4, "-->");
        } else if (rest.starts_with("<![CDATA[")) {
            if (depth == 0) return Fault{i, "text outside the root element"};
            i = skip_past(i + 9, "]]>");
        } else if (rest.starts_with("<?")) {
            i = skip_past(i + 2, "?>");
        } else if (rest.starts_with("<!DOCTYPE")) {
            // The first '>' may lie inside an internal subset. In "<!DOCTYPE a [<!ELEMENT a
            // ANY>]>" the '[' comes before it, so the scan goes past the ']' and then past the
            // next '>'. A '[' after the first '>' belongs to later text and is ignored.
            const std::size_t close = text.find('>', i);
            const std::size_t subset = text.find('[', i);
            i = subset < close ? skip_past(subset, "]") : close;
            i = i < text.size() ? skip_past(i, ">") : i;
        } else if (rest.size() > 1 && (is_name_start(rest[1]) || rest[1] == '/')) {
            // A tag: its attribute values may hold neither '<' nor a bare '&'.
            std::size_t j = i + 1;
            // The quote that opened the current value, or 0 outside one. Inside a value, '>' and
            // the other kind of quote are plain text.
            char quote = 0;
            for (; j < text.size(); ++j) {
                const char d = text[j];
                if (quote) {
                    if (d == quote) {
                        quote = 0;
                    } else if (d == '<') {
                        return Fault{j, "a bare '<' in an attribute value (write &lt;)"};
                    } else if (d == '&') {
                        if (auto f = check_reference(text, j)) return f;
                    }
                } else if (d == '"' || d == '\'') {
                    quote = d;
                } else if (d == '>') {
                    break;
                } else if (d == '<') {
                    return Fault{j, "a '<' inside a tag"};
                }
            }
            const bool closing = rest[1] == '/';
            // In "<a/>" at i = 0, j is 3 and text[2] is '/', so depth stays as it is.
            const bool empty = j < text.size() && j > i && text[j - 1] == '/';
            if (!closing && depth == 0) {
                // In "<a/><b>" the first tag sets seen_root and leaves depth at 0, so <b> is
                // reported as a second root.
                if (seen_root) {
                    std::size_t end = i + 1;
                    while (end < text.size() && is_name_char(text[end])) ++end;
                    return Fault{i, "a second root element <" +
                                        std::string(text.substr(i + 1, std::min<std::size_t>(end - i - 1, 40))) +
                                        ">"};
                }
                seen_root = true;
            }
            if (closing) --depth;
            else if (!empty) ++depth;
            i = j + 1;
        } else {
            return Fault{i, "a bare '<' (write &lt;)"};
        }
    }
    return std::nullopt;
}

// No attribute given twice.
std::optional<Fault> check_structure(const pugi::xml_document& doc, std::string_view text) {
    // offset_debug gives a negative number when it knows no offset; the end of the text is used
    // then. For an element it points at the name, just after the '<'.
    auto at = [&](pugi::xml_node n) {
        const std::ptrdiff_t o = n.offset_debug();
        return o < 0 ? text.size() : static_cast<std::size_t>(o);
    };
    // Every element, without recursion: documents may nest deeply.
    std::vector<pugi::xml_node> pending{doc.document_element()};
    std::unordered_set<std::string_view> names;
    while (!pending.empty()) {
        // Taken from the back, so later siblings come first: of several faulty elements, the one
        // reported need not be the first in the text.
        pugi::xml_node e = pending.back();
        pending.pop_back();
        if (!e) continue;
        names.clear();
        for (pugi::xml_attribute a = e.first_attribute(); a; a = a.next_attribute())
            if (!names.insert(a.name()).second)
                return Fault{at(e), "the attribute '" + std::string(a.name()) + "' twice in <" +
                                        std::string(e.name()) + ">"};
        for (pugi::xml_node c = e.first_child(); c; c = c.next_sibling())
            if (c.type() == pugi::node_element) pending.push_back(c);
    }
    return std::nullopt;
}

std::string located(std::string_view text, std::size_t offset, std::string_view source,
                    const std::string& what) {
    const std::string_view before = text.substr(0, std::min(offset, text.size()));
    const auto line = 1 + std::count(before.begin(), before.end(), '\n');
    const auto line_start = before.rfind('\n');
    const auto column =
        before.size() - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
    return std::string(source) + ":" + std::to_string(line) + ":" + std::to_string(column) +
           ": malformed XML: " + what;
}

}  // namespace

// Held through a pointer, so moving an Xml_document moves only that pointer; the nodes stay in
// place and existing Xml_element views remain valid.
struct Xml_document::Impl {
    pugi::xml_document doc;
};

std::string_view Xml_element::name() const {
    return node_ ? std::string_view(node_of(node_).name()) : std::string_view();
}

Xml_element Xml_element::child(std::string_view name) const {
    if (!node_) return {};
    // Text nodes are children too and have an empty name; the type test keeps an empty `name` from
    // matching one.
    for (pugi::xml_node c = node_of(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name()) return Xml_element(handle_of(c));
    return {};
}

std::optional<std::string> Xml_element::attribute(std::string_view name) const {
    if (!node_) return std::nullopt;
    for (pugi::xml_attribute a = node_of(node_).first_attribute(); a; a = a.next_attribute())
        if (name == a.name()) return std::string(a.value());
    return std::nullopt;
}

std::vector<Xml_element> Xml_element::children() const {
    std::vector<Xml_element> out;
    if (!node_) return out;
    for (pugi::xml_node c = node_of(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) out.push_back(Xml_element(handle_of(c)));
    return out;
}

std::vector<std::pair<std::string, std::string>> Xml_element::attributes() const {
    std::vector<std::pair<std::string, std::string>> out;
    if (!node_) return out;
    for (pugi::xml_attribute a = node_of(node_).first_attribute(); a; a = a.next_attribute())
        out.emplace_back(a.name(), a.value());
    return out;
}

Xml_document::Xml_document() : impl_(std::make_unique<Impl>()) {}
// A moved-from document has no Impl, so child() and root() must not be called on it.
Xml_document::Xml_document(Xml_document&&) noexcept = default;
Xml_document& Xml_document::operator=(Xml_document&&) noexcept = default;
Xml_document::~Xml_document() = default;

Xml_document::Parsed Xml_document::parse(std::string_view text, std::string_view source) {
    Xml_document d;
    // load_buffer parses a copy of its own, so `text` stays unchanged for the checks below and
    // need not outlive the call. Naming the encoding turns off pugixml's guessing.
    pugi::xml_parse_result r = d.impl_->doc.load_buffer(text.data(), text.size(),
                                                        pugi::parse_default, pugi::encoding_utf8);
    Parsed out;
    if (!r) {
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0));
        out.error = located(text, offset, source, r.description());
        return out;
    }
    // Checked after the reader's own errors, which name the fault more precisely.
    std::optional<Fault> fault = check_characters(text);
    if (!fault) fault = check_structure(d.impl_->doc, text);
    if (fault) {
        out.error = located(text, fault->offset, source, fault->what);
        return out;
    }
    out.document.emplace(std::move(d));
    return out;
}

Xml_element Xml_document::child(std::string_view name) const {
    for (pugi::xml_node c = impl_->doc.first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element && name == c.name()) return Xml_element(handle_of(c));
    return {};
}

Xml_element Xml_document::root() const {
    return Xml_element(handle_of(impl_->doc.document_element()));
}

}  // namespace platform
