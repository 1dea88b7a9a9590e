/*
 * Turns the ragshot command line into one command and its exit code. run_app parses the arguments
 * into App_options, lets check_app_options refuse contradictory combinations, opens the assets and
 * passes both to one command: validation, navigation baking, a new level, a headless run or the
 * window. A headless run sets up user data, seed, build list, scene and input script in that
 * order, then steps frames in play. A recording keeps what decided such a run together with what
 * it printed; a replay sets the same things up again, goes through the same play and compares the
 * text. Results go to `out`, messages to `err`.
 */
#include "commands/app_commands.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>

#include "commands/level_validation.h"
#include "commands/navigation_files.h"
#include "commands/reference_pages.h"
#include "commands/window_app.h"
#include "platform/app/analytics.h"
#include "platform/app/app_version.h"
#include "platform/app/application.h"
#include "platform/os/scratch_folder.h"
#include "platform/app/user_data.h"
#include "platform/assets/asset_journal.h"
#include "platform/assets/bounded_file.h"
#include "platform/assets/asset_reader.h"
#include "platform/assets/json_file.h"
#include "platform/input/input.h"
#include "platform/input/input_recording.h"
#include "platform/input/input_script.h"
#include "platform/os/termination.h"
#include "platform/render/screen.h"
#include "platform/scene/build_list.h"
#include "platform/scene/object_tree.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"

