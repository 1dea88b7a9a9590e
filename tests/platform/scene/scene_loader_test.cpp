/*
 * Checks the way from scene text to live objects. The loader first reads and validates the text,
 * giving either a scene or a list of errors, and then builds the scene in an engine. Small helpers
 * wrap a fragment of JSON in a scene that also holds fixed objects for references to point at.
 * Accepted values are checked on the built components or by dumping them back to JSON, refused
 * ones by the place and message of the error. Limits on ranges, nesting and message length are
 * tested at and just past their ends.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/scene/scene_copier.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "scene_probe.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using namespace scene_probe;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

// Objects every test scene has, for references to point at.
const std::string k_targets = R"(
  {"name": "B", "components": [{"type": "Probe_target"}]},
  {"name": "C", "components": [{"type": "Probe_target_special"}]},
  {"name": "D", "components": [{"type": "Probe_other"}]},
  {"name": "Holder", "children": [{"name": "Child"}]})";

// The fragment is followed by a comma and the targets, so it must hold at least one object and no
// comma at its end. It may hold several, separated by commas.
std::string scene_text(const std::string& objects) {
    return R"({"name": "T", "objects": [)" + objects + "," + k_targets + "]}";
}

// A scene with object A holding one Probe with `fields` ("\"Count\": 3").
std::string probe_scene(const std::string& fields) {
    // The fragment follows a comma after the type, so it cannot be empty. A test that wants no
    // field set passes a neutral key instead.
    return scene_text(R"({"name": "A", "components": [{"type": "Probe", )" + fields + "}]}");
}

// Shares one registry, template folder, loader and world among the steps of a test. The templates
// written here are the parts the tests combine: sound ones, one with a misspelt field, one that
// contains itself and one that merely refers to itself.
class Scene_files : public ::testing::Test {
  protected:
    Scene_files() {
        // The loader member is already constructed when this runs, so it has to see types and
        // templates added after its own construction.
        register_probe_types(registry);
        folder.write_template("Bullet", R"({"components": [{"type": "Probe_target"}]})");
        // References inside a template are written from its own root name. They must lead to the
        // copy's parts once the copy is called something else, as Left and Right do later.
        folder.write_template("Shell", R"({"name": "Shell",
            "components": [{"type": "Probe", "Count": 3, "Target": {"ref": "Shell/Core"},
                            "Target_probe": {"ref": "Shell/Core"}}],
            "children": [{"name": "Core", "components": [{"type": "Probe_target"}]}]})");
        // Naming itself in a field is allowed, because the copy is made at a later instantiate and
        // not while reading. Loop below uses itself as a child, which would never end and is an
        // error.
        folder.write_template(
            "Spawner", R"({"components": [{"type": "Probe", "Spawn": {"template": "Spawner"}}]})");
        folder.write_template("Broken", R"({"components": [{"type": "Probe", "Cout": 1}]})");
        folder.write_template("Loop", R"({"children": [{"template": "Loop"}]})");
    }

    Scene& load(const std::string& text) {
        Scene_read r = loader.read_scene_text(text, "scenes/T.json");
        EXPECT_TRUE(r.ok()) << to_string(r.errors);
        // A failed read carries no scene to build, so the test is ended here by an exception
        // rather than by a null dereference.
        if (!r.ok()) throw std::runtime_error("scene did not load");
        return loader.build(world.engine(), *r.scene);
    }
    // Throws when the object or its Probe is missing, so callers can use the reference without a
    // check of their own.
    Probe& probe(Scene& s, const std::string& path = "A") {
        Scene_object* o = find_by_path(s, path);
        if (!o || !o->get_component<Probe>()) throw std::runtime_error("no Probe at " + path);
        return *o->get_component<Probe>();
    }

    Type_registry registry;
    Asset_folder folder;
    // Initialised from the registry and the folder, so it must stay declared after both; members
    // are constructed in order of declaration.
    Scene_loader loader{registry, folder.paths()};
    Test_world world;
};

TEST_F(Scene_files, RegistrationOfTheTestTypesHasNoProblems) {
    // front() would be invalid on an empty list, but the macro evaluates the message only when the
    // check fails.
    EXPECT_TRUE(registry.problems().empty()) << registry.problems().front();
}

TEST_F(Scene_files, EveryFieldKindReadsBackAsWrittenAndSurvivesACopy) {
    struct Case {
        const char* field;
        const char* written;
        const char* read_back;  // null: as written
    };
    // Where the dump differs from what was written, it gives the full form: a number for an
    // enumeration becomes its name, a colour gains its alpha, and a component reference names the
    // component's actual type. The alpha 80 in hexadecimal is 128, and 128 / 255 gives 0.5019608.
    const Case cases[] = {
        {"Count", "42", nullptr},
        {"Count", "-2147483648", nullptr},
        {"Speed", "0.1", nullptr},
        {"Speed", "3", "3.0"},
        {"Speed", "-1e-7", nullptr},
        {"Flag", "false", nullptr},
        {"Label", R"("Сцены, 日本語 and \"quotes\"")", nullptr},
        {"Mode", R"("Fast")", nullptr},
        {"Mode", "0", R"("Off")"},
        {"Size", "[3, -4.5]", nullptr},
        {"Offset", "[1, 2, 3.25]", nullptr},
        {"Tint", "[1, 0, 0.5]", "[1, 0, 0.5, 1]"},
        {"Tint", R"("#FF000080")", "[1, 0, 0, 0.5019608]"},
        {"Target", R"({"ref": "B"})", nullptr},
        {"Target", R"({"ref": "Holder/Child"})", nullptr},
        {"Target", "null", nullptr},
        {"Target_probe", R"({"ref": "B", "component": "Probe_target"})", nullptr},
        {"Target_probe", R"({"ref": "B"})", R"({"ref": "B", "component": "Probe_target"})"},
        {"Target_probe", R"({"ref": "C"})", R"({"ref": "C", "component": "Probe_target_special"})"},
        {"Any", R"({"ref": "D", "component": "Probe_other"})", nullptr},
        {"Spawn", R"({"template": "Bullet"})", nullptr},
        {"Spawn", "null", nullptr},
        {"Numbers", "[1, 2, 3]", nullptr},
        {"Numbers", "[]", nullptr},
        {"Targets", R"([{"ref": "B"}, null, {"ref": "C"}])",
         R"([{"ref": "B", "component": "Probe_target"}, null, {"ref": "C", "component": "Probe_target_special"}])"},
        {"Points", "[[0, 0, 1], [2, 3, 4]]", nullptr},
        {"On_fire",
         R"([{"object": "B", "component": "Probe_target", "method": "Hit"},
             {"object": "B", "component": "Probe_target", "method": "Set_float", "argument": 2.5},
             {"object": "C", "component": "Probe_target_special", "method": "Say", "argument": "hi"}])",
         nullptr},
        {"mass", "2.5", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ": " + c.written);
        // Each case gets its own world, so an object A from an earlier case cannot be mistaken for
        // this one.
        Test_world w;
        Scene_read r = loader.read_scene_text(
            probe_scene("\"" + std::string(c.field) + "\": " + c.written), "T.json");
        ASSERT_TRUE(r.ok()) << to_string(r.errors);
        Scene& s = loader.build(w.engine(), *r.scene);
        install_copier(w.engine(), registry);
        // Both sides are compared as parsed JSON, so spacing and key order do not matter.
        const Json expected = Json::parse(c.read_back ? c.read_back : c.written);
        Scene_object& a = *find_by_path(s, "A");
        // The Probe is the only component of A, hence index 0.
        EXPECT_EQ(dump_object(a, registry)["components"][0][c.field], expected);
        // References outside the copied object are kept, so the copy reads the same.
        Scene_object* copy = w.engine().instantiate(a, {}, {});
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(dump_object(*copy, registry)["components"][0][c.field], expected);
    }
}

TEST_F(Scene_files, FieldsReachTheComponentBeforeItWakes) {
    Scene& s = load(probe_scene(R"("Count": 11, "Mode": "Fast", "Target": {"ref": "Holder/Child"},
        "Target_probe": {"ref": "C"}, "Spawn": {"template": "Bullet"}, "Targets": [{"ref": "B"}], "mass": 4)"));
    Probe& p = probe(s);
    EXPECT_EQ(p.count_at_create, 11) << "on_create runs after the fields are set";
    EXPECT_EQ(p.Mode, Probe_mode::Fast);
    EXPECT_EQ(p.Target.get(), find_by_path(s, "Holder/Child"));
    // The field takes a Probe_target and C holds a Probe_target_special, so the lookup has to
    // accept derived types.
    EXPECT_EQ(p.Target_probe.get(), find_by_path(s, "C")->get_component<Probe_target_special>());
    EXPECT_EQ(p.Spawn.name(), "Bullet");
    ASSERT_EQ(p.Targets.size(), 1u);
    EXPECT_EQ(p.Targets[0].get(), find_by_path(s, "B")->get_component<Probe_target>());
    EXPECT_EQ(p.mass(), 4.0f);
    EXPECT_EQ(p.mass_sets, 1) << "a property is written through its setter";
}

TEST_F(Scene_files, FieldsLeftOutKeepTheirConstructionDefaults) {
    // The enabled key is there because the helper needs at least one key; it leaves the Probe's
    // fields unset.
    Scene& s = load(probe_scene(R"("enabled": true)"));
    // Made without the loader, so its dump shows the values the constructor gives, and the
    // comparison needs no list of them.
    auto& fresh = world.object("Fresh").add_component<Probe>();
    EXPECT_EQ(dump_object(*find_by_path(s, "A"), registry)["components"][0],
              dump_object(fresh.object(), registry)["components"][0]);
}

TEST_F(Scene_files, ObjectKeysSetNameTagLayerPoseAndActivation) {
    Scene& s = load(scene_text(R"({"name": "A", "tag": "Player", "layer": 8, "active": false,
        "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
        "components": [{"type": "Probe", "enabled": false}], "children": [{"name": "Kid", "position": [0, 0, 1]}]})"));
    Scene_object& a = *find_by_path(s, "A");
    EXPECT_EQ(a.tag(), "Player");
    EXPECT_EQ(a.layer(), 8);
    EXPECT_FALSE(a.active_self());
    EXPECT_FALSE(a.get_component<Probe>()->enabled());
    // The value -1 remains as long as on_create has not run.
    EXPECT_EQ(a.get_component<Probe>()->count_at_create, -1)
        << "an inactive object's components do not wake";
    EXPECT_EQ(a.transform().local_position(), (Vec3{1, 2, 3}));
    EXPECT_EQ(a.transform().local_scale(), (Vec3{2, 2, 2}));
    // Scaling (0, 0, 1) by 2 gives (0, 0, 2), the turn makes it (2, 0, 0), and adding the parent's
    // position (1, 2, 3) gives (3, 2, 3).
    Vec3 kid = find_by_path(s, "A/Kid")->transform().position();
    EXPECT_NEAR(kid.x, 3, 1e-5);  // (0, 0, 1) turned 90 degrees about y and scaled by 2
    EXPECT_NEAR(kid.z, 3, 1e-5);
    // A and Kid, then B, C, D, Holder and Child from the fixed targets.
    EXPECT_EQ(s.objects().size(), 7u) << "objects and children, template copies included";
}

TEST_F(Scene_files, EventListenersCallTheirMethodsWithTheirArguments) {
    // Set_float gets the whole number 2, which a decimal parameter accepts. Twice appears with and
    // without an argument and has to reach a different form each time.
    Scene& s = load(probe_scene(R"("On_fire": [
        {"object": "B", "component": "Probe_target", "method": "Hit"},
        {"object": "B", "component": "Probe_target", "method": "Set_int", "argument": 3},
        {"object": "B", "component": "Probe_target", "method": "Set_float", "argument": 2},
        {"object": "B", "component": "Probe_target", "method": "Set_flag", "argument": false},
        {"object": "B", "component": "Probe_target", "method": "Say", "argument": "hi"},
        {"object": "B", "component": "Probe_target", "method": "Twice"},
        {"object": "B", "component": "Probe_target", "method": "Twice", "argument": 4}])"));
    // The recorded calls must come in the order of the list, as all seven go to the same object.
    probe(s).On_fire.invoke();
    EXPECT_EQ(find_by_path(s, "B")->get_component<Probe_target>()->calls,
              (std::vector<std::string>{"Hit", "Set_int 3", "Set_float 2.000000", "Set_flag false",
                                        "Say hi", "Twice", "Twice 4"}));
}

TEST_F(Scene_files, TemplateCopiesTakeOverridesAndKeepTheirOwnReferences) {
    // Left changes a field of a component the template already has, adds a component type it lacks
    // and adds a child. Right changes no field, so it shows that Left's overrides do not leak into
    // the shared template. Watcher points into a template copy from outside.
    Scene& s = load(scene_text(R"(
        {"template": "Shell", "name": "Left", "position": [1, 0, 0],
         "components": [{"type": "Probe", "Count": 5}, {"type": "Probe_other"}],
         "children": [{"name": "Extra"}]},
        {"template": "Shell", "name": "Right", "active": false},
        {"name": "Watcher", "components": [{"type": "Probe", "Target": {"ref": "Left/Core"}}]})"));
    Probe& left = probe(s, "Left");
    Probe& right = probe(s, "Right");
    EXPECT_EQ(left.Count, 5) << "the scene's value wins over the template's";
    EXPECT_EQ(right.Count, 3);
    EXPECT_NE(find_by_path(s, "Left")->get_component<Probe_other>(), nullptr)
        << "a new type is added";
    // The template wrote Shell/Core; each copy has to find the Core below its own root, under its
    // new name.
    EXPECT_EQ(left.Target.get(), find_by_path(s, "Left/Core"));
    EXPECT_EQ(right.Target.get(), find_by_path(s, "Right/Core"));
    EXPECT_EQ(right.Target_probe.get(),
              find_by_path(s, "Right/Core")->get_component<Probe_target>());
    // Children given at the use join those of the template; Core is still found above.
    EXPECT_NE(find_by_path(s, "Left/Extra"), nullptr);
    EXPECT_FALSE(find_by_path(s, "Right")->active_self());
    EXPECT_EQ(find_by_path(s, "Left")->transform().local_position(), (Vec3{1, 0, 0}));
    EXPECT_EQ(probe(s, "Watcher").Target.get(), find_by_path(s, "Left/Core"));
}

TEST_F(Scene_files, TemplateReferencesInstantiateFreshAwakeCopies) {
    Scene& s = load(probe_scene(R"("Spawn": {"template": "Shell"})"));
    Template_ref shell = probe(s).Spawn;
    // One copy is placed by position and rotation, the other under a parent. Both forms must set
    // up references and wake the components alike.
    Scene_object* one = world.engine().instantiate(shell, Vec3{0, 0, 5}, Quat::identity());
    Scene_object* two = world.engine().instantiate(shell, &find_by_path(s, "Holder")->transform());
    ASSERT_TRUE(one && two);
    for (Scene_object* copy : {one, two}) {
        Probe* p = copy->get_component<Probe>();
        // The template's Count of 3 was already in place when on_create ran.
        EXPECT_EQ(p->count_at_create, 3);
        EXPECT_EQ(p->Target.get(), &copy->transform().find("Core")->object())
            << "each copy points at its own part";
    }
    EXPECT_EQ(one->transform().position(), (Vec3{0, 0, 5}));
    EXPECT_EQ(two->transform().parent(), &find_by_path(s, "Holder")->transform());

    // A template may refer to itself (a spawner that spawns its kind).
    Scene& again = load(probe_scene(R"("Spawn": {"template": "Spawner"})"));
    Scene_object* spawner = world.engine().instantiate(probe(again).Spawn, {}, {});
    ASSERT_NE(spawner, nullptr);
    // The copy holds a reference to the template it was made from, equal to the one in the scene,
    // and no further copy was made by following it.
    EXPECT_EQ(spawner->get_component<Probe>()->Spawn, probe(again).Spawn);
}

TEST_F(Scene_files, EachErrorNamesFileObjectComponentAndField) {
    // The file is matched by its ending, since templates are read from a folder whose full path
    // varies. Object, component and field must match exactly, and the message has to contain the
    // given piece.
    struct Case {
        const char* what;
        std::string text;
        std::string file_end, object, component, field, message;
    };
    const std::string T = "scenes/T.json";
    // An object without a usable name is called by its place, such as objects[0] or A/children[0],
    // and a list element by its index, as in Numbers[1]. Fields that belong to the object itself
    // leave the component empty. For a mistake inside a template the file and object are the
    // template's, not those of the scene using it.
    const Case cases[] = {
        {"unknown type", scene_text(R"({"name": "A", "components": [{"type": "Prob"}]})"), T, "A",
         "Prob", "", "unknown component type (did you mean 'Probe'?)"},
        {"unknown field", probe_scene(R"("Speeed": 1)"), T, "A", "Probe", "Speeed",
         "did you mean 'Speed'"},
        {"text for a number", probe_scene(R"("Speed": "fast")"), T, "A", "Probe", "Speed",
         "expected a number"},
        {"fraction for a whole number", probe_scene(R"("Count": 1.5)"), T, "A", "Probe", "Count",
         "expected a whole number"},
        {"digits beyond 64 bits", probe_scene(R"("Count": 99999999999999999999)"), T, "A",
         "Probe", "Count",
         "number 1e+20 is out of range (a whole number from -2147483648 to 2147483647)"},
        {"whole-valued fraction syntax in range", probe_scene(R"("Count": 5.0)"), T, "A", "Probe",
         "Count", "expected a whole number, found number 5.0"},
        {"unknown enum name", probe_scene(R"("Mode": "Medium")"), T, "A", "Probe", "Mode",
         "is not a Probe_mode"},
        {"unknown enum value", probe_scene(R"("Mode": 3)"), T, "A", "Probe", "Mode",
         "3 is not a value of Probe_mode"},
        {"short vector", probe_scene(R"("Offset": [1, 2])"), T, "A", "Probe", "Offset",
         "expected [x, y, z]"},
        {"bad colour", probe_scene(R"("Tint": "#12345")"), T, "A", "Probe", "Tint",
         "expected a colour"},
        {"list element", probe_scene(R"("Numbers": [1, "two"])"), T, "A", "Probe", "Numbers[1]",
         "expected a whole number"},
        {"reference to no root", probe_scene(R"("Target": {"ref": "Nowhere"})"), T, "A", "Probe",
         "Target", "reference 'Nowhere' names nothing: no root object is named 'Nowhere'"},
        {"reference to no child", probe_scene(R"("Target": {"ref": "Holder/Kid"})"), T, "A",
         "Probe", "Target", "'Holder' has no child named 'Kid'"},
        {"ambiguous reference", scene_text(R"({"name": "Twin"}, {"name": "Twin"},
                       {"name": "A", "components": [{"type": "Probe", "Target": {"ref": "Twin"}}]})"),
         T, "A", "Probe", "Target", "ambiguous: 2 objects are named 'Twin' at the root"},
        {"reference to a component of the wrong type",
         probe_scene(R"("Target_probe": {"ref": "D", "component": "Probe_other"})"), T, "A",
         "Probe", "Target_probe",
         "wrong component type: the field takes a Probe_target, and a Probe_other is not one"},
        {"reference to an object without that component",
         probe_scene(R"("Target_probe": {"ref": "D"})"), T, "A", "Probe", "Target_probe",
         "that object has no Probe_target (it has Probe_other)"},
        {"reference in a list", probe_scene(R"("Targets": [{"ref": "B"}, {"ref": "Holder"}])"), T,
         "A", "Probe", "Targets[1]", "that object has no Probe_target (it has no components)"},
        {"template that does not exist", scene_text(R"({"template": "Nope", "name": "A"})"), T, "A",
         "", "template", "template 'Nope' does not exist"},
        {"template reference that does not exist", probe_scene(R"("Spawn": {"template": "Nope"})"),
         T, "A", "Probe", "Spawn", "template 'Nope' does not exist"},
        {"template name leaving the folder",
         scene_text(R"({"template": "../scenes/T", "name": "A"})"), T, "A", "", "template",
         "not a valid template name"},
        {"template that contains itself", scene_text(R"({"template": "Loop", "name": "A"})"),
         "templates/Loop.json", "Loop/children[0]", "", "template",
         "template 'Loop' contains itself (Loop -> Loop)"},
        {"error inside a template", scene_text(R"({"template": "Broken", "name": "A"})"),
         "templates/Broken.json", "Broken", "Probe", "Cout",
         "unknown field (did you mean 'Count'?)"},
        {"listener method unknown",
         probe_scene(
             R"("On_fire": [{"object": "B", "component": "Probe_target", "method": "Hitt"}])"),
         T, "A", "Probe", "On_fire[0]", "Probe_target has no method 'Hitt' (did you mean 'Hit'?)"},
        {"listener argument of the wrong kind",
         probe_scene(
             R"("On_fire": [{"object": "B", "component": "Probe_target", "method": "Set_int", "argument": "x"}])"),
         T, "A", "Probe", "On_fire[0]", "takes a whole number, not text"},
        {"listener without its argument",
         probe_scene(
             R"("On_fire": [{"object": "B", "component": "Probe_target", "method": "Set_int"}])"),
         T, "A", "Probe", "On_fire[0]", "takes a whole number; give an \"argument\""},
        {"listener on a missing component",
         probe_scene(
             R"("On_fire": [{"object": "D", "component": "Probe_target", "method": "Hit"}])"),
         T, "A", "Probe", "On_fire[0]", "listener object 'D' has no Probe_target"},
        {"misspelt object key", scene_text(R"({"name": "A", "postion": [0, 0, 0]})"), T, "A", "",
         "postion", "unknown object key (did you mean 'position'?)"},
        {"name with a slash", scene_text(R"({"name": "A/B"})"), T, "objects[0]", "", "name",
         "has a '/'"},
        {"object without a name", scene_text(R"({"tag": "X"})"), T, "objects[0]", "", "name",
         "every object needs a name"},
        {"child that is not an object", scene_text(R"({"name": "A", "children": [3]})"), T,
         "A/children[0]", "", "", "expected an object"},
        {"malformed JSON", R"({"name": "T", "objects": [ {"name": "A",, } ]})", T, "", "", "",
         "malformed JSON at line 1, column"},
        {"unknown scene key", R"({"name": "T", "object": []})", T, "", "", "object",
         "unknown scene key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Scene_read r = loader.read_scene_text(c.text, "scenes/T.json");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.scene, nullptr) << "nothing of a broken scene is handed out";
        // One matching error is enough, because a single mistake may bring further errors with it.
        bool found = false;
        for (const Load_error& e : r.errors) {
            found |= e.file.ends_with(c.file_end) && e.object == c.object &&
                     e.component == c.component && e.field == c.field &&
                     e.message.find(c.message) != std::string::npos;
        }
        EXPECT_TRUE(found) << "errors were:\n" << to_string(r.errors);
        // The case lies in a template file, so the error must also lead back to the scene object
        // that used it. The check for an empty list comes first because the first element is read
        // next.
        if (c.file_end != T) {
            ASSERT_FALSE(r.errors.empty());
            EXPECT_NE(r.errors[0].used_in.find("scenes/T.json, object 'A'"), std::string::npos)
                << "an error inside a template says where it was used";
        }
    }
}

// Both ends of every checked range load, and one step beyond either end is an error on that field.
TEST_F(Scene_files, EveryRangeTakesItsEndsAndRefusesOneBeyond) {
    // One table serves both outcomes: a null message means the value loads and is read back, any
    // other text is looked for in the single error expected.
    struct Case {
        const char* field;  // a Probe field, or "layer" of the object
        const char* written;
        const char* message;  // null: taken
    };
    // Each range is tried at both ends and one step outside. For Offset the bad number sits in the
    // middle, so the elements of a vector are checked as well as single numbers.
    const Case cases[] = {
        {"layer", "0", nullptr},
        {"layer", "31", nullptr},
        {"layer", "-1", "expected a whole number from 0 to 31, found -1"},
        {"layer", "32", "expected a whole number from 0 to 31, found 32"},
        {"Count", "-2147483648", nullptr},
        {"Count", "2147483647", nullptr},
        {"Count", "-2147483649", "whole number -2147483649 is out of range"},
        {"Count", "2147483648", "whole number 2147483648 is out of range"},
        // The largest float, and the next double beyond it.
        {"Speed", "-3.4028234663852886e38", nullptr},
        {"Speed", "3.4028234663852886e38", nullptr},
        {"Speed", "-3.402823466385289e38", "is out of range"},
        {"Speed", "3.402823466385289e38", "is out of range"},
        {"Offset", "[0, 3.402823466385289e38, 0]", "is out of range"},
        // Probe_mode's values are 0, 1 and 5.
        {"Mode", "0", nullptr},
        {"Mode", "5", nullptr},
        {"Mode", "-1", "-1 is not a value of Probe_mode"},
        {"Mode", "6", "6 is not a value of Probe_mode"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.field) + ": " + c.written);
        // The layer is a key of the object and not of its Probe, so both the scene text and the
        // way of reading it back differ.
        const bool layer = std::string(c.field) == "layer";
        const std::string text =
            layer ? scene_text(R"({"name": "A", "layer": )" + std::string(c.written) + "}")
                  : probe_scene("\"" + std::string(c.field) + "\": " + c.written);
        Scene_read r = loader.read_scene_text(text, "scenes/T.json");
        if (!c.message) {
            ASSERT_TRUE(r.ok()) << to_string(r.errors);
            Test_world w;
            Scene_object& a = *find_by_path(loader.build(w.engine(), *r.scene), "A");
            const Json read = layer ? Json(a.layer())
                                    : dump_object(a, registry)["components"][0][c.field];
            // The dump gives names for enumeration values, so 0 comes back as Off and 5 as Fast.
            if (std::string(c.field) == "Mode") {
                EXPECT_EQ(read, std::string(c.written) == "0" ? "Off" : "Fast");
            } else if (std::string(c.field) == "Speed") {
                // Compared as floats, because the text holds a double while the field keeps a
                // float, and the dump may use fewer digits.
                EXPECT_EQ(read.get<float>(), static_cast<float>(Json::parse(c.written).get<double>()));
            } else {
                EXPECT_EQ(read, Json::parse(c.written));
            }
            continue;
        }
        // Exactly one, so a value out of range causes no follow-up errors.
        ASSERT_EQ(r.errors.size(), 1u) << to_string(r.errors);
        const Load_error& e = r.errors[0];
        EXPECT_EQ(e.object, "A");
        EXPECT_EQ(e.field, c.field);
        EXPECT_NE(e.message.find(c.message), std::string::npos) << e.message;
    }
}

// A chain of `depth` objects named L1, L2, ... from the root down.
std::string chain(int depth) {
    // The first loop opens the levels and the second closes them. For a depth of 2 this gives L1
    // with a children list holding L2, closed by "}]" for L2 and its list and "}" for L1. The
    // innermost object gets no children list.
    std::string text;
    for (int i = 1; i <= depth; ++i)
        text += R"({"name": "L)" + std::to_string(i) + "\"" + (i < depth ? R"(, "children": [)" : "");
    for (int i = 1; i <= depth; ++i) text += i < depth ? "}]" : "}";
    return text;
}

// Gives the path of the deepest object in such a chain: a depth of 3 becomes L1/L2/L3.
std::string chain_path(int depth) {
    std::string path = "L1";
    for (int i = 2; i <= depth; ++i) path += "/L" + std::to_string(i);
    return path;
}

TEST_F(Scene_files, ObjectsNestUpToTheLimitAndDeeperFilesAreRefusedNamingTheObject) {
    // The fixed targets are two levels deep at most, so the chain alone decides whether the limit
    // is met.
    Scene& s = load(scene_text(chain(64)));
    EXPECT_NE(find_by_path(s, chain_path(64)), nullptr);

    // 65 is one level too many. 20000 must end at the same object with the same single error, so
    // the reader stops at the limit instead of going down to the last level.
    for (int depth : {65, 20000}) {
        SCOPED_TRACE(depth);
        Scene_read r = loader.read_scene_text(scene_text(chain(depth)), "scenes/T.json");
        ASSERT_EQ(r.errors.size(), 1u) << to_string(r.errors);
        EXPECT_EQ(r.errors[0].file, "scenes/T.json");
        // Level 64 is the last one accepted; its child is reported by index instead of by name.
        EXPECT_EQ(r.errors[0].object, chain_path(64) + "/children[0]");
        EXPECT_EQ(r.errors[0].message, "objects nest deeper than the limit of 64 levels here");
    }

    // A template copy counts with its own levels: Shell (2 deep) under 63 levels reaches 65.
    std::string deep_use = chain(63);
    // Puts a template copy under the deepest object by replacing its quoted name, 5 bytes long,
    // with the name and a children list.
    deep_use.replace(deep_use.find(R"("L63")"), 5, R"("L63", "children": [{"template": "Shell"}])");
    Scene_read r = loader.read_scene_text(scene_text(deep_use), "scenes/T.json");
    ASSERT_FALSE(r.errors.empty());
    // The copy itself is at level 64, within the limit, but its Core would be at 65. The error is
    // therefore put on the use of the template, where the scene can be changed.
    EXPECT_EQ(r.errors[0].object, chain_path(63) + "/Shell");
    EXPECT_EQ(r.errors[0].field, "template");
    EXPECT_NE(r.errors[0].message.find("nest 65 levels deep here, beyond the limit of 64"),
              std::string::npos)
        << r.errors[0].message;
}

TEST_F(Scene_files, AnErrorKeepsTheEndOfALongPathAndTheStartOfALongMessage) {
    // 65 levels of 10,000-byte names: the path of the object past the limit is 640 KB.
    const std::string name(10000, 'n');
    std::string text;
    // Each round opens one object and its children list, and the second loop closes the same
    // number. Last is at level 66, so the object reported is the one above it at level 65.
    for (int i = 0; i < 65; ++i) text += R"({"name": ")" + name + R"(", "children": [)";
    text += R"({"name": "Last"})";
    for (int i = 0; i < 65; ++i) text += "]}";
    Scene_read r = loader.read_scene_text(scene_text(text), "T.json");
    ASSERT_EQ(r.errors.size(), 1u);
    // The last 2,048 bytes: "/children[0]" and 2,036 bytes of the name above it.
    EXPECT_EQ(r.errors[0].object, "..." + std::string(2036, 'n') + "/children[0]");

    // A slash in a name is refused and the message quotes the name, so a long name makes a long
    // message.
    Scene_read slash = loader.read_scene_text(
        scene_text(R"({"name": "a/)" + std::string(100000, 'b') + R"("})"), "T.json");
    ASSERT_FALSE(slash.errors.empty());
    // The quote, the a and the slash take 3 of the 2,048 bytes kept, which leaves 2,045 for the
    // b's before the mark.
    EXPECT_EQ(slash.errors[0].message, "'a/" + std::string(2048 - 3, 'b') + "...");
}

TEST_F(Scene_files, ATemplateChainDeeperThanTheLimitIsRefused) {
    // X0 uses X1 at its root, X1 uses X2, ...: no object is deep, but the files are.
    auto write_chain = [&](const std::string& prefix, int files) {
        // Each file uses the next one as its root, and the last is a plain object that ends the
        // chain.
        for (int i = 0; i < files; ++i)
            folder.write_template(prefix + std::to_string(i),
                                  i + 1 < files
                                      ? R"({"template": ")" + prefix + std::to_string(i + 1) + "\"}"
                                      : R"({"name": "End"})");
    };
    // Writes A0 to A15, the longest chain allowed. B0 to B16 is one file longer.
    write_chain("A", 16);
    write_chain("B", 17);
    Scene_read r = loader.read_scene_text(scene_text(R"({"template": "A0", "name": "A"})"), "T.json");
    EXPECT_TRUE(r.ok()) << "16 files deep is the limit: " << to_string(r.errors);
    r = loader.read_scene_text(scene_text(R"({"template": "B0", "name": "A"})"), "T.json");
    ASSERT_FALSE(r.ok());
    // The message shortens the chain in its middle and keeps the first file and the last two, so
    // the point where the limit was passed stays visible.
    EXPECT_NE(to_string(r.errors).find("more than 16 deep here (B0 -> ... -> B15 -> B16)"),
              std::string::npos)
        << to_string(r.errors);
}

TEST_F(Scene_files, AQuotedValueIsCutShortHoweverDeepOrLongItIs) {
    std::string many = "[", many_cut = "[";
    for (int i = 0; i < 100000; ++i) many += "1, ";
    many += "1]";
    // The bracket and 26 times "1, " make 79 bytes, and the last 1 makes 80.
    for (int i = 0; i < 26; ++i) many_cut += "1, ";
    many_cut += "1...";  // 80 bytes, then the mark
    struct Case {
        const char* what;
        std::string value;
        std::string found;
    };
    // Two limits apply to a quoted value. Lists and objects are shown to the third level, whose
    // contents become dots, and the text is cut after 80 bytes. For the long text the opening
    // quote counts, which leaves 79 x's.
    const Case cases[] = {
        {"100,000 nested lists", std::string(100000, '[') + std::string(100000, ']'),
         "list [[[...]]]"},
        {"a shallow object", R"({"a": [1, {"b": 2}]})", R"(object {"a": [1, {...}]})"},
        {"a long list", many, "list " + many_cut},
        {"a long text", "\"" + std::string(100000, 'x') + "\"",
         "text \"" + std::string(79, 'x') + "..."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The field takes a list of three numbers, so each of these values is refused and quoted
        // in the message.
        Scene_read r = loader.read_scene_text(probe_scene(R"("Offset": )" + c.value), "T.json");
        ASSERT_EQ(r.errors.size(), 1u);
        EXPECT_EQ(r.errors[0].message, "expected [x, y, z], found " + c.found);
    }
}

TEST_F(Scene_files, AllErrorsOfAFileAreReportedAtOnce) {
    // Two wrong fields in one component and an unknown type in another object make three, so
    // reading goes on after an error within a component as well as between objects.
    Scene_read r = loader.read_scene_text(
        scene_text(R"({"name": "A", "components": [{"type": "Probe", "Count": "x", "Speed": "y"}]},
                      {"name": "E", "components": [{"type": "Nope"}]})"),
        "T.json");
    EXPECT_EQ(r.errors.size(), 3u) << to_string(r.errors);
}

TEST_F(Scene_files, AFailedReadDoesNotKeepTheTemplatesItRead) {
    // Shell is read and checked inside a scene that fails; a later scene using it reads it afresh
    // and must still get a complete template.
    Scene_read bad = loader.read_scene_text(
        scene_text(
            R"({"template": "Shell", "name": "A"}, {"name": "E", "components": [{"type": "Nope"}]})"),
        "T.json");
    // The read fails because of E, not because of Shell, which is sound and was read on the way.
    ASSERT_FALSE(bad.ok());
    Scene& s = load(scene_text(R"({"template": "Shell", "name": "A"})"));
    // The inner reference shows that the second read produced a whole template with its parts
    // linked, not a leftover of the failed one.
    EXPECT_EQ(probe(s).Target.get(), find_by_path(s, "A/Core"));
}

TEST(Type_registry, RegistrationMistakesAreReported) {
    Type_registry r;
    // Mistakes are gathered in a list rather than stopping the registration, so one run can show
    // several. The name type is refused because component entries already use that key for their
    // type.
    r.add<Probe>("Probe")
        .field("Count", &Probe::Count)
        .field("Count", &Probe::Speed)
        .field("type", &Probe::Flag)
        .field("Mode", &Probe::Mode);  // Probe_mode is never registered
    // A different class under a name that is already taken.
    r.add<Probe_target>("Probe");
    // Asked after the last registration, so that the list covers all the mistakes made above.
    std::vector<std::string> p = r.problems();
    // Looks for a piece of text in any line, so the checks depend on neither the order of the
    // problems nor their full wording.
    auto has = [&](const std::string& text) {
        return std::any_of(p.begin(), p.end(),
                           [&](auto& line) { return line.find(text) != std::string::npos; });
    };
    EXPECT_TRUE(has("field 'Count' registered twice"));
    EXPECT_TRUE(has("'type' cannot be a field name"));
    EXPECT_TRUE(has("component type name 'Probe' registered twice"));
    EXPECT_TRUE(has("enumeration Probe_mode is not registered"));
}

}  // namespace
