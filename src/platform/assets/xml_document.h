#pragma once
// An XML reader: a parsed document and read-only views of its elements. Character and entity
// references in attribute values come resolved ("&amp;" reads "&").

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

// A view of one element of a document, or of none (reads false). Valid while its document lives.
class Xml_element {
  public:
    Xml_element() = default;

    explicit operator bool() const { return node_ != nullptr; }
    // The element's name; empty for none.
    std::string_view name() const;
    // The first child element of that name, or none.
    Xml_element child(std::string_view name) const;
    // The value of the attribute of that name, or nothing when the element has none.
    std::optional<std::string> attribute(std::string_view name) const;
    // Every child element, in document order.
    std::vector<Xml_element> children() const;
    // Every attribute as (name, value), in document order.
    std::vector<std::pair<std::string, std::string>> attributes() const;

  private:
    friend class Xml_document;
    explicit Xml_element(void* node) : node_(node) {}
    void* node_ = nullptr;
};

class Xml_document {
  public:
    struct Parsed;
    // Parses UTF-8 text; `source` names it in the error (a file name). On malformed text the
    // error gives its line and column and what is wrong.
    static Parsed parse(std::string_view text, std::string_view source);

    Xml_document(Xml_document&&) noexcept;
    Xml_document& operator=(Xml_document&&) noexcept;
    ~Xml_document();

    // The first top-level element of that name (the root element when it has that name), or none.
    Xml_element child(std::string_view name) const;
    // The root element, or none for an empty document.
    Xml_element root() const;

  private:
    struct Impl;
    Xml_document();
    std::unique_ptr<Impl> impl_;
};

struct Xml_document::Parsed {
    std::optional<Xml_document> document;
    // Empty on success.
    std::string error;
    explicit operator bool() const { return document.has_value(); }
};

}  // namespace platform
