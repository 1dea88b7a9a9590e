/*
 * Looks up one string in a language's XML file and puts it into a UI text. Enabling loads the
 * saved language, and starting subscribes Load to the settings panel's language event, so both
 * ways run the same lookup. Each step that fails logs its reason and returns before the shown text
 * is touched.
 */
#include "localization/lang_manager.h"

#include "core/save_storehold.h"
#include "platform/base/log.h"
#include "platform/assets/streaming_assets.h"
#include "platform/assets/xml_document.h"
#include "platform/ui/ui_text.h"
#include "settings/setting_menu.h"

// Any index outside 1 to 3 gives "Ru", so there is a code for every saved value.
std::string_view Lang_manager::Language_code(int _index) {
    switch (_index) {
        case 1:
            return "Eng";
        case 2:
            return "Jap";
        case 3:
            return "Ukr";
        default:
            return "Ru";
    }
}

void Lang_manager::on_enable() {
    if (!UI_text) UI_text.reset(get_component<platform::Ui_text>());
    // The language the settings panel saved, so that texts enabled later show it too.
    Load(Save_Storehold::Know_parameter(Type_parameter_value_int::Language));
}

// When no menu is found nothing is subscribed, and the saved language is next read by on_enable.
void Lang_manager::on_start() {
    // Destroyed texts drop off the list by themselves.
    if (Setting_menu* menu = engine().find_active<Setting_menu>())
        menu->Language_d.add(this, &Lang_manager::Load);
}

void Lang_manager::Load(int _index) {
    const std::string code(Language_code(_index));
    const std::string where = "text '" + object().name() + "'";
    // Selectors come from scene data: they must not lead out of the languages folder.
    if (!platform::is_plain_file_name(Folder_name) || !platform::is_plain_file_name(code)) {
        platform::log_warning(where + ": language folder '" + Folder_name + "' or code '" + code +
                              "' is not a plain name; text left as it was");
        return;
    }
    // Set before the file is tested, so that the warnings below can quote it.
    Path =
        (platform::streaming_assets_path(&engine()) / "Languages" / Folder_name / (code + ".xml"))
            .string();
    if (!platform::file_exists(Path)) {
        platform::log_warning(where + ": no language file " + Path + "; text left as it was");
        return;
    }
    std::string error;
    auto text = platform::read_text_file(Path, &error);
    if (!text) {
        platform::log_warning(where + ": " + error + "; text left as it was");
        return;
    }
    auto parsed = platform::Xml_document::parse(*text, Path);
    if (!parsed) {
        platform::log_warning(where + ": " + parsed.error + "; text left as it was");
        return;
    }
    // The lookups run on without a check in between; the warning below tests from the root inwards
    // and names the first element that is missing.
    platform::Xml_element root = parsed.document->child("Root");
    platform::Xml_element section = root.child(Indificator);
    auto value = section.attribute(Text_name);
    if (!value) {
        platform::log_warning(where + ": " + Path + " has no " +
                              (!root ? std::string("root element Root")
                               : !section
                                   ? "section '" + Indificator + "'"
                                   : "text '" + Text_name + "' in section '" + Indificator + "'") +
                              "; text left as it was");
        return;
    }
    // Works on a copy, in which only the first "{0}" is replaced: Argument "5" turns "Win level
    // {0} to open" into "Win level 5 to open".
    std::string shown(*value);
    if (!Argument.empty())
        if (const auto at = shown.find("{0}"); at != std::string::npos)
            shown.replace(at, 3, Argument);
    if (UI_text) UI_text->text = shown;
}
