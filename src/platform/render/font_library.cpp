/*
 * Turns font file names into loaded faces and into the ordered face lists that texts are drawn
 * with. A request for a chain asks for faces, a face asks for its location, and the first location
 * lookup scans the search path into the file index. Files, faces and chains are then kept for the
 * library's lifetime, failures included, so a font installed later is not noticed.
 */
#include "platform/render/font_library.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <system_error>

#include "platform/assets/asset_reader.h"
#include "platform/base/log.h"

namespace platform {
namespace {

bool is_font_file(const std::filesystem::path& p) {
    std::string ext = p.extension().string();
    // The cast matters: tolower is undefined for a negative char, which a non-ASCII byte can be.
    for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return ext == ".ttf" || ext == ".otf" || ext == ".ttc";
}

}  // namespace

std::pair<const Font_face*, int> Font_chain::find(char32_t code_point) const {
    // Glyph 0 is the font's missing-glyph box, so only a non-zero index counts as found.
    for (const auto& face : faces)
        if (int glyph = face->glyph_index(code_point)) return {face.get(), glyph};
    if (faces.empty()) return {nullptr, 0};
    return {faces.front().get(), 0};
}

Font_library::Font_library(std::vector<std::filesystem::path> search_path)
    : search_path_(std::move(search_path)) {}

std::vector<std::filesystem::path> Font_library::default_search_path(
    const std::filesystem::path& assets_root) {
    std::vector<std::filesystem::path> out{assets_root / "fonts"};
    if (const char* extra = std::getenv("RAGSHOT_FONT_PATH")) {
        std::string_view rest = extra;
        // Empty parts are skipped: "/a::/b" gives /a, then nothing, then /b. For the last part
        // colon is npos, so substr takes all that is left and the loop ends.
        while (!rest.empty()) {
            size_t colon = rest.find(':');
            std::string_view part = rest.substr(0, colon);
            if (!part.empty()) out.emplace_back(std::string(part));
            if (colon == std::string_view::npos) break;
            rest.remove_prefix(colon + 1);
        }
    }
    // An empty HOME would give a path relative to the working directory.
    if (const char* home = std::getenv("HOME"); home && *home)
        out.push_back(std::filesystem::path(home) / ".local/share/fonts");
    out.emplace_back("/usr/local/share/fonts");
    out.emplace_back("/usr/share/fonts");
    return out;
}

const std::vector<std::string>& Font_library::fallback_fonts() {
    static const std::vector<std::string> k_fallbacks{std::string(k_default_font), "ipag.ttf",
                                                      "fonts-japanese-gothic.ttf", "ipagp.ttf"};
    return k_fallbacks;
}

void Font_library::index() {
    if (indexed_) return;
    indexed_ = true;
    for (const auto& folder : search_path_) {
        for (const auto& file : list_assets(folder)) {
            if (!is_font_file(file)) continue;
            // The first folder of the path wins; the later ones stand in when it is broken.
            files_[file.filename().string()].push_back(file);
        }
    }
}

std::string Font_library::path_list() const {
    std::string out;
    for (const auto& p : search_path_) out += (out.empty() ? "" : ", ") + p.string();
    return out;
}

std::filesystem::path Font_library::locate(std::string_view file_name) {
    // A name with a separator is refused before any scan, since the index is keyed by bare file
    // name.
    if (file_name.empty() || file_name.find('/') != std::string_view::npos ||
        file_name.find('\\') != std::string_view::npos)
        return {};
    index();
    auto it = files_.find(std::string(file_name));
    // front() is valid because an entry is created only together with its first file.
    return it == files_.end() ? std::filesystem::path() : it->second.front();
}

std::shared_ptr<const Font_face> Font_library::face(std::string_view file_name) {
    std::string key(file_name);
    // A stored null counts as a hit, so a broken font is neither loaded nor logged again.
    if (auto it = faces_.find(key); it != faces_.end()) return it->second;
    std::shared_ptr<const Font_face> loaded;
    if (!locate(file_name).empty()) {
        // The successful locate() proves the key exists, so [] adds no empty entry here.
        for (const auto& file : files_[key]) {
            std::string error;
            loaded = Font_face::load(file, error);
            if (loaded) break;
            log_warning(error + "; it is not used");
        }
    }
    faces_.emplace(key, loaded);
    return loaded;
}

Font_chain Font_library::chain(std::string_view font) {
    std::string key(font);
    if (auto it = chains_.find(key); it != chains_.end()) return it->second;
    Font_chain chain;
    // Comparing pointers is enough, as face() returns the same object for the same name. Asking
    // for "DejaVuSans.ttf" therefore adds it once, though it is also the first fallback.
    auto add = [&](const std::shared_ptr<const Font_face>& f) {
        if (!f) return;
        for (const auto& have : chain.faces)
            if (have == f) return;
        chain.faces.push_back(f);
    };
    if (!font.empty()) {
        auto own = face(font);
        // The "font:" prefix keeps file names apart from the "no fonts" key in the same set.
        if (!own && reported_.insert("font:" + key).second) {
            const std::string what = locate(font).empty()
                                         ? "not found on the font path (" + path_list() + ")"
                                         : "cannot be used";
            log_warning("font '" + key + "' " + what + "; its texts are drawn with " +
                        std::string(k_default_font));
        }
        add(own);
    }
    for (const std::string& fallback : fallback_fonts()) add(face(fallback));
    if (chain.empty() && reported_.insert("no fonts").second)
        log_error("no font found: neither '" + (font.empty() ? std::string(k_default_font) : key) +
                  "' nor a fallback font is on the font path (" + path_list() +
                  "); texts are not drawn. Install fonts-dejavu-core and fonts-ipafont-gothic, or "
                  "put .ttf files in the assets' fonts folder");
    // Empty chains are stored too.
    chains_.emplace(key, chain);
    return chain;
}

void Font_library::report_missing_glyph(char32_t code_point) {
    if (missing_glyph_reported_) return;
    // One flag serves all code points, so only the first missing character is named.
    missing_glyph_reported_ = true;
    // Room for "U+", up to eight hex digits and the terminator; 0x41 prints as U+0041.
    char hex[16];
    std::snprintf(hex, sizeof hex, "U+%04X", static_cast<unsigned>(code_point));
    log_warning(std::string("no font on the font path has a glyph for ") + hex +
                "; it is drawn as a box (Japanese needs fonts-ipafont-gothic)");
}

}  // namespace platform
