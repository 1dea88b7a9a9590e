#pragma once
// Fonts by file name, found on a font search path: the assets' fonts/ folder first, then the
// folders of $RAGSHOT_FONT_PATH (':'-separated), then the user's and the system's font folders
// (searched with their sub-folders). A text names its font by file name ("DejaVuSans.ttf");
// characters its font lacks come from the fallback fonts, DejaVu Sans for Latin and Cyrillic
// and IPA Gothic for Japanese. A font that cannot be found is logged once and the default is
// used; without any font, texts are not drawn (logged once, naming the packages to install).

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/render/font.h"

namespace platform {

// The faces a text is drawn with, in order of preference.
struct Font_chain {
    std::vector<std::shared_ptr<const Font_face>> faces;

    // The first face with a glyph for the code point, and the glyph; the first face's missing-
    // glyph box when none has one. {nullptr, 0} for an empty chain.
    std::pair<const Font_face*, int> find(char32_t code_point) const;
    bool empty() const { return faces.empty(); }
};

class Font_library {
  public:
    static constexpr std::string_view k_default_font = "DejaVuSans.ttf";

    explicit Font_library(std::vector<std::filesystem::path> search_path);

    // <assets_root>/fonts, $RAGSHOT_FONT_PATH, ~/.local/share/fonts, /usr/local/share/fonts,
    // /usr/share/fonts.
    static std::vector<std::filesystem::path> default_search_path(
        const std::filesystem::path& assets_root);
    // The fonts tried after a text's own, in order.
    static const std::vector<std::string>& fallback_fonts();

    const std::vector<std::filesystem::path>& search_path() const { return search_path_; }
    // Where the font of that file name lies on the search path; empty when it is not there or
    // the name holds a folder part.
    std::filesystem::path locate(std::string_view file_name);
    // The loaded face of that file name: the first on the search path that passes the font
    // checks (each broken one logged once). Null when none does.
    std::shared_ptr<const Font_face> face(std::string_view file_name);
    // The faces for a text's `font` (empty: the default): the font itself, or the default when
    // it cannot be found (logged once per name), then the fallbacks. Empty when no font at all
    // can be found (logged once).
    Font_chain chain(std::string_view font);
    // Logs once per library that no font has a glyph for `code_point`.
    void report_missing_glyph(char32_t code_point);

  private:
    void index();
    std::string path_list() const;

    std::vector<std::filesystem::path> search_path_;
    bool indexed_ = false;
    std::unordered_map<std::string, std::vector<std::filesystem::path>> files_;  // by file name, in path order
    std::unordered_map<std::string, std::shared_ptr<const Font_face>> faces_;
    std::unordered_map<std::string, Font_chain> chains_;
    std::unordered_set<std::string> reported_;
    bool missing_glyph_reported_ = false;
};

}  // namespace platform
