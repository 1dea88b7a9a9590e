/*
 * Builds the scene text of a new level and adds it to the game. write_new_level() first finishes a
 * change left pending, then scans the build's scenes for the highest level number, a reference
 * level and the level list. shared_parts_of() cuts the reference's shared placements out as raw
 * text, and new_level_text() puts them ahead of a course computed from the length. The result is
 * adjusted, test-loaded and saved together with the extended build list and, if it could be made,
 * a new level list page. Nothing of the new level reaches the disk before that one save.
 */
#include "game/new_level.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ostream>
#include <sstream>

#include "game/game_types.h"
#include "platform/assets/asset_journal.h"
#include "platform/assets/json_file.h"
#include "platform/assets/json_spans.h"
#include "platform/assets/streaming_assets.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene_document.h"
#include "platform/scene/scene_loader.h"

using platform::format_scene_number;

namespace {

std::string n(float v) {
    return format_scene_number(v);
}
std::string v3(float x, float y, float z) {
    return "[" + n(x) + ", " + n(y) + ", " + n(z) + "]";
}
// Halves go away from zero, as std::round does: 59.5 becomes 60.
float whole(float v) {
    return std::round(v);
}

// One stretch of course along z, as two scene objects. The solid Ground slab is 1 high around y =
// -0.5, so its top lies at 0; the Floor trigger is 0.8 high around 0.4 and fills 0 to 0.8 right
// above it.
std::string ground(const std::string& index, float from, float to) {
    // Positions are centres: a stretch from 220 to 520 gives mid 370 and len 300.
    const float mid = (from + to) / 2, len = to - from;
    return "    { \"name\": \"Ground_" + index +
           "\", \"tag\": \"Ground\", \"position\": " + v3(0, -0.5f, mid) +
           ", \"scale\": " + v3(16, 1, len) +
           ",\n      \"components\": [ { \"type\": \"Renderer\", \"mesh\": \"Cube\", \"color\": "
           "[0.35, 0.6, 0.3, 1] },\n                      { \"type\": \"Box_collider\", \"size\": "
           "[1, 1, 1] } ] },\n"
           "    { \"name\": \"Floor_" +
           index + "\", \"position\": " + v3(0, 0.4f, mid) + ", \"scale\": " + v3(16, 0.8f, len) +
           ",\n      \"components\": [ { \"type\": \"Box_collider\", \"size\": [1, 1, 1], "
           "\"is_trigger\": true }, { \"type\": \"Floor\" } ] },\n";
}

// The check for empty is needed because std::all_of is true for an empty range.
bool all_digits(const std::string& s) {
    return !s.empty() &&
           std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The largest Index_lvl of a Game_administrator in `j` (0 when none).
int max_index_lvl(const platform::Json& j) {
    int best = 0;
    if (j.is_object()) {
        if (j.value("type", "") == "Game_administrator" && j.contains("Index_lvl") &&
            j["Index_lvl"].is_number_integer())
            best = j["Index_lvl"].get<int>();
        // Searches the value of each member, so a component is found however deep its object is
        // nested.
        for (auto& [key, value] : j.items()) best = std::max(best, max_index_lvl(value));
    } else if (j.is_array()) {
        for (const auto& item : j) best = std::max(best, max_index_lvl(item));
    }
    return best;
}

// The path of the object holding a Lvl_manager in `objects`, or empty.
std::string pager_path(const platform::Json& objects, const std::string& prefix = {}) {
    if (!objects.is_array()) return {};
    for (const auto& o : objects) {
        // An object without a name is skipped along with its children, as no path could lead
        // through it.
        if (!o.is_object() || !o.contains("name") || !o["name"].is_string()) continue;
        const std::string path = prefix + o["name"].get<std::string>();
        // Own components come before children, so the search is depth first and the first holder
        // in file order wins. A holder Levels inside a root object Menu comes back as
        // "Menu/Levels".
        for (const auto& c : o.value("components", platform::Json::array()))
            if (c.is_object() && c.value("type", "") == "Lvl_manager") return path;
        if (std::string found =
                pager_path(o.value("children", platform::Json::array()), path + "/");
            !found.empty())
            return found;
    }
    return {};
}

// The build list's text with `name` added after its last scene, keeping its layout.
std::optional<std::string> build_with(const std::string& text, const std::string& name) {
    std::string error;
    // Spans give the offsets of values in the text, so the name is spliced into the original
    // characters instead of the JSON being written anew. Text that does not parse, or a "scenes"
    // that is not an array, gives nullopt.
    std::optional<platform::Json_span> root = platform::read_json_spans(text, error);
    if (!root) return std::nullopt;
    const platform::Json_span::Member* scenes = root->member("scenes");
    if (!scenes || scenes->value.kind != platform::Json_span::Kind::array) return std::nullopt;
    std::string out = text;
    const platform::Json_span& list = scenes->value;
    // The span's end lies one past the closing bracket: for "[ ]" beginning at 10 it is 13, so the
    // one character at 11 is replaced. A filled list gets the comma and the name right behind its
    // last item, and what stands before the bracket stays.
    if (list.items.empty())
        out.replace(list.begin + 1, list.end - list.begin - 2, platform::json_string_literal(name));
    else
        out.insert(list.items.back().end, ", " + platform::json_string_literal(name));
    return out;
}

// The course pieces a level places for itself; every other template placement of a level (the
// interface, end canvases, menu, fade, audio, cannon, figure) is shared by all levels.
bool is_course_piece(const std::string& template_name) {
    // A new kind of course piece has to be listed here too; otherwise shared_parts_of() takes it
    // for a shared part and copies the reference level's placements of it into new levels.
    static const char* const pieces[] = {"coin",       "crate", "trampoline", "wall",
                                         "boost_wall", "pit",   "bystander",  "bystander_spot",
                                         "enemy",      "finish"};
    return std::find(std::begin(pieces), std::end(pieces), template_name) != std::end(pieces);
}

// The shared parts of a level as it writes them (its template placements with their wiring, and
// its main camera), in its order, and the name of its figure's copy.
std::vector<std::string> shared_parts_of(const std::string& level_text) {
    // Stays empty for text that does not parse or has no "objects"; the caller treats that like a
    // level without shared parts.
    std::vector<std::string> out;
    std::string error;
    std::optional<platform::Json_span> root = platform::read_json_spans(level_text, error);
    const platform::Json_span::Member* objects = root ? root->member("objects") : nullptr;
    if (!objects) return out;
    for (const platform::Json_span& o : objects->value.items) {
        const auto* t = o.member("template");
        const auto* tag = o.member("tag");
        // The camera is picked by its tag, so it needs no template. Objects with neither a
        // template nor that tag, as the Game and Ground objects written below, are left behind.
        const bool shared = (t && t->value.kind == platform::Json_span::Kind::string &&
                             !is_course_piece(t->value.string_value)) ||
                            (tag && tag->value.string_value == "MainCamera");
        if (shared) out.push_back(level_text.substr(o.begin, o.end - o.begin));
    }
    return out;
}

}  // namespace

std::string new_level_text(const std::string& name, int index_lvl, float length,
                           const std::vector<std::string>& shared_parts) {
    // The pit scales with the length: 500 puts it from 180 to 220, which leaves ground from -10 to
    // 180 and from 220 to 520.
    const float L = whole(length);
    const float pit_from = whole(L * 0.36f), pit_to = whole(L * 0.44f);
    std::ostringstream s;
    s << "{ \"name\": " << platform::json_string_literal(name) << ",\n  \"objects\": [\n";
    // This is the number max_index_lvl() finds when a later level is added.
    s << "    { \"name\": \"Game\", \"components\": [ { \"type\": \"Game_administrator\", "
         "\"Index_lvl\": "
      << index_lvl << " } ] },\n";
    // Each part ends in a comma, as do the course objects after it. The finish is written last,
    // without one, and closes the array, so further objects have to go before it.
    for (const std::string& part : shared_parts) s << "    " << part << ",\n";
    // The course: floor to the pit, the pit, floor past the finish.
    s << ground("1", -10, pit_from) << ground("2", pit_to, L + 20);
    // For a length of 500 the centre is 255 and the size 550: the walls run from -20 to 530, 10
    // beyond the ground at both ends.
    const float course_mid = (L + 10) / 2, course_len = L + 50;
    // Walls 1 wide at x = -8.5 and 8.5 have their inner faces at -8 and 8, flush with the edges of
    // the 16 wide ground.
    for (const char* side : {"left", "right"})
        s << "    { \"name\": \"Side_wall_" << side
          << "\", \"position\": " << v3(side[0] == 'l' ? -8.5f : 8.5f, 30, course_mid)
          << ", \"scale\": " << v3(1, 60, course_len)
          << ",\n      \"components\": [ { \"type\": \"Renderer\", \"mesh\": \"Cube\", "
             "\"color\": [0.55, 0.6, 0.7, 0.35] },\n                      { \"type\": "
             "\"Box_collider\", \"size\": [1, 1, 1] }, { \"type\": \"Wall_finish\" } ] },\n";
    // A single slab with its top at y = -5.5, below the ground and on under the pit, where no
    // ground covers it.
    s << "    { \"name\": \"Death_zone\", \"position\": " << v3(0, -6, course_mid)
      << ", \"scale\": [4000, 1, 4000],\n      \"components\": [ { \"type\": \"Renderer\", "
         "\"mesh\": \"Cube\", \"color\": [0.5, 0.05, 0.05, 1] },\n                      { "
         "\"type\": \"Box_collider\", \"size\": [1, 1, 1] }, { \"type\": \"Death_zone\" }, { "
         "\"type\": \"Wall_finish\" } ] },\n";
    // The heights form an arc, and the coins spread evenly from z = 22 to 8 before the pit. With
    // the pit at 180 they stand at 22, 60, 97, 135 and 172.
    const float coin_heights[] = {9, 12, 14, 12, 9};
    for (int i = 0; i < 5; ++i)
        s << "    { \"template\": \"coin\", \"name\": \"Coin_" << i + 1 << "\", \"position\": "
          << v3(0, coin_heights[i], whole(22 + (pit_from - 30) * static_cast<float>(i) / 4))
          << " },\n";
    // Stands 20 past the far edge of the pit, at 240 for a length of 500.
    s << "    { \"template\": \"trampoline\", \"name\": \"Trampoline_1\", \"position\": "
      << v3(0, -0.13f, whole(pit_to + 20)) << " },\n";
    // Crates start at 70 percent of the length and follow 6 apart: 350, 356 and 362 for a length
    // of 500.
    const float crate_x[] = {-2, 2, 0};
    for (int i = 0; i < 3; ++i)
        s << "    { \"template\": \"crate\", \"name\": \"Crate_" << i + 1 << "\", \"position\": "
          << v3(crate_x[i], 0.5f, whole(L * 0.7f + 6 * static_cast<float>(i))) << " },\n";
    s << "    { \"template\": \"finish\", \"name\": \"Finish\", \"position\": " << v3(0, 0, L)
      << " }\n  ] }\n";
    return s.str();
}

// Returns k_exit_usage for a name that is refused or taken, k_exit_failure when something needed
// cannot be read, loaded or saved, and k_exit_ok once the level is in place.
int write_new_level(const platform::App_options& o, const platform::Asset_paths& assets,
                    std::ostream& out, std::ostream& err) {
    const std::string where = "ragshot: --new-level " + o.new_level;
    const std::string& name = o.new_level;
    if (!platform::is_valid_asset_name(name) || all_digits(name)) {
        err << where
            << ": a scene name takes letters, digits, '_' and '-' only, and not digits "
               "alone\n";
        return platform::k_exit_usage;
    }
    // A level that an earlier run left half made (killed, or the disk full) is finished first.
    if (platform::Finished_change done = platform::finish_half_done_change(assets); !done.what.empty()) {
        // An error ends the run here, since going on would build on files that are still half
        // changed.
        if (!done.error.empty()) {
            err << where << ": " << done.what << " was left half made and cannot be finished: "
                << done.error << "\n";
            return platform::k_exit_failure;
        }
        out << "finished " << done.what << ", which an earlier run left half made\n";
        // The same words label the save at the end, so repeating a command that was cut short
        // recognises its own level and reports success instead of running into the exists-already
        // check. After finishing some other change, the run goes on to make its level.
        if (done.what == "the new level " + name) return platform::k_exit_ok;
    }
    std::vector<platform::Load_error> errors;
    // Read after the pending change is finished, as that change may have extended this very file.
    platform::Build_list build = platform::Build_list::read(assets.build_file(), errors);
    if (!errors.empty()) {
        err << where << ": the build list cannot be read: " << errors.front().to_string() << "\n";
        return platform::k_exit_failure;
    }
    const std::filesystem::path file = assets.scene_file(name);
    // Both are checked, as a scene file can lie on disk without being listed and a name can be
    // listed without its file.
    if (build.index_of(name) >= 0 || platform::file_exists(file)) {
        err << where << ": " << file.string() << " or the build's scene '" << name
            << "' exists already; nothing was written\n";
        return platform::k_exit_usage;
    }

    // The level numbers go on from the highest of the build; the shared parts are placed and
    // wired as the build's first level places them.
    int index_lvl = 0;
    std::string pager_scene, pager, reference;
    for (const std::string& scene : build.names()) {
        std::string ignored;
        std::optional<platform::Json> j =
            platform::read_json_file(assets.scene_file(scene), ignored);
        if (!j) continue;
        const int lvl = max_index_lvl(*j);
        // The first scene in build order with a positive level number becomes the reference, so a
        // menu without a Game_administrator is passed over.
        if (lvl > 0 && reference.empty()) reference = scene;
        index_lvl = std::max(index_lvl, lvl);
        if (pager.empty() && j->contains("objects")) {
            pager = pager_path((*j)["objects"]);
            if (!pager.empty()) pager_scene = scene;
        }
    }
    // Levels 1, 2 and 3 in the build make the new one 4. Their order in the build does not matter,
    // as the maximum was taken.
    ++index_lvl;
    std::string error;
    std::optional<std::string> reference_text =
        reference.empty() ? std::nullopt
                          : platform::read_text_file(assets.scene_file(reference), &error);
    const std::vector<std::string> shared =
        reference_text ? shared_parts_of(*reference_text) : std::vector<std::string>{};
    if (shared.empty()) {
        err << where
            << ": no level of the build (a scene with a Game_administrator) shows how "
               "the shared parts are placed; nothing was written\n";
        return platform::k_exit_failure;
    }
    std::string text = new_level_text(name, index_lvl, o.length, shared);
    // The figure flies to this level's finish, and the camera sees that far.
    if (std::string why; auto doc = platform::Scene_document::from_text(text, why)) {
        // Rounded in the same way as in new_level_text(), so the target lies exactly on the finish
        // piece.
        const float L = std::round(o.length);
        for (const std::string& path : doc->object_paths()) {
            if (doc->has_component(path, "Player_control"))
                doc->set_component_field(path, "Player_control", "Finish_position", v3(0, 0, L));
            // Holds for lengths above 300: 500 sets the clip distance to 700, while 300 keeps the
            // value copied from the reference.
            if (doc->has_component(path, "Camera") && L + 200 > 500)
                doc->set_component_field(path, "Camera", "far_clip", n(L + 200));
        }
        text = doc->text();
    }
    // Taken before the name is added: the new scene goes last, so the old size is its index. In a
    // build of 5 scenes, numbered 0 to 4, it gets 5.
    const int build_index = build.size();

    // Checked before anything is written: the level must load as it is.
    platform::Scene_loader loader(game_registry(), assets);
    // Runs on the text after the field changes above, so what is checked is exactly what gets
    // saved.
    if (platform::Scene_read r = loader.read_scene_text(text, file.string()); !r.ok()) {
        err << where << ": the level from the templates does not load:\n"
            << platform::to_string(r.errors) << "\n";
        return platform::k_exit_failure;
    }
    // Read as raw text this time, because build_with() works on the characters themselves.
    std::optional<std::string> build_text = platform::read_text_file(assets.build_file(), &error);
    std::optional<std::string> new_build =
        build_text ? build_with(*build_text, name) : std::nullopt;
    if (!new_build) {
        err << where << ": " << assets.build_file().string() << " cannot be extended"
            << (error.empty() ? "" : ": " + error) << "\n";
        return platform::k_exit_failure;
    }

    // The level list: a copy of its last page, hidden until paged to, pointing at the level.
    std::optional<std::string> menu_text;
    std::string page;
    // A build without a Lvl_manager gets no page and no warning. Inside this block a failed step
    // just leaves menu_text empty: the level is still made, and the warning below tells that its
    // page is missing.
    if (!pager.empty()) {
        std::optional<std::string> raw =
            platform::read_text_file(assets.scene_file(pager_scene), &error);
        std::string why;
        std::optional<platform::Scene_document> menu =
            raw ? platform::Scene_document::from_text(*raw, why) : std::nullopt;
        std::optional<std::string> pages =
            menu ? menu->component_field(pager, "Lvl_manager", "Lvl") : std::nullopt;
        std::optional<platform::Json_span> list =
            pages ? platform::read_json_spans(*pages, why) : std::nullopt;
        if (list && !list->items.empty()) {
            const platform::Json_span::Member* ref = list->items.back().member("ref");
            int page_level = 0;
            if (ref) {
                // Scene_number is a build index, which build.name() turns into the scene whose
                // level number the page shows. If a link of this chain is missing, page_level
                // stays 0 and the copied texts are left as they are.
                std::optional<std::string> number =
                    menu->component_field(ref->value.string_value, "List_lvl", "Scene_number");
                const std::string* shown =
                    number ? build.name(std::atoi(number->c_str())) : nullptr;
                std::string ignored;
                std::optional<platform::Json> j =
                    shown ? platform::read_json_file(assets.scene_file(*shown), ignored)
                          : std::nullopt;
                if (j) page_level = max_index_lvl(*j);
            }
            std::optional<std::string> copy =
                ref ? menu->duplicate(ref->value.string_value) : std::nullopt;
            if (copy) {
                page = *copy;
                menu->set_value(page, "active", "false");
                menu->set_component_field(page, "List_lvl", "Scene_number",
                                          std::to_string(build_index));
                // The copy showed the level of the page it came from: its number becomes this
                // level's in the texts that are not language texts.
                const std::string from = std::to_string(page_level);
                for (const std::string& path : menu->object_paths()) {
                    // The slash limits the match to objects inside the copy; without it a copy
                    // named Page_1 would also match Page_10.
                    if (path.rfind(page + "/", 0) != 0 || menu->has_component(path, "Lang_manager"))
                        continue;
                    // The field comes back as JSON text, so it is parsed before the search and
                    // written as a literal again afterwards.
                    std::optional<std::string> raw_text =
                        menu->component_field(path, "Ui_text", "text");
                    std::optional<platform::Json_span> value =
                        raw_text ? platform::read_json_spans(*raw_text, why) : std::nullopt;
                    if (!value || value->kind != platform::Json_span::Kind::string ||
                        page_level <= 0)
                        continue;
                    std::string shown = value->string_value;
                    // The number must end the text and either start it or follow a space. With
                    // page level 3 and new level 4, "Level 3" becomes "Level 4", while "Level 13"
                    // and "3 stars" stay.
                    const size_t at = shown.rfind(from);
                    const bool whole_number = at != std::string::npos &&
                                              at + from.size() == shown.size() &&
                                              (at == 0 || shown[at - 1] == ' ');
                    if (!whole_number) continue;
                    shown.replace(at, from.size(), std::to_string(index_lvl));
                    menu->set_component_field(path, "Ui_text", "text",
                                              platform::json_string_literal(shown));
                }
                // Adds the copy as the last entry of the pager's list. A later run takes its
                // source page from there, so the next level is copied from this one.
                menu->append_to_component_list(
                    pager, "Lvl_manager", "Lvl",
                    "{ \"ref\": " + platform::json_string_literal(page) + " }");
                // Set after the last edit, so a menu that could not be given its page is not
                // saved.
                menu_text = menu->text();
            }
        }
        if (!menu_text)
            err << "ragshot: warning: the level list in " << assets.scene_file(pager_scene).string()
                << " could not be given a page for " << name << "\n";
    }

    // The level, its page of the level list and the build list, all or none; the build list
    // last, as the level is in the game once it lists it.
    platform::File_texts files{{file, text}};
    if (menu_text) files.emplace_back(assets.scene_file(pager_scene), *menu_text);
    files.emplace_back(assets.build_file(), *new_build);
    // The label has to keep the wording compared near the top, or a rerun would not know its own
    // level.
    if (!platform::save_all_or_nothing(assets, "the new level " + name, files, error)) {
        err << where << ": " << error << "\n";
        return platform::k_exit_failure;
    }

    out << "new level " << name << " (build index " << build_index << ", level " << index_lvl
        << ", finish at " << format_scene_number(std::round(o.length)) << ") in " << file.string();
    if (menu_text) out << "; level list page " << pager_scene << ": " << page;
    out << "\n";
    return platform::k_exit_ok;
}
