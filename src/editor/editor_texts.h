#pragma once
// The editor's words, from StreamingAssets/Languages/Editor/<language>.xml of the assets in use
// (the system's language; English when there is no file for it). "{0}" in a text is replaced by
// the argument.

#include <map>
#include <string>

#include "platform/assets/asset_paths.h"

namespace platform {

class Editor_texts {
  public:
    // Reads the file now; a missing or broken file is logged once and its texts read as their
    // names ("Editor.Saved"), so that the editor still works.
    Editor_texts(const Asset_paths& assets, const std::string& language_code);

    std::string get(const std::string& section, const std::string& name,
                    const std::string& argument = {}) const;
    std::string operator()(const std::string& name, const std::string& argument = {}) const {
        return get("Editor", name, argument);
    }

  private:
    std::map<std::string, std::string> texts_;  // "Section.Name" -> text
};

// The language file's name for an IETF language code ("ru" -> "Ru"; others "Eng").
std::string editor_language_file(const std::string& code);

}  // namespace platform
