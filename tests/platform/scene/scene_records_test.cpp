/*
 * Carries a plain struct, held in a component both as a list and as a single field, through scene
 * text: read, built into a world, dumped back and copied. The codec and the registry give the
 * struct and its component their names in the text, and a helper wraps a component's fields in a
 * small scene. Faulty text is caught at the reading step, so those cases build no world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/scene/scene_copier.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_loader.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

enum class Shade { pale = 0, dark = 1 };

// A plain struct kept in a list field, with a reference inside.
struct Entry {
    // Defaults that differ from zero (a Gain of 1, the dark Tone) tell a field left alone from one
    // that was cleared.
    std::string Name = "unnamed";
    float Gain = 1;
    Shade Tone = Shade::dark;
    Ref<Scene_object> Target;
};

}  // namespace

template <>
struct platform::Field_codec<Entry> : platform::Record_codec<Entry> {
    // The names given here are the keys in the scene text, and load errors quote them: a stray
    // 'Gian' is answered with 'Gain'.
    static void fields(Record_builder<Entry>& r) {
        r.field("Name", &Entry::Name)
            .field("Gain", &Entry::Gain)
            .field("Tone", &Entry::Tone)
            .field("Target", &Entry::Target);
    }
};

namespace {

class Holder : public Behaviour {
  public:
    std::vector<Entry> Entries;
    Entry Single;
};

// The static reference runs the lambda once, so both tests share one registry and the types are
// added a single time.
const Type_registry& record_registry() {
    static const Type_registry& r = *[] {
        auto* reg = new Type_registry;  // never destroyed, as the game's
        register_platform_types(*reg);
        reg->add_enum<Shade>({{"pale", 0}, {"dark", 1}}, "Shade");
        reg->add<Holder>("Holder")
            .field("Entries", &Holder::Entries)
            .field("Single", &Holder::Single);
        return reg;
    }();
    return r;
}

// holder_fields lands between the type key and the closing brace, so it must be JSON members
// parted by commas, with no comma at the end. Aim is a child of Root, which makes its reference
// path "Root/Aim".
Scene_read read(const Scene_loader& loader, const std::string& holder_fields) {
    return loader.read_scene_text(R"({ "name": "S", "objects": [
        { "name": "Root", "components": [ { "type": "Holder", )" +
                                      holder_fields + R"( } ],
          "children": [ { "name": "Aim" } ] } ] })",
                                  "S.json");
}

TEST(Records, FieldsLeftOutKeepTheirDefaultsAndReferencesResolve) {
    Test_world world;
    Asset_folder assets;
    Scene_loader loader(record_registry(), assets.paths());
    ASSERT_TRUE(record_registry().problems().empty());
    auto r =
        read(loader,
             R"("Entries": [ { "Name": "first", "Tone": "pale", "Target": { "ref": "Root/Aim" } },
                                          { "Gain": 1.5 } ],
                             "Single": { "Name": "one" })");
    ASSERT_TRUE(r.ok()) << to_string(r.errors);
    loader.build(world.engine(), *r.scene);
    Scene_object* root = world.engine().find_object("Root");
    auto* h = root->get_component<Holder>();
    ASSERT_EQ(h->Entries.size(), 2u);
    EXPECT_EQ(h->Entries[0].Name, "first");
    EXPECT_EQ(h->Entries[0].Tone, Shade::pale);
    // The first entry has no Gain and the second nothing but Gain, so between them each field is
    // seen left out.
    EXPECT_FLOAT_EQ(h->Entries[0].Gain, 1);
    EXPECT_EQ(h->Entries[0].Target.get(), world.engine().find_object("Aim"));
    EXPECT_EQ(h->Entries[1].Name, "unnamed");
    EXPECT_FLOAT_EQ(h->Entries[1].Gain, 1.5f);
    EXPECT_EQ(h->Entries[1].Tone, Shade::dark);
    EXPECT_FALSE(h->Entries[1].Target);
    EXPECT_EQ(h->Single.Name, "one");

    Json dumped = dump_object(*root, record_registry());
    const Json& fields = dumped["components"][0];
    // The dump also writes what the text left out: the second entry shows its default Name.
    EXPECT_EQ(fields["Entries"][1]["Name"], "unnamed");
    EXPECT_EQ(fields["Entries"][0]["Tone"], "pale");
    EXPECT_EQ(fields["Entries"][0]["Target"]["ref"], "Root/Aim");

    // A copy points at its own part.
    Scene_object* copy =
        copy_object_tree(record_registry(), *root, *world.engine().active_scene(), nullptr);
    copy->awaken();
    auto* copied = copy->get_component<Holder>();
    // Copying the reference as it stands would leave it on the original's Aim; it has to move to
    // the first child of the copy.
    EXPECT_EQ(copied->Entries[0].Target.get(), &copy->transform().child(0)->object());
    EXPECT_FLOAT_EQ(copied->Entries[1].Gain, 1.5f);
}

TEST(Records, BadRecordsAreLoadErrorsNamingTheField) {
    Asset_folder assets;
    Scene_loader loader(record_registry(), assets.paths());
    struct Case {
        const char* fields;
        const char* message;
    };
    // Each message is searched for as a part of the whole error text, so the third can stop at the
    // opening brace of the expected form.
    const Case cases[] = {
        {R"("Entries": [ { "Gian": 2 } ])", "unknown field 'Gian' of Entry (did you mean 'Gain'?)"},
        {R"("Entries": [ { "Gain": "loud" } ])", "field 'Entries[0].Gain': expected a number"},
        {R"("Single": [1, 2])", "expected Entry as {"},
        {R"("Single": { "Target": { "ref": "Nowhere" } })", "reference 'Nowhere' names nothing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        auto r = read(loader, c.fields);
        ASSERT_FALSE(r.ok());
        EXPECT_NE(to_string(r.errors).find(c.message), std::string::npos) << to_string(r.errors);
    }
}

}  // namespace
