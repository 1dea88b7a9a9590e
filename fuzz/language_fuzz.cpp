// Language files with their selectors: the input's first three lines are the folder, section and
// text names of a localized text, the rest is the English file of that folder. The text shows the
// selected attribute or keeps what it showed; a folder name that would leave the languages folder
// reads nothing; and a scene holding the text still dumps.

#include <cstdint>
#include <string>

#include "fuzz_support.h"
#include "game/game_types.h"
#include "localization/lang_manager.h"
#include "platform/assets/streaming_assets.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_dump.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {
fs::path g_languages;
constexpr const char* k_before = "shown before";

// The next line of `text` from `pos`, moving `pos` past it.
std::string next_line(std::string_view text, std::size_t& pos) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos) end = text.size();
    std::string line(text.substr(pos, end - pos));
    pos = std::min(text.size(), end + 1);
    return line;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet_log();
    const fs::path assets = fuzz::scratch_dir() / "assets";
    g_languages = assets / "StreamingAssets" / "Languages";
    fs::create_directories(g_languages);
    setenv("RAGSHOT_ASSETS", assets.c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input = fuzz::as_text(data, size);
    std::size_t pos = 0;
    const std::string folder = next_line(input, pos);
    const std::string section = next_line(input, pos);
    const std::string name = next_line(input, pos);
    fuzz::empty_dir(g_languages);
    // The file lies where a plain folder name leads, and under "Main_menu" otherwise, where a
    // text that reads outside its folder would find it.
    const fs::path dir = g_languages / (is_plain_file_name(folder) ? folder : "Main_menu");
    std::error_code ec;
    // A name too long for the file system makes no folder, and the text then finds no file.
    if (fs::create_directories(dir, ec) || fs::is_directory(dir, ec))
        fuzz::write_file(dir / "Eng.xml", input.substr(pos));

    fuzz::Game_context context;  // the saved language is missing: 1, English
    Engine engine;
    Scene_object& o = engine.create_object("Text");
    o.set_active(false);
    o.add_component<Rect_transform>();
    Ui_text& text = o.add_component<Ui_text>();
    text.text = k_before;
    Lang_manager& lang = o.add_component<Lang_manager>();
    lang.Folder_name = folder;
    lang.Indificator = section;
    lang.Text_name = name;
    o.set_active(true);  // reads the text
    engine.step_frame(1.0f / 60.0f);
    if (!is_plain_file_name(folder))
        fuzz::require(text.text == k_before && lang.Path.empty(),
                      "a folder name that is not plain reads nothing");
    lang.Load(7);  // no Russian file: the text stays
    fuzz::require(!dump_scenes_text(engine, game_registry()).empty(), "the scene dumps");
    return 0;
}
