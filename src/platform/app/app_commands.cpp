/*
 * Turns the program's arguments into one run and its exit code. run_app parses them into an
 * App_options, answers --help, refuses combinations that make no sense, finds the assets folder
 * and then hands over to run_validate or run_headless. Validation reads the assets without an
 * engine and counts what is wrong; a headless run builds an engine, loads one scene and steps it
 * or gives it to the autoplay driver. Results go to `out` and faults to `err`, and a bad argument
 * ends with a different exit code from broken assets.
 */
#include "platform/app/app_commands.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <ostream>
#include <sstream>

#include "platform/app/application.h"
#include "platform/app/user_data.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/scene/build_list.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/type_registry.h"

namespace platform {

// The parser keeps pointers into `o` and writes through them while parsing, so `o` must outlive
// the parse call. The number ranges given here are the only range checks these values get; later
// code relies on them.
void declare_app_options(Command_line& cl, App_options& o) {
    cl.flag("--help", "show this help and exit", &o.help);
    cl.option("--assets", "DIR",
              "the assets folder (default: beside the executable, or the source tree's)",
              &o.assets);
    cl.flag("--validate", "check every scene and template of the build without running them",
            &o.validate);
    cl.flag("--headless", "run without a window", &o.headless);
    cl.option("--scene", "NAME",
              "with --headless: the scene to load, by name or build index (default 0)", &o.scene);
    cl.flag("--dump-scene", "with --headless: print the live scene as JSON after the frames",
            &o.dump_scene);
    cl.option("--frames", "N", "with --headless: frames of 1/60 s to step first", &o.frames, 0,
              100000000);
    cl.option("--data-dir", "DIR",
              "where progress, settings, the log and analytics are kept (default: "
              "$XDG_DATA_HOME/ragshot or ~/.local/share/ragshot)",
              &o.data_dir);
    cl.option("--seed", "N", "with --headless: seed of the run's random source (default 1)",
              &o.seed, 0, 2147483647);
    cl.option("--input", "SCRIPT",
              "with --headless: input events at frames, e.g. \"10 tap Fire_button; 20 key Space\"",
              &o.input);
    cl.option("--input-file", "FILE", "with --headless: the same, one event per line, from a file",
              &o.input_file);
    cl.flag("--autoplay",
            "with --headless: play the level to the end of its run and print its figures as JSON",
            &o.autoplay);
    cl.option("--aim", "X", "with --autoplay: fire when the aim indicator is within 0.02 of X (-1..1)",
              &o.aim, -1.0f, 1.0f);
    cl.flag("--steer", "with --autoplay: steer the flying figure toward the course centre",
            &o.steer);
}

// Returns the first conflict found, or nothing when the options fit together. An option counts as
// given when its value differs from its default, so --seed 1 without --headless passes, while
// --seed 2 is refused. A changed default in App_options has to be changed here too.
std::optional<std::string> check_app_options(const App_options& o) {
    if (o.validate && o.headless)
        return "--validate and --headless are separate commands; give one";
    if (!o.headless) {
        if (!o.scene.empty()) return "--scene needs --headless";
        if (o.dump_scene) return "--dump-scene needs --headless";
        if (o.frames != 0) return "--frames needs --headless";
        if (o.seed != 1) return "--seed needs --headless";
        if (!o.input.empty()) return "--input needs --headless";
        if (!o.input_file.empty()) return "--input-file needs --headless";
        if (o.autoplay) return "--autoplay needs --headless";
    }
    if (!o.input.empty() && !o.input_file.empty())
        return "--input and --input-file both give the input; give one";
    if (!o.autoplay && (o.aim != 0 || o.steer)) return "--aim and --steer need --autoplay";
    // The driver decides when an autoplay run ends, and run_headless returns its result before it
    // reaches the frame loop and the dump, so both options would have no effect.
    if (o.autoplay && (o.dump_scene || o.frames != 0))
        return "--autoplay runs until the run ends; it takes no --frames or --dump-scene";
    return std::nullopt;
}

// Goes on after a fault so that one run lists them all: the type registry's problems first, then
// the build list, its scenes and the templates. Any counted error makes the result k_exit_failure;
// warnings are printed but leave it alone.
int run_validate(const Type_registry& registry, const Asset_paths& assets, std::ostream& out,
                 std::ostream& err) {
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
    for (const std::string& name : build.names()) report(loader.read_scene(name).errors);

    std::vector<std::filesystem::path> templates;
    std::error_code ec;
    // With `ec` a folder that cannot be opened gives an empty range instead of an exception, so a
    // project without a templates folder validates with 0 templates.
    for (auto& entry : std::filesystem::directory_iterator(assets.templates_folder(), ec))
        if (entry.path().extension() == ".json") templates.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the messages in the same order from run to
    // run.
    std::sort(templates.begin(), templates.end());
    for (auto& file : templates) {
        std::string name = file.stem().string();
        // The loader takes a template by name, not by path, so a file whose stem is no valid name
        // is reported here and never reaches read_template.
        if (!is_valid_asset_name(name)) {
            report(
                {{file.string(),
                  {},
                  {},
                  {},
                  "the file name is not a valid template name (letters, digits, '_' and '-' only)",
                  {}}});
            continue;
        }
        std::vector<Load_error> template_errors;
        loader.read_template(name, template_errors);
        report(template_errors);
    }

    // Looks for scene files the build list does not name. This runs only when the list was read
    // without errors, since scenes lost from a broken list would otherwise be warned about as
    // well.
    for (auto& entry : std::filesystem::directory_iterator(assets.scenes_folder(), ec))
        if (entry.path().extension() == ".json" &&
            build.index_of(entry.path().stem().string()) < 0 && build_errors.empty())
            err << "warning: " << entry.path().string()
                << " is not in the build list and was not checked\n";

    if (errors) {
        err << "validation failed: " << errors << (errors == 1 ? " error" : " errors") << " in "
            << assets.root().string() << "\n";
        return k_exit_failure;
    }
    out << "validated " << build.size() << (build.size() == 1 ? " scene" : " scenes") << " and "
        << templates.size() << (templates.size() == 1 ? " template" : " templates") << " in "
        << assets.root().string() << ": no errors\n";
    return k_exit_ok;
}

namespace {

// The script of --input or --input-file; nothing (after a message naming the fault) when it
// cannot be read. An empty script when neither was given.
std::optional<Input_script> read_input_script(const App_options& o, std::ostream& err) {
    // The file's text replaces that of --input, which is empty then because check_app_options
    // refuses both together. `source` follows the choice, so a parse error names the option the
    // user typed.
    std::string text = o.input;
    std::string source = "--input";
    if (!o.input_file.empty()) {
        std::ifstream file(o.input_file);
        if (!file) {
            err << "ragshot: --input-file " << o.input_file << ": cannot be read\n";
            return std::nullopt;
        }
        std::ostringstream all;
        all << file.rdbuf();
        text = all.str();
        source = "--input-file " + o.input_file;
    }
    Input_script::Parsed parsed = Input_script::parse(text);
    if (!parsed.script) {
        err << "ragshot: " << source << ": " << parsed.error << "\n";
        return std::nullopt;
    }
    return std::move(*parsed.script);
}

}  // namespace

// Expects options that passed check_app_options. The input script is read before anything is
// built, so a typing mistake in it ends the run early. `user_data` is declared before `engine` and
// is therefore destroyed after it, which keeps the session in place while the engine shuts down.
int run_headless(const Type_registry& registry, const App_options& o, const Asset_paths& assets,
                 std::ostream& out, std::ostream& err, const Autoplay_driver& autoplay) {
    std::optional<Input_script> script = read_input_script(o, err);
    if (!script) return k_exit_usage;
    User_data_session user_data(o.data_dir);
    Engine engine;
    // Seeded before the scene loads, so that numbers drawn during loading also follow from --seed.
    // The option's range starts at 0, so the cast cannot wrap.
    engine.random().set_seed(static_cast<std::uint64_t>(o.seed));
    Scene_manager& scenes = engine.subsystem<Scene_manager>();
    if (!scenes.configure(registry, assets).empty()) {
        err << "ragshot: the build list " << assets.build_file().string()
            << " is broken (see the errors above)\n";
        return k_exit_failure;
    }
    int index = 0;
    if (!o.scene.empty()) {
        int parsed = 0;
        auto [end, ec] = std::from_chars(o.scene.data(), o.scene.data() + o.scene.size(), parsed);
        // The text is an index only when all of it is a number: "2" is build index 2, while "2nd"
        // stops after the digit and is looked up as a name. "-1" parses and then fails the range
        // check below. A scene whose name is all digits cannot be chosen by that name unless the
        // number is too large for an int.
        bool is_index = ec == std::errc() && end == o.scene.data() + o.scene.size();
        index = is_index ? parsed : scenes.build_list().index_of(o.scene);
        if (index < 0 || index >= scenes.scene_count_in_build()) {
            err << "ragshot: --scene " << o.scene << ": no such scene in the build ("
                << scenes.scene_count_in_build() << " scenes in " << assets.build_file().string()
                << ")\n";
            return k_exit_usage;
        }
    } else if (scenes.scene_count_in_build() == 0) {
        // Without --scene the index stays 0, which needs at least one scene in the build.
        err << "ragshot: the build list " << assets.build_file().string() << " has no scenes\n";
        return k_exit_failure;
    }
    if (!scenes.load_scene_now(index)) {
        err << "ragshot: scene '" << *scenes.build_list().name(index)
            << "' could not be loaded (see the errors above)\n";
        return k_exit_failure;
    }
    if (!script->empty()) engine.subsystem<Input>().set_script(std::move(*script));
    if (o.autoplay) {
        if (!autoplay) {
            err << "ragshot: --autoplay is not available in this program\n";
            return k_exit_usage;
        }
        // The driver steps the engine itself, prints its figures to `out`, and its return value
        // becomes the exit code.
        return autoplay(engine, o, out);
    }
    // The game may quit (a quit button): the run stops after that frame. A background scene load
    // finishes its read within the frame that started it, so that a run repeats frame for frame
    // however fast the worker thread is.
    int frames = 0;
    bool quit = false;
    // With --frames 0 no step is made and the scene is reported as loaded. If the game quits
    // during the 10th of 600 frames, `frames` ends at 10 and the summary says so.
    while (frames < o.frames && !quit) {
        engine.step_frame(1.0f / 60.0f);
        scenes.wait_for_background_work();
        ++frames;
        // find_subsystem can give null, which is read as no quit request.
        const Application* app = engine.find_subsystem<Application>();
        quit = app && app->quit_requested();
    }
    if (o.dump_scene) {
        out << dump_scenes_text(engine, registry);
    } else {
        out << "scene '" << *scenes.build_list().name(index) << "' (build index " << index
            << "): " << frames << " frames, " << engine.object_count() << " objects"
            << (quit ? ", then the game quit" : "") << "\n";
    }
    return k_exit_ok;
}

// Help is answered before the combinations are checked, so --help works beside options that would
// otherwise be refused; an argument the parser rejects still comes first.
int run_app(const std::vector<std::string>& args, const Type_registry& registry, std::ostream& out,
            std::ostream& err, const Autoplay_driver& autoplay) {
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
    if (!o.validate && !o.headless) {
        // The window is not part of this build yet.
        out << cl.help();
        return k_exit_ok;
    }
    std::error_code ec;
    Asset_paths assets = o.assets.empty() ? Asset_paths() : Asset_paths(o.assets);
    // The `ec` form reports a missing folder as false instead of throwing. A folder the user named
    // wrongly is a usage error; not finding the default one is a failure.
    if (!std::filesystem::is_directory(assets.root(), ec)) {
        if (!o.assets.empty()) {
            err << "ragshot: --assets " << o.assets << ": not a folder\n";
            return k_exit_usage;
        }
        err << "ragshot: no assets folder found (looked for " << assets.root().string()
            << "); give one with --assets DIR\n";
        return k_exit_failure;
    }
    if (o.validate) return run_validate(registry, assets, out, err);
    return run_headless(registry, o, assets, out, err, autoplay);
}

}  // namespace platform
