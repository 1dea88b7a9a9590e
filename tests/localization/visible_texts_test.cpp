/*
 * Checks that the texts on the shipped scenes' canvases come from the chosen language's files. For
 * each language it gathers the allowed texts, then loads every scene of the build, switches on
 * everything under its canvases and walks the live objects, collecting each shown text with its
 * path. A text passes if it is blank, a number, a key name, an allowed text or an allowed pattern
 * with its "{0}" filled in. The rest are joined into one string that must be empty, so a failure
 * lists all of a scene's strays at once.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/save_storehold.h"
#include "game/game_types.h"
#include "platform/assets/streaming_assets.h"
#include "platform/assets/xml_document.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/canvas.h"
#include "platform/ui/ui_text.h"
#include "settings/input_setting.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
namespace fs = std::filesystem;
using test_support::shipped_assets;
using test_support::Test_world;

namespace visible_texts_test {

// The order matters: the test saves an entry's index as the language setting and uses the entry
// itself as the file name.
const char* const k_codes[] = {"Ru", "Eng", "Jap", "Ukr"};

// Every text of every folder's file of one language.
std::set<std::string> texts_of(const std::string& code) {
    std::set<std::string> out;
    // An entry without a readable, well-formed file for this language is skipped. The caller
    // asserts that the result is not empty.
    for (const auto& entry : fs::directory_iterator(shipped_assets() / "StreamingAssets" /
                                                    "Languages")) {
        std::string error;
        auto text = read_text_file(entry.path() / (code + ".xml"), &error);
        if (!text) continue;
        auto parsed = Xml_document::parse(*text, entry.path().string());
        if (!parsed) continue;
        // The texts are the attribute values of the root's direct children; attribute names are
        // ignored.
        for (const Xml_element& section : parsed.document->root().children())
            for (auto& [name, value] : section.attributes()) out.insert(value);
    }
    return out;
}

// Numbers as the game writes them: money, "+10" labels, "37m" distances.
bool is_number(const std::string& s) {
    static const std::regex number(R"([+-]?\d+(\.\d+)?m?)");
    // The whole string has to match, so "37m" and "+10" pass but "10 m" and "0.1.0" do not.
    return std::regex_match(s, number);
}

// A language's caption with its "{0}" filled by a dotted version ("Version 0.1.0").
bool is_filled_caption(const std::string& s, const std::set<std::string>& allowed) {
    for (const std::string& format : allowed) {
        const std::size_t at = format.find("{0}");
        // The length test leaves at least one character for the "{0}" and keeps the head and the
        // tail from overlapping in `s`. It also keeps the subtraction of `tail` below from
        // wrapping round.
        if (at == std::string::npos || s.size() <= format.size() - 3) continue;
        const std::size_t tail = format.size() - at - 3;
        if (s.compare(0, at, format, 0, at) != 0 ||
            s.compare(s.size() - tail, tail, format, at + 3, tail) != 0)
            continue;
        // With "Version {0}", `at` is 8 and `tail` is 0, so "Version 0.1.0" leaves "0.1.0" here.
        const std::string filled = s.substr(at, s.size() - at - tail);
        if (std::regex_match(filled, std::regex(R"(\d+(\.\d+)*)"))) return true;
    }
    return false;
}

void activate_all(Scene_object& o) {
    o.set_active(true);
    for (Transform* child : o.transform().children()) activate_all(child->object());
}

// Stops at an inactive object, so nothing below it is collected. `path` is taken by value, which
// lets each branch extend its own copy.
void collect_texts(Scene_object& o, std::vector<std::pair<std::string, Ui_text*>>& out,
                   std::string path) {
    path += "/" + o.name();
    if (!o.active_in_hierarchy()) return;
    for (Ui_text* t : o.get_components<Ui_text>()) out.emplace_back(path, t);
    for (Transform* child : o.transform().children()) collect_texts(child->object(), out, path);
}

// Texts that are no language's: key names of the key rows.
std::set<const Ui_text*> exempt_texts(Scene& scene) {
    // The walk from each object covers its descendants too, so one row may be met several times;
    // the set keeps its text once. Inactive rows are included.
    std::set<const Ui_text*> out;
    for (const auto& o : scene.objects()) {
        std::vector<Scene_object*> stack{o.get()};
        while (!stack.empty()) {
            Scene_object* s = stack.back();
            stack.pop_back();
            for (Input_setting* row : s->get_components<Input_setting>())
                if (row->Button_text) out.insert(row->Button_text.get());
            for (Transform* c : s->transform().children()) stack.push_back(&c->object());
        }
    }
    return out;
}

// True when `s` is one of the texts with "{0}" in it, the "{0}" filled with a number.
bool fills_a_number_in(const std::string& s, const std::set<std::string>& allowed) {
    for (const std::string& pattern : allowed) {
        const auto at = pattern.find("{0}");
        if (at == std::string::npos) continue;
        const std::string before = pattern.substr(0, at), after = pattern.substr(at + 3);
        // The middle part must be a plain number: "Level 12" fits "Level {0}", while a dotted
        // version such as "0.1.0" is left to is_filled_caption.
        if (s.size() > before.size() + after.size() && s.starts_with(before) &&
            s.ends_with(after) &&
            is_number(s.substr(before.size(), s.size() - before.size() - after.size())))
            return true;
    }
    return false;
}

// Every canvas of every scene of the build, with everything on it shown at once, in each
// language: a text that is neither a number nor one of that language's texts is named.
TEST(Visible_texts, EveryShownTextOfEveryShippedCanvasIsFromItsLanguage) {
    for (int index = 0; index < 4; ++index) {
        const std::string code = k_codes[index];
        SCOPED_TRACE(code);
        const std::set<std::string> allowed = texts_of(code);
        ASSERT_FALSE(allowed.empty());
        Test_world world;
        auto& scenes = world.engine().subsystem<Scene_manager>();
        ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
        for (int scene = 0; scene < scenes.scene_count_in_build(); ++scene) {
            const std::string name = *scenes.build_list().name(scene);
            SCOPED_TRACE(name);
            // Saved before the scene loads, so that its texts come up in this language.
            Save_Storehold::Save_parameter(Type_parameter_value_int::Language, index);
            world.store().set_int("Intro_seen", 1);  // the main menu stays the main menu
            ASSERT_TRUE(scenes.load_scene_now(scene));
            world.step_frames(1);
            Scene& live = *world.engine().active_scene();
            for (const auto& o : live.objects())
                if (o->get_component<Canvas>()) activate_all(*o);
            // Gives the objects just switched on a frame to write their texts before they are
            // read.
            world.step_frames(1);
            // Running everything at once must not have led to another scene, or the texts would be
            // reported under the wrong name.
            ASSERT_EQ(world.engine().active_scene()->name(), name);
            const std::set<const Ui_text*> exempt = exempt_texts(live);
            std::vector<std::pair<std::string, Ui_text*>> shown;
            for (Scene_object* o : live.root_objects()) collect_texts(*o, shown, "");
            std::string foreign;
            for (auto& [path, text] : shown) {
                const std::string& s = text->text;
                if (exempt.count(text) || s.find_first_not_of(" \n") == std::string::npos ||
                    is_number(s) || allowed.count(s) || fills_a_number_in(s, allowed) ||
                    is_filled_caption(s, allowed))
                    continue;
                foreign += path + " \"" + s + "\"; ";
            }
            EXPECT_EQ(foreign, "");
        }
    }
}

}  // namespace visible_texts_test
