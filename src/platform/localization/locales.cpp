/*
 * Supplies the built-in locale list, reads the system language from the environment, and keeps one
 * locale selected by index. Lookups by code go through index_of(), and its result becomes the
 * selection only if it is in range.
 */
#include "platform/localization/locales.h"

#include <cstdlib>
#include <utility>

namespace platform {

std::vector<Locale> default_locales() {
    return {{"en", "English"}, {"ru", "Russian"}, {"ja", "Japanese"}, {"uk", "Ukrainian"}};
}

std::string system_language_code() {
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value) continue;
        std::string_view v(value);
        // An explicit "C" ends the search: "C.UTF-8" in LC_ALL gives an empty result even when
        // LANG names a language.
        if (v == "C" || v == "POSIX" || v.starts_with("C.")) return {};
        return std::string(v.substr(0, v.find_first_of("_.@")));
    }
    return {};
}

Localization_settings::Localization_settings(Engine& engine)
    : Subsystem(engine), locales_(default_locales()) {
    // The first locale is set beforehand because select() changes nothing when the system language
    // is not offered.
    selected_ = 0;
    select(system_language_code());
}

void Localization_settings::set_available_locales(std::vector<Locale> locales) {
    // The code is copied because selected_locale() points into the list about to be replaced.
    const std::string kept = selected_locale() ? selected_locale()->code : std::string();
    locales_ = std::move(locales);
    const int again = index_of(kept);
    selected_ = again >= 0 ? again : (locales_.empty() ? -1 : 0);
}

const Locale* Localization_settings::selected_locale() const {
    return selected_ >= 0 ? &locales_[static_cast<size_t>(selected_)] : nullptr;
}

bool Localization_settings::select(int index) {
    if (index < 0 || index >= static_cast<int>(locales_.size())) return false;
    selected_ = index;
    return true;
}

bool Localization_settings::select(std::string_view code) {
    const int i = index_of(code);
    return i >= 0 && select(i);
}

int Localization_settings::index_of(std::string_view code) const {
    // Keeps an unset language from matching an entry whose own code is empty.
    if (code.empty()) return -1;
    for (size_t i = 0; i < locales_.size(); ++i)
        if (locales_[i].code == code) return static_cast<int>(i);
    return -1;
}

}  // namespace platform