namespace platform {

namespace {

// A screenshot's pixels are held several times over (the frame buffer, the read-back, the PNG
// rows): 8K UHD is the largest picture asked for, at some 130 MB a copy.
constexpr int k_min_side = 16;
constexpr int k_max_side = 7680;
// The area is limited apart from the sides, so a tall picture passes as well as a wide one:
// 4320x7680 is exactly at the limit, while 7680x7680 has allowed sides but 58982400 pixels and is
// refused.
constexpr long long k_max_pixels = 7680LL * 4320;
// Repeats the three limits above as text, and the help of --size words them once more, so a
// changed limit has to be changed in all three places.
const std::string k_size_allowed =
    "each side from 16 to 7680 pixels and at most 7680x4320 "
    "(33177600 pixels) in all";

// "WxH" within the limits of k_size_allowed.
bool parse_size(const std::string& text, int& width, int& height) {
    // The first 'x' splits the text. In "1280x720x2" the second number then stops at the second
    // 'x', short of the end, and the size is refused.
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    auto [we, wec] = std::from_chars(text.data(), text.data() + x, w);
    auto [he, hec] = std::from_chars(text.data() + x + 1, text.data() + text.size(), h);
    // Each number must fill its whole side: "12ax720" reads 12 but stops at the 'a', before the
    // 'x'. An empty side or a number too big for int comes back as an error code.
    if (wec != std::errc() || hec != std::errc() || we != text.data() + x ||
        he != text.data() + text.size())
        return false;
    // Negative numbers parse and are caught here by the minimum. The product is taken in long long
    // and only once both sides are known to be in range.
    if (w < k_min_side || h < k_min_side || w > k_max_side || h > k_max_side ||
        static_cast<long long>(w) * h > k_max_pixels)
        return false;
    // Written after the last test, so a refused text leaves the caller's size as it was.
    width = w;
    height = h;
    return true;
}

// "L,T,R,B": four whole numbers of pixels, none negative.
bool parse_insets(const std::string& text, std::array<int, 4>& out) {
    // Parsed into a local copy, so `out` changes only when all four numbers are good.
    std::array<int, 4> v{};
    const char* at = text.data();
    const char* end = text.data() + text.size();
    for (int i = 0; i < 4; ++i) {
        auto [next, ec] = std::from_chars(at, end, v[static_cast<size_t>(i)]);
        // Each inset must lie from 0 to 16384; an empty field, as in "0,,0,0", fails with an error
        // code.
        if (ec != std::errc() || v[static_cast<size_t>(i)] < 0 || v[static_cast<size_t>(i)] > 16384)
            return false;
        at = next;
        if (i < 3) {
            // A comma must follow each of the first three numbers. "1,2,3" fails here at i = 2,
            // where the text ends before the comma.
            if (at == end || *at != ',') return false;
            ++at;
        }
    }
    // Anything after the fourth number refuses the whole text, be it a trailing comma, a space or
    // a fifth number.
    if (at != end) return false;
    out = v;
    return true;
}

}  // namespace

// Ties each option to a field of `o` by pointer or by a lambda holding a reference, so `o` must
// outlive the parse of `cl`. The handlers judge one value at a time; which options go together is
// left to check_app_options, to be called after parsing.
void declare_app_options(Command_line& cl, App_options& o) {
    cl.flag("--help", "show this help and exit", &o.help);
    cl.option("--assets", "DIR|PACK",
              "the assets folder or a pack made by ragshot-pack (default: beside the "
              "executable, or the source tree's)",
              &o.assets);
    cl.flag("--validate", "check every scene and template of the build without running them",
            &o.validate);
    cl.flag("--play",
            "with --validate: also play every level with the autoplay at aims from -1 to 1 "
            "and report one whose run never ends or that no aim wins",
            &o.play);
    cl.flag("--list-components",
            "print every component type with its fields (type, default, meaning) and methods",
            &o.list_components);
    cl.flag("--list-keys", "print the key names that input scripts and bindings use", &o.list_keys);
    cl.option(
        "--format", "FORMAT", "with --list-components or --list-keys: text, json or markdown",
        [&o](const std::string& v) {
            // Parsed here just to accept or refuse the word. The text itself is stored, because
            // check_app_options compares it with "text"; run_app parses it again for the enum
            // value.
            Reference_format ignored;
            if (!parse_reference_format(v, ignored)) return false;
            o.format = v;
            return true;
        },
        "text, json or markdown");
    cl.flag("--bake-navigation",
            "write the navigation mesh of every scene of the build (or of --scene) beside it",
            &o.bake_navigation);
    cl.flag("--headless", "run without a window", &o.headless);
    cl.option("--scene", "NAME", "the scene to start with, by name or build index (default 0)",
              &o.scene);
    cl.flag("--dump-scene", "with --headless: print the live scene as JSON after the frames",
            &o.dump_scene);
    cl.option("--frames", "N", "with --headless or --screenshot: frames of 1/60 s to step first",
              &o.frames, 0, 100000000);
    cl.option("--data-dir", "DIR",
              "where progress, settings, the log and analytics are kept (default: "
              "$XDG_DATA_HOME/ragshot or ~/.local/share/ragshot; a headless run without it "
              "plays on a scratch folder, removed at its end)",
              &o.data_dir);
    cl.option(
        "--seed", "N",
        "seed of the run's random source (default 1; a window run without it takes the clock)",
        [&o](const std::string& v) {
            // Reading into an int sets the upper end of the range: 2147483648 fails with an error
            // code, and the sign test refuses what is below 0.
            int seed = 0;
            auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
            if (ec != std::errc() || end != v.data() + v.size() || seed < 0) return false;
            o.seed = seed;
            // The number alone cannot tell a given --seed 1 from the default 1, so the fact that
            // it was given is kept beside it.
            o.seed_given = true;
            return true;
        },
        "a whole number from 0 to 2147483647");
    cl.option("--input", "SCRIPT",
              "input events at frames, e.g. \"10 tap Fire_button; 20 key Space\"", &o.input);
    cl.option("--input-file", "FILE", "the same, one event per line, from a file", &o.input_file);
    cl.flag("--autoplay",
            "with --headless: play the level to the end of its run and print its figures as JSON",
            &o.autoplay);
    cl.option("--aim", "X",
              "with --autoplay: fire when the aim indicator is within 0.02 of X (-1..1)", &o.aim,
              -1.0f, 1.0f);
    cl.flag("--steer", "with --autoplay: steer the flying figure toward the course centre",
            &o.steer);
    cl.option("--trace", "FILE",
              "with --autoplay: write the figure's path and events (frame, position, speed, hits, "
              "the end) as CSV; with --edit: draw such a file over the course",
              &o.trace);
    cl.option("--screenshot", "FILE",
              "run --frames frames (at least one), draw the last off screen and write it as a PNG; "
              "needs OpenGL (use xvfb-run -a without a display)",
              &o.screenshot);
    cl.flag("--editor", "draw the debug overlays (collider meshes, paths)", &o.editor);
    cl.flag("--edit",
            "edit the scene in the window: shown without starting it, saved back to its file "
            "(implies --editor; keys in docs/level_design.md)",
            &o.edit);
    cl.flag("--watch",
            "in the window: reload the scene when its file or a template it uses changes on disk",
            &o.watch);
    cl.option("--new-level", "NAME",
              "write a playable level NAME from the shared templates, add it to the build after "
              "the last level and to the level list, and exit",
              &o.new_level);
    cl.option("--length", "L",
              "with --new-level: the distance to the finish (100 to 2000, default 300)", &o.length,
              100.0f, 2000.0f);
    cl.option("--gl", "API",
              "the window's OpenGL: desktop (3.3 core), es3 (OpenGL ES 3.0, as phones have) or "
              "auto (desktop, else ES; the default)",
              [&o](const std::string& v) {
                  if (v != "auto" && v != "desktop" && v != "es3") return false;
                  o.gl = v;
                  return true;
              });
    cl.option(
        "--size", "WxH",
        "the window's or the screenshot's size in pixels (default 1280x720; each side 16 to 7680, "
        "at most 7680x4320 in all)",
        [&o](const std::string& v) { return parse_size(v, o.width, o.height); }, k_size_allowed);
    cl.option("--safe-area", "L,T,R,B",
              "pixels at the left, top, right and bottom edges that a phone's notch or bars "
              "cover; the screen canvases keep inside the rest (default 0,0,0,0)",
              [&o](const std::string& v) { return parse_insets(v, o.safe_area); });
    cl.option("--record", "FILE",
              "with --headless: write the run (seed, settings, every input event) to FILE",
              &o.record);
    cl.option("--replay", "FILE",
              "with --headless: play a recorded run again and print what it printed", &o.replay);
}

// Returns the message of the first conflict found, or nothing when the options go together. An
// option counts as given when its field is non-empty or differs from its default, so --frames 0 or
// --length 300 passes as if it had been left out. The order of the tests decides which message a
// command line with several conflicts gets.
std::optional<std::string> check_app_options(const App_options& o) {
    const bool shot = !o.screenshot.empty();
    if (o.play && !o.validate) return "--play goes with --validate";
    const bool listing = o.list_components || o.list_keys;
    if (o.list_components && o.list_keys)
        return "--list-components and --list-keys are commands of their own; give one";
    if (listing &&
        (o.validate || o.headless || shot || o.edit || !o.new_level.empty() || o.bake_navigation))
        return "--list-components and --list-keys are commands of their own";
    if (o.format != "text" && !listing)
        return "--format goes with --list-components or --list-keys";
    if (o.validate && (o.headless || shot))
        return "--validate is a command of its own; it takes no --headless or --screenshot";
    if (o.bake_navigation && (o.validate || o.headless || shot))
        return "--bake-navigation is a command of its own; it takes no --validate, --headless or "
               "--screenshot";
    // Past this block a recording, a replay, an autoplay or a dump implies --headless, so the
    // later tests on these options need not ask for it again.
    if (!o.headless) {
        if (o.dump_scene) return "--dump-scene needs --headless";
        if (o.autoplay) return "--autoplay needs --headless";
        if (!o.record.empty()) return "--record needs --headless";
        if (!o.replay.empty()) return "--replay needs --headless";
    }
    // Insets move what taps hit, and a recording does not keep them.
    if ((!o.record.empty() || !o.replay.empty()) && o.safe_area != std::array<int, 4>{})
        return "--safe-area is not kept in recordings; record and replay without it";
    if (!o.replay.empty()) {
        // Everything that decides the run comes from the recording.
        if (!o.scene.empty() || o.seed != 1 || !o.input.empty() || !o.input_file.empty() ||
            o.autoplay || o.aim != 0 || o.steer || o.frames != 0 || o.dump_scene)
            return "--replay takes the scene, seed, input and frames from the recording; give "
                   "no --scene, --seed, --input, --input-file, --autoplay, --aim, --steer, "
                   "--frames or --dump-scene with it";
        if (!o.record.empty()) return "--replay and --record cannot be combined";
        if (!o.data_dir.empty())
            return "--replay keeps no progress (it runs on the recorded settings); it takes no "
                   "--data-dir";
    }
    if (!o.new_level.empty() && (o.validate || o.headless || o.edit || !o.screenshot.empty() ||
                                 !o.scene.empty() || o.autoplay))
        return "--new-level is a command of its own; give it only --assets and --length";
    if (o.length != 300 && o.new_level.empty()) return "--length needs --new-level";
    if (o.watch && (o.validate || (o.headless && !shot)))
        return "--watch reloads the scene shown in the window; it needs the window (no "
               "--headless or --validate)";
    // Frames are stepped by count without a window or for a screenshot; a plain window run has no
    // use for a count.
    if (o.frames != 0 && !o.headless && !shot) return "--frames needs --headless or --screenshot";
    if (shot && (o.dump_scene || o.autoplay))
        return "--screenshot renders --frames frames; it takes no --dump-scene or --autoplay";
    // The pair --edit and --headless is let through with --screenshot, because run_app sends every
    // run with a screenshot to run_window, headless or not.
    if (o.edit && o.headless && !shot)
        return "--edit shows a scene in the window; without one, add --screenshot FILE to render "
               "it";
    if (o.edit && o.autoplay)
        return "--edit shows a scene without starting it; it cannot --autoplay";
    if (!o.input.empty() && !o.input_file.empty())
        return "--input and --input-file both give the input; give one";
    if (!o.autoplay && (o.aim != 0 || o.steer)) return "--aim and --steer need --autoplay";
    if (!o.trace.empty() && !o.autoplay && !o.edit)
        return "--trace goes with --autoplay (to write one) or --edit (to draw one)";
    // play hands an autoplay run to the driver before it reaches its own frame loop and the scene
    // dump, so neither option would have an effect there.
    if (o.autoplay && (o.dump_scene || o.frames != 0))
        return "--autoplay runs until the run ends; it takes no --frames or --dump-scene";
    return std::nullopt;
}

namespace {

// True when some object of `j` (a scene file's JSON) names a Game_administrator.
bool names_game(const Json& j) {
    // Searches depth first and stops at the first match. An object whose own "type" is absent, not
    // a string or another name is still searched through its values, since components sit nested
    // inside other objects; plain values end the search with false.
    if (j.is_object()) {
        if (j.contains("type") && j["type"].is_string() &&
            j["type"].get<std::string>() == "Game_administrator")
            return true;
        for (auto& [key, value] : j.items())
            if (names_game(value)) return true;
    } else if (j.is_array()) {
        for (const auto& item : j)
            if (names_game(item)) return true;
    }
    return false;
}

// True when the scene file holds a Game_administrator: one of its objects' (a template's
// included) when it reads, else one named in its text (a level left half made may not read).
bool holds_game(const Scene_loader& loader, const std::filesystem::path& file) {
    // A scene that reads is judged by its built tree alone, and a no from there is final. The text
    // search below is for files the loader refuses.
    Scene_read read = loader.read_scene(file.stem().string());
    if (read.ok()) {
        for (const auto& node : read.scene->tree().nodes)
            for (const auto& component : node.components)
                if (component.type && component.type->name == "Game_administrator") return true;
        return false;
    }
    // This way sees just the types the file itself spells out, not those a template would bring
    // in. A file that cannot be read or is not JSON counts as holding no game, so run_validate
    // gives it the warning and not the error.
    std::string why;
    std::optional<std::string> text = read_asset(file, &why, k_max_text_file_bytes);
    if (!text) return false;
    std::optional<Json> j = parse_json(*text, why);
    return j && names_game(*j);
}

}  // namespace

// Goes on after an error so that one run lists as many problems as it can find. Each problem adds
// to `errors`, and that total alone decides the exit code; warnings are printed but not counted.
int run_validate(const Type_registry& registry, const Asset_paths& assets, std::ostream& out,
                 std::ostream& err, bool play, const Autoplay_driver& autoplay) {
    size_t errors = 0;
    auto report = [&](const std::vector<Load_error>& list) {
        for (auto& e : list) err << "error: " << e.to_string() << "\n";
        errors += list.size();
    };
    for (auto& p : registry.problems()) {
        err << "error: type registry: " << p << "\n";
        ++errors;
    }
    std::vector<Load_error> build_errors;
    Build_list build = Build_list::read(assets.build_file(), build_errors);
    report(build_errors);

    Scene_loader loader(registry, assets);
    std::vector<std::string> readable;
    // Scenes that fail to read are reported here and left out of `readable`, so the level
    // validation further down works on scenes that load.
    for (const std::string& name : build.names()) {
        Scene_read read = loader.read_scene(name);
        if (read.ok()) readable.push_back(name);
        report(read.errors);
    }

    // The .json files directly in a folder of the assets, sorted.
    auto json_files = [](const std::filesystem::path& folder) {
        // This `out` is the list being built and hides the stream parameter of the same name
        // inside the lambda.
        std::vector<std::filesystem::path> out;
        // The comparison with `folder` drops files that lie in subfolders.
        for (auto& file : list_assets(folder))
            if (file.extension() == ".json" && file.parent_path() == folder) out.push_back(file);
        return out;
    };
    std::vector<std::filesystem::path> templates = json_files(assets.templates_folder());
    for (auto& file : templates) {
        std::string name = file.stem().string();
        if (!is_valid_asset_name(name)) {
            report(
                {{file.string(),
                  {},
                  {},
                  {},
                  "the file name is not a valid template name (letters, digits, '_' and '-' only)",
                  {}}});
            // A template with an unusable name is reported for the name and not read as well, so
            // it gives one error.
            continue;
        }
        std::vector<Load_error> template_errors;
        loader.read_template(name, template_errors);
        report(template_errors);
    }

    // A level outside the build cannot be played: a --new-level cut short leaves one. A scene
    // file without a game (a scratch scene) only gets a warning.
    for (auto& file : json_files(assets.scenes_folder())) {
        const std::string name = file.stem().string();
        // Listed scenes were already read above. When the build list itself had errors, nothing
        // reliable can be said about what it leaves out, and files might be blamed for not being
        // listed, so the whole pass is skipped.
        if (build.index_of(name) >= 0 || !build_errors.empty()) continue;
        if (is_valid_asset_name(name) && holds_game(loader, file)) {
            err << "error: " << file.string()
                << " holds a level (a Game_administrator) but the build list does not list it: add \""
                << name << "\" to \"scenes\" in " << assets.build_file().string()
                << ", or remove the file\n";
            ++errors;
        } else {
            err << "warning: " << file.string()
                << " is not in the build list and was not checked\n";
        }
    }

    // Works from the build list too, so it waits for a list that was read without errors.
    if (build_errors.empty()) errors += check_navigation_files(registry, assets, build, err);
    // A change that stopped partway is an error even if every file reads, since the assets may
    // then hold part of it.
    if (std::optional<std::string> half = half_done_change(assets)) {
        err << "error: " << asset_journal_file(assets).string() << ": " << *half
            << " was left half made; the same command again finishes it\n";
        ++errors;
    }
    // Runs even when errors were found above. It writes its own messages to `err`, so only its
    // count is added here.
    const Level_validation levels =
        validate_levels(registry, assets, readable, play, autoplay, err);
    errors += levels.errors;

    if (errors) {
        err << "validation failed: " << errors << (errors == 1 ? " error" : " errors") << " in "
            << assets.root().string() << "\n";
        return k_exit_failure;
    }
    out << "validated " << build.size() << (build.size() == 1 ? " scene" : " scenes") << " and "
        << templates.size() << (templates.size() == 1 ? " template" : " templates");
    if (play)
        out << ", and won a run of " << levels.played
            << (levels.played == 1 ? " level" : " levels");
    out << " in " << assets.root().string() << ": no errors\n";
    return k_exit_ok;
}

// Reads the script from --input or --input-file; check_app_options has refused both together. With
// neither, the empty text goes through the same parse, and run_headless installs the result only
// if it has events. `source` follows the text so that a parse error names the option, and the
// file, it came from.
std::optional<Input_script> read_input_script(const App_options& o, std::ostream& err) {
    std::string text = o.input;
    std::string source = "--input";
    if (!o.input_file.empty()) {
        std::string why;
        std::optional<std::string> read = read_file_bounded(o.input_file, k_max_input_file_bytes, why);
        if (!read) {
            err << "ragshot: --input-file " << o.input_file << ": " << why << "\n";
            return std::nullopt;
        }
        text = std::move(*read);
        source = "--input-file " + o.input_file;
    }
    Input_script::Parsed parsed = Input_script::parse(text);
    if (!parsed.script) {
        err << "ragshot: " << source << ": " << parsed.error << "\n";
        return std::nullopt;
    }
    return std::move(*parsed.script);
}

namespace {

// The build index of --scene (a name or an index; empty: 0), or nothing after a message.
std::optional<int> resolve_scene(Scene_manager& scenes, const std::string& scene,
                                 const Asset_paths& assets, std::ostream& err) {
    if (scene.empty()) {
        if (scenes.scene_count_in_build() > 0) return 0;
        err << "ragshot: the build list " << assets.build_file().string() << " has no scenes\n";
        return std::nullopt;
    }
    // The text is an index only when all of it is a number: "2" means build index 2, while "2b" is
    // looked up as a name. A scene named with digits alone is therefore reached by its index, not
    // its name.
    int parsed = 0;
    auto [end, ec] = std::from_chars(scene.data(), scene.data() + scene.size(), parsed);
    bool is_index = ec == std::errc() && end == scene.data() + scene.size();
    int index = is_index ? parsed : scenes.build_list().index_of(scene);
    // One range test covers both ways in: a typed index that is negative or too large, and an
    // unknown name, for which the lookup gives a negative index.
    if (index < 0 || index >= scenes.scene_count_in_build()) {
        err << "ragshot: --scene " << scene << ": no such scene in the build ("
            << scenes.scene_count_in_build() << " scenes in " << assets.build_file().string()
            << ")\n";
        return std::nullopt;
    }
    return index;
}

// One headless run on an engine that is set up; what it prints goes to `out`.
int play(Engine& engine, const Type_registry& registry, const App_options& o, int index,
         std::ostream& out, std::ostream& err, const Autoplay_driver& autoplay) {
    // The driver takes over the whole run, its printing and its exit code; it may be empty, and
    // then the option is refused as a usage error.
    if (o.autoplay) {
        if (!autoplay) {
            err << "ragshot: --autoplay is not available in this program\n";
            return k_exit_usage;
        }
        return autoplay(engine, o, out, err);
    }
    Scene_manager& scenes = engine.subsystem<Scene_manager>();
    // The game may quit (a quit button): the run stops after that frame. A background scene load
    // finishes its read within the frame that started it, so that a run repeats frame for frame
    // however fast the worker thread is.
    int frames = 0;
    bool quit = false;
    // The loop looks for a termination request between frames, so a stopped run completes its
    // current frame and still prints its result below.
    const Termination_guard termination;
    while (frames < o.frames && !quit && !termination_requested()) {
        // A fixed step, whatever time the frame really took: 120 frames are two seconds of game
        // time on any machine, which a replay depends on.
        engine.step_frame(1.0f / 60.0f);
        scenes.wait_for_background_work();
        ++frames;
        // The subsystem is looked up and not created, so it may be absent; no quit can have been
        // requested then.
        const Application* app = engine.find_subsystem<Application>();
        quit = app && app->quit_requested();
    }
    if (o.dump_scene) {
        out << dump_scenes_text(engine, registry);
    } else {
        // `index` must be a valid build index, since the name is dereferenced without a test; the
        // callers settle that before the scene is loaded. With --frames 0 the line describes the
        // scene as it stands after loading.
        out << "scene '" << *scenes.build_list().name(index) << "' (build index " << index
            << "): " << frames << " frames, " << engine.object_count() << " objects"
            << (quit ? ", then the game quit" : "") << "\n";
    }
    return k_exit_ok;
}

// Makes `store` and no analytics current for a replay, which must leave the user's data alone.
class Replay_session {
  public:
    // The store is filled before it becomes the current one, so nothing can read it half restored.
    // The two previous pointers are kept for the destructor.
    explicit Replay_session(const std::vector<Saved_setting>& settings) {
        restore_settings(store_, settings);
        previous_store_ = set_current_settings(&store_);
        previous_analytics_ = set_current_analytics(nullptr);
    }
    ~Replay_session() {
        // Both pointers go back before store_ is destroyed, so the current settings do not point
        // at a dead store.
        set_current_analytics(previous_analytics_);
        set_current_settings(previous_store_);
    }
    // The current settings point at this object's own store_, and a copy would put the previous
    // pointers back a second time.
    Replay_session(const Replay_session&) = delete;
    Replay_session& operator=(const Replay_session&) = delete;

