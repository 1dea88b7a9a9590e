#pragma once
// The localization package of one engine: the locales the game is offered in, in a fixed order,
// and the selected one. A locale's display text is its name followed by its code in brackets
// ("Russian (ru)"), which is how menus list it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/engine.h"

namespace platform {

struct Locale {
    // An IETF language tag ("en", "ru", "ja", "uk").
    std::string code;
    // The language's English name ("Russian").
    std::string name;

    // "Russian (ru)".
    std::string display_text() const { return name + " (" + code + ")"; }
};

// The game's locales: English, Russian, Japanese, Ukrainian, in that order.
std::vector<Locale> default_locales();

// The language part of the process's locale settings (LC_ALL, then LC_MESSAGES, then LANG):
// "ru" for "ru_RU.UTF-8"; empty when none is set or it is "C" or "POSIX".
std::string system_language_code();

class Localization_settings : public Subsystem {
  public:
    // Starts with default_locales(), the one of the system's language selected (else the first).
    explicit Localization_settings(Engine& engine);

    const std::vector<Locale>& available_locales() const { return locales_; }
    // Replaces the list; the selection stays on a locale of the same code when the new list
    // has one, and moves to the first otherwise.
    void set_available_locales(std::vector<Locale> locales);

    // The selected locale; null only while the list is empty. Valid until the list changes.
    const Locale* selected_locale() const;
    // Position of the selected locale in the list, from 0; -1 while the list is empty.
    int selected_index() const { return selected_; }
    // Selects the locale at `index`; false (nothing changes) outside the list.
    bool select(int index);
    // Selects the locale of that code; false (nothing changes) when the list has none.
    bool select(std::string_view code);

  private:
    int index_of(std::string_view code) const;

    std::vector<Locale> locales_;
    int selected_ = -1;
};

}  // namespace platform
