/*
 * Turns a language code into one of four file names, reads that XML file once in the constructor
 * and flattens it into a map keyed "Section.Name". Lookups afterwards touch only the map, so a
 * failed load leaves it empty and get falls back to the key itself.
 */
#include "editor/editor_texts.h"

#include "platform/assets/streaming_assets.h"
#include "platform/assets/xml_document.h"
#include "platform/base/log.h"

namespace platform {

std::string editor_language_file(const std::string& code) {
    if (code == "ru") return "Ru";
    if (code == "ja") return "Jap";
    if (code == "uk") return "Ukr";
    return "Eng";
}

Editor_texts::Editor_texts(const Asset_paths& assets, const std::string& language_code) {
    const std::filesystem::path folder = assets.root() / "StreamingAssets" / "Languages" / "Editor";
    std::filesystem::path file = folder / (editor_language_file(language_code) + ".xml");
    // Falls back only when the language's file is absent; a file that exists but does not parse is
    // logged below and leaves no texts.
    if (!file_exists(file)) file = folder / "Eng.xml";
    std::string error;
    std::optional<std::string> text = read_text_file(file, &error);
    if (!text) {
        log_error("editor texts: " + error);
        return;
    }
    Xml_document::Parsed parsed = Xml_document::parse(*text, file.string());
    if (!parsed.document) {
        log_error("editor texts: " + parsed.error);
        return;
    }
    for (const Xml_element& section : parsed.document->root().children())
        for (auto& [name, value] : section.attributes())
            texts_[std::string(section.name()) + "." + name] = value;
}

std::string Editor_texts::get(const std::string& section, const std::string& name,
                              const std::string& argument) const {
    auto it = texts_.find(section + "." + name);
    std::string text = it == texts_.end() ? section + "." + name : it->second;
    // Only the first "{0}" is replaced, so an argument that itself contains "{0}" is not expanded
    // again.
    if (size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, argument);
    return text;
}

}  // namespace platform
