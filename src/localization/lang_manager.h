#pragma once
// A localized UI text: when enabled, and whenever the settings panel changes the language, it
// reads one text of the current language's file and shows it. The file of language code C in
// folder F is <streaming assets>/Languages/F/C.xml; the text is attribute `Text_name` of the
// first element `Indificator` under the root element "Root".

#include <string>
#include <string_view>

#include "platform/scene/behaviour.h"
#include "platform/scene/ref.h"

namespace platform {
class Ui_text;
}

class Lang_manager : public platform::Behaviour {
  public:
    // Where the text is shown; the UI text on the same object when absent at enabling.
    platform::Ref<platform::Ui_text> UI_text;
    // The folder of the translation, a plain name (no path separators, not "..").
    std::string Folder_name = "Main_menu";
    // The section of the file.
    std::string Indificator = "Menu";
    // The text's name in the section.
    std::string Text_name = "Start";
    // The file read last; empty until then.
    std::string Path;
    // Put in place of "{0}" in the text (a level's number in "Win level {0} to open"); empty
    // leaves the text as the file has it.
    std::string Argument;

    // Reads the selected text of language `_index` (1 Eng, 2 Jap, 3 Ukr, anything else Ru)
    // into UI_text. A missing or broken file, section or text, or a folder name that is not a
    // plain name, leaves the text as it was (and says why in the log).
    void Load(int _index);

    // The language code of an index: "Ru", "Eng", "Jap" or "Ukr".
    static std::string_view Language_code(int _index);

    void on_enable() override;
    void on_start() override;
};
