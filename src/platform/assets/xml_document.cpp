#include "platform/assets/xml_document.h"

#include <algorithm>
#include <pugixml.hpp>

namespace platform {
namespace {

pugi::xml_node node_of(void* p) {
    return pugi::xml_node(static_cast<pugi::xml_node_struct*>(p));
}

void* handle_of(pugi::xml_node n) {
    return n ? n.internal_object() : nullptr;
}

}  // namespace

struct Xml_document::Impl {
    pugi::xml_document doc;
};

std::string_view Xml_element::name() const {
    return node_ ? std::string_view(node_of(node_).name()) : std::string_view();
}

Xml_element Xml_element::child(std::string_view name) const {
    if (!node_) return {};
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
Xml_document::Xml_document(Xml_document&&) noexcept = default;
Xml_document& Xml_document::operator=(Xml_document&&) noexcept = default;
Xml_document::~Xml_document() = default;

Xml_document::Parsed Xml_document::parse(std::string_view text, std::string_view source) {
    Xml_document d;
    pugi::xml_parse_result r = d.impl_->doc.load_buffer(text.data(), text.size(),
                                                        pugi::parse_default, pugi::encoding_utf8);
    Parsed out;
    if (!r) {
        const auto offset = static_cast<std::size_t>(std::max<std::ptrdiff_t>(r.offset, 0));
        const std::string_view before = text.substr(0, std::min(offset, text.size()));
        const auto line = 1 + std::count(before.begin(), before.end(), '\n');
        const auto line_start = before.rfind('\n');
        const auto column =
            before.size() - (line_start == std::string_view::npos ? 0 : line_start + 1) + 1;
        out.error = std::string(source) + ":" + std::to_string(line) + ":" +
                    std::to_string(column) + ": malformed XML: " + r.description();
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