  private:
    Settings_store store_;
    Settings_store* previous_store_ = nullptr;
    Analytics* previous_analytics_ = nullptr;
};

// Sorts out the recording before building an engine. A file that cannot be read or parsed is a
// usage error; another engine version, changed scene files or a scene gone from the build make the
// recording stale. Only then is the run set up, played and its output compared.
int run_replay(const Type_registry& registry, const App_options& o, const Asset_paths& assets,
               std::ostream& out, std::ostream& err, const Autoplay_driver& autoplay) {
    const std::string where = "ragshot: --replay " + o.replay;
    std::string why;
    std::optional<std::string> text = read_file_bounded(o.replay, k_max_input_file_bytes, why);
    if (!text) {
        err << where << ": " << why << "\n";
        return k_exit_usage;
    }
    Input_recording::Parsed parsed = Input_recording::parse(*text);
    if (!parsed.recording) {
        err << where << ": not a usable recording: " << parsed.error << "\n";
        return k_exit_usage;
    }
    const Input_recording& r = *parsed.recording;
    // The versions must be equal, newer or older alike, because any change in the engine may
    // change how the run goes.
    if (r.engine_version != build_version()) {
        err << where << ": recorded with engine version " << r.engine_version
            << ", this is version " << build_version()
            << "; the run would not repeat, so it is not replayed\n";
        return k_exit_stale_replay;
    }
    std::vector<std::string> changes =
        compare_fingerprints(r.files, fingerprint_scene_files(assets, r.scene));
    if (!changes.empty()) {
        err << where << ": the files of scene '" << r.scene << "' in " << assets.root().string()
            << " differ from the recorded ones, so the run would not repeat:";
        for (const std::string& c : changes) err << "\n  " << c;
        err << "\n";
        return k_exit_stale_replay;
    }

    // The run keeps the given options except for those that decide its course, which are
    // overwritten from the recording. check_app_options has already refused a replay in which they
    // were set by hand.
    App_options run = o;
    run.replay.clear();
    run.scene = r.scene;
    run.autoplay = r.autoplay;
    run.aim = r.aim;
    run.steer = r.steer;
    run.dump_scene = r.dump_scene;
    // An autoplay run has no frame count to step, so the recorded number goes to the driver
    // through replay_frames. Otherwise it becomes the count for play's loop; its limit is that of
    // --frames, which also makes the cast to int fit.
    if (r.autoplay) {
        run.replay_frames = r.frames;
    } else if (r.frames > 100000000) {
        err << where << ": 'frames' " << r.frames << " is more than a run may step\n";
        return k_exit_usage;
    } else {
        run.frames = static_cast<int>(r.frames);
    }

    // Declared before the engine, and so destroyed after it: the recorded settings are current
    // from before the scene wakes until the engine is gone.
    Replay_session session(r.settings);
    Engine engine;
    // Set before the scene is loaded, since objects may draw random numbers as they wake;
    // run_headless keeps the same order.
    engine.random().set_seed(r.seed);
    Scene_manager& scenes = engine.subsystem<Scene_manager>();
    if (!scenes.configure(registry, assets).empty()) {
        err << "ragshot: the build list " << assets.build_file().string()
            << " is broken (see the errors above)\n";
        return k_exit_failure;
    }
    const int index = scenes.build_list().index_of(r.scene);
    if (index < 0) {
        err << where << ": scene '" << r.scene << "' is no longer in the build list "
            << assets.build_file().string() << "\n";
        return k_exit_stale_replay;
    }
    if (!scenes.load_scene_now(index)) {
        err << "ragshot: scene '" << r.scene << "' could not be loaded (see the errors above)\n";
        return k_exit_failure;
    }
    // Installed after the scene is loaded, as in run_headless, so that events meet the replay at
    // the same point as the recorded run.
    engine.subsystem<Input>().set_script(r.script());
    // Collected in a string so it can be compared with the recorded text; it is still passed on to
    // `out`, even when the two differ.
    std::ostringstream output;
    const int code = play(engine, registry, run, index, output, err, autoplay);
    out << output.str();
    // The texts must match to the character. A mismatch replaces the exit code of the run; a match
    // returns it, so replaying a failed run fails in the same way.
    if (output.str() != r.output) {
        err << where << ": the replay diverged from the recording\n  recorded: " << r.output
            << (r.output.ends_with('\n') ? "" : "\n") << "  replayed: " << output.str()
            << (output.str().ends_with('\n') ? "" : "\n");
        return k_exit_replay_diverged;
    }
    return code;
}

// True when `path` can be written; probes without truncating, and leaves no new file behind.
bool can_write(const std::filesystem::path& path) {
    std::error_code ec;
    const bool existed = std::filesystem::exists(path, ec);
    // Append mode creates a missing file but leaves the contents of an existing one alone. The
    // temporary stream is closed at the end of this statement, before the file it may have created
    // is removed.
    bool ok = static_cast<bool>(std::ofstream(path, std::ios::app));
    if (ok && !existed) std::filesystem::remove(path, ec);
    return ok;
}

// Configures the engine's scene manager from `assets` and finds the build index of --scene;
// nothing, with `code` set after a message on `err`, when either fails.
std::optional<int> configure_start_scene(Engine& engine, const Type_registry& registry,
                                         const App_options& o, const Asset_paths& assets,
                                         std::ostream& err, int& code) {
    Scene_manager& scenes = engine.subsystem<Scene_manager>();
    if (!scenes.configure(registry, assets).empty()) {
        err << "ragshot: the build list " << assets.build_file().string()
            << " is broken (see the errors above)\n";
        code = k_exit_failure;
        return std::nullopt;
    }
    std::optional<int> index = resolve_scene(scenes, o.scene, assets, err);
    // Without --scene the fault lies with a build list that has no scenes, which is a failure; a
    // scene that was asked for and not found is a usage error.
    if (!index) code = o.scene.empty() ? k_exit_failure : k_exit_usage;
    return index;
}

// Loads the start scene now; false after a message on `err`.
bool load_scene_now(Scene_manager& scenes, int index, std::ostream& err) {
    if (scenes.load_scene_now(index)) return true;
    err << "ragshot: scene '" << *scenes.build_list().name(index)
        << "' could not be loaded (see the errors above)\n";
    return false;
}

}  // namespace

// Sets up and loads in one go and returns k_exit_ok only with the scene loaded. run_headless takes
// the same two steps separately, because a recording has to be started between them. The insets
// are set first so that the scene already finds them when it wakes.
int load_start_scene(Engine& engine, const Type_registry& registry, const App_options& o,
                     const Asset_paths& assets, std::ostream& err) {
    engine.subsystem<Screen>().set_safe_area_insets(
        {o.safe_area[0], o.safe_area[1], o.safe_area[2], o.safe_area[3]});
    int code = k_exit_ok;
    std::optional<int> index = configure_start_scene(engine, registry, o, assets, err, code);
    if (!index) return code;
    return load_scene_now(engine.subsystem<Scene_manager>(), *index, err) ? k_exit_ok
                                                                          : k_exit_failure;
}

int run_headless(const Type_registry& registry, const App_options& o, const Asset_paths& assets,
                 std::ostream& out, std::ostream& err, const Autoplay_driver& autoplay) {
    // A replay branches off before any script, progress or scratch folder is touched; it brings
    // its own input and settings.
    if (!o.replay.empty()) return run_replay(registry, o, assets, out, err, autoplay);
    std::optional<Input_script> script = read_input_script(o, err);
    if (!script) return k_exit_usage;
    // Tried before the run, so that a long run is not played just to find at its end that the path
    // is wrong.
    if (!o.record.empty() && !can_write(o.record)) {
        err << "ragshot: --record " << o.record << ": cannot be written\n";
        return k_exit_usage;
    }
    // A headless run is a script's or a bot's: without --data-dir it never touches the player's
    // own progress. Declared before the session, so the folder outlives it.
    std::optional<Scratch_folder> scratch;
    std::string data_dir = o.data_dir;
    if (data_dir.empty()) {
        scratch.emplace("ragshot-headless-");
        // An empty path is how a scratch folder that could not be made shows itself.
        if (scratch->path().empty()) {
            err << "ragshot: no scratch data folder for this headless run (" << scratch->error()
                << "); give one with --data-dir DIR\n";
            return k_exit_failure;
        }
        data_dir = scratch->path().string();
        err << "ragshot: no --data-dir: this headless run plays on the scratch folder " << data_dir
            << ", removed when it ends, and leaves the player's own progress as it is\n";
    }
    // Declared before the engine, so the data folder stays open until the engine is gone. A folder
    // in use by another run ends this one before anything is played on it.
    User_data_session user_data(data_dir);
    if (user_data.in_use_elsewhere()) {
        err << "ragshot: " << user_data.in_use_message() << "\n";
        return k_exit_data_folder_in_use;
    }
    Engine engine;
    engine.random().set_seed(static_cast<std::uint64_t>(o.seed));
    engine.set_editor_mode(o.editor);
    int code = k_exit_ok;
    std::optional<int> index = configure_start_scene(engine, registry, o, assets, err, code);
    if (!index) return code;
    Scene_manager& scenes = engine.subsystem<Scene_manager>();
    const std::string scene_name = *scenes.build_list().name(*index);

    Input_recording recording;
    if (!o.record.empty()) {
        // Taken before the scene wakes, which may already read or change the store.
        recording.engine_version = std::string(build_version());
        recording.scene = scene_name;
        recording.seed = static_cast<std::uint64_t>(o.seed);
        recording.autoplay = o.autoplay;
        recording.aim = o.aim;
        recording.steer = o.steer;
        recording.dump_scene = o.dump_scene;
        // run_replay computes the same fingerprints again and refuses to play when they differ.
        recording.files = fingerprint_scene_files(assets, scene_name);
        recording.settings = snapshot_settings(user_data.store());
    }
    if (!load_scene_now(scenes, *index, err)) return k_exit_failure;
    Input& input = engine.subsystem<Input>();
    if (!script->empty()) input.set_script(std::move(*script));
    // Without a recording the output goes straight to `out`; below it is collected first, because
    // the file needs a copy of it.
    if (o.record.empty()) return play(engine, registry, o, *index, out, err, autoplay);

    std::ostringstream output;
    {
        // The block ends the recorder's life as soon as the run is over, before the recording is
        // completed and written.
        Input_recorder recorder(input, recording);
        code = play(engine, registry, o, *index, output, err, autoplay);
    }
    out << output.str();
    // The engine's own count and not --frames: an autoplay run has no such number, and a run the
    // game quits stops before reaching it.
    recording.frames = engine.time().frame;
    recording.output = output.str();
    std::ofstream file(o.record, std::ios::binary | std::ios::trunc);
    file << recording.to_text();
    // Closed before the test, because buffered text may fail to reach the disk only when it is
    // flushed.
    file.close();
    if (!file) {
        err << "ragshot: --record " << o.record << ": the recording could not be written\n";
        return k_exit_failure;
    }
    return code;
}

// Takes the autoplay driver and the level writer as functions, either of which may be empty; the
// commands that need them are then refused as not available. Conflicts are looked for after
// --help, so help is printed even beside options that do not go together, though not after a parse
// error.
int run_app(const std::vector<std::string>& args, const Type_registry& registry, std::ostream& out,
            std::ostream& err, const Autoplay_driver& autoplay, const New_level_writer& new_level) {
    App_options o;
    Command_line cl("ragshot", "A human-cannonball arcade game.");
    declare_app_options(cl, o);
    if (auto error = cl.parse(args)) {
        err << "ragshot: " << *error << "\n";
        return k_exit_usage;
    }
    if (o.help) {
        out << cl.help();
        return k_exit_ok;
    }
    if (auto error = check_app_options(o)) {
        err << "ragshot: " << *error << "\n";
        return k_exit_usage;
    }
    // Answered before the assets are opened, so both listings work where there is no assets
    // folder.
    if (o.list_components || o.list_keys) {
        Reference_format format = Reference_format::text;
        // The result needs no test: the text is either the default "text" or a word the option's
        // handler has already parsed.
        parse_reference_format(o.format, format);
        out << (o.list_keys ? key_name_reference(format) : component_reference(registry, format));
        return k_exit_ok;
    }
    std::string why;
    std::optional<Asset_paths> opened = Asset_paths::open(
        o.assets.empty() ? Asset_paths::default_root() : std::filesystem::path(o.assets), why);
    // A folder named with --assets that does not open is a usage error; a default one that is not
    // found is a failure.
    if (!opened) {
        if (!o.assets.empty()) {
            err << "ragshot: --assets " << why << "\n";
            return k_exit_usage;
        }
        err << "ragshot: no assets folder found (" << why
            << "); give one with --assets DIR or a pack file\n";
        return k_exit_failure;
    }
    // Refers into `opened`, which lives until run_app returns and so outlasts the command that
    // uses it.
    const Asset_paths& assets = *opened;
    if (o.validate) return run_validate(registry, assets, out, err, o.play, autoplay);
    if (o.bake_navigation) return run_bake_navigation(registry, assets, o.scene, out, err);
    if (!o.new_level.empty()) {
        if (!new_level) {
            err << "ragshot: --new-level is not available in this program\n";
            return k_exit_usage;
        }
        return new_level(o, assets, out, err);
    }
    // A screenshot needs drawing even without a window, so --headless with --screenshot goes on to
    // run_window.
    if (o.headless && o.screenshot.empty())
        return run_headless(registry, o, assets, out, err, autoplay);
    return run_window(registry, o, assets, out, err, autoplay);
}

}  // namespace platform
