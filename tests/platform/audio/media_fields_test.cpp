/*
 * Checks that a clip named in scene text reaches audio and video components as a loaded clip, and
 * is written back as a name by the scene dump. The fixture turns a JSON fragment into objects in a
 * test world, and the tests then look those up by name through the engine. Clips that cannot be
 * loaded must leave the field null and a message in the log, and the mixer must follow the
 * configured assets folder.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/base/log.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/mixer.h"
#include "platform/scene/scene_dump.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/video/video_player.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::Test_world;

namespace {

// Member order matters: loader is initialised from registry, so registry must be declared first.
// The constructor body runs after both, so the types are registered once loader already exists.
class Media_fields : public ::testing::Test {
  protected:
    Media_fields() { register_platform_types(registry); }

    // Takes the objects as comma-separated JSON without the enclosing brackets. It throws on a
    // failed read because a gtest ASSERT cannot be used in a function that returns a value, and
    // r.scene must not be dereferenced then.
    Scene& load(const std::string& objects) {
        Scene_read r = loader.read_scene_text(R"({"name": "T", "objects": [)" + objects + "]}",
                                              "scenes/T.json");
        EXPECT_TRUE(r.ok()) << to_string(r.errors);
        if (!r.ok()) throw std::runtime_error("scene did not load");
        return loader.build(world.engine(), *r.scene);
    }

    Type_registry registry;
    Scene_loader loader{registry, Asset_paths(test_support::shipped_assets())};
    Test_world world;
};

TEST_F(Media_fields, SceneFilesSetSourcesAndPlayersAndTheDumpWritesThemBack) {
    ASSERT_TRUE(registry.problems().empty());
    load(
        R"({"name": "Music", "components": [{"type": "Audio_source", "clip": "music_loop", "volume": 0.4,
                                              "loop": true}]},
            {"name": "Screen", "components": [{"type": "Video_player", "clip": "intro.mp4", "looping": true,
                                               "play_on_awake": false}]})");
    Scene_object* music = world.engine().find_object("Music");
    ASSERT_NE(music, nullptr);
    Audio_source& source = *music->get_component<Audio_source>();
    ASSERT_NE(source.clip(), nullptr);
    // Compares pointers, not contents: the component and the mixer must share one clip object.
    EXPECT_EQ(source.clip(), world.engine().subsystem<Mixer>().clip("music_loop"))
        << "through the mixer's cache";
    EXPECT_FLOAT_EQ(source.volume(), 0.4f);
    EXPECT_TRUE(source.loop());
    EXPECT_TRUE(source.is_playing()) << "play on awake, with the clip the scene gave";

    Video_player& player = *world.engine().find_object("Screen")->get_component<Video_player>();
    ASSERT_NE(player.clip(), nullptr);
    EXPECT_EQ(player.clip()->path().filename(), "intro.mp4");
    EXPECT_TRUE(player.looping);
    // A frame passes first, so a player that ignored play_on_awake would have had the chance to
    // start.
    world.step_frames(1);
    EXPECT_FALSE(player.is_playing());

    Json dumped = dump_object(*music, registry);
    EXPECT_EQ(dumped["components"][0]["clip"], "music_loop");
    EXPECT_EQ(dump_object(*world.engine().find_object("Screen"), registry)["components"][0]["clip"],
              "intro.mp4");
}

TEST_F(Media_fields, AClipThatCannotBeFoundLeavesTheFieldEmptyAndSaysWhichFile) {
    // Must exist before load, since the messages checked below are logged during it.
    Log_capture log;
    load(R"({"name": "A", "components": [{"type": "Audio_source", "clip": "no_such_clip"}]},
            {"name": "B", "components": [{"type": "Audio_source", "clip": "../../secret"}]})");
    EXPECT_EQ(world.engine().find_object("A")->get_component<Audio_source>()->clip(), nullptr);
    EXPECT_EQ(world.engine().find_object("B")->get_component<Audio_source>()->clip(), nullptr);
    EXPECT_TRUE(log.contains("audio/no_such_clip.wav': no such file"));
    EXPECT_TRUE(log.contains("audio clip '../../secret': not a valid asset name"));
}

TEST_F(Media_fields, ClipsComeFromTheScenesAssetsFolder) {
    Asset_folder folder;
    folder.write_build({"T"});
    folder.write_scene("T", R"({"name": "T", "objects": []})");
    // The explicit length keeps the embedded zero bytes; without it the string would end at the
    // first one, after five characters.
    const std::string wav(
        "RIFF\x26\0\0\0WAVEfmt "
        "\x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0data\x02\0\0\0\0\x40",
        46);
    folder.write("audio/beep.wav", wav);
    EXPECT_EQ(world.engine().subsystem<Mixer>().clip("beep"), nullptr)
        << "not in the shipped folder";
    Test_world other;
    // Configuring comes before the lookup, as it gives this second world the temporary folder to
    // find clips in.
    other.engine().subsystem<Scene_manager>().configure(registry, folder.paths());
    auto beep = other.engine().subsystem<Mixer>().clip("beep");
    ASSERT_NE(beep, nullptr);
    EXPECT_EQ(beep->samples(), std::vector<float>{0.5f});
}

}  // namespace
