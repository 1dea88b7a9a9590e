/*
 * Checks that the widgets can be created from scene data by their type names. One JSON text sets a
 * few fields and leaves the others out; the test builds the scene and reads the components back,
 * so it covers the registered field names, the references between objects and the defaults. The
 * world is never stepped, so the values are those from loading.
 */
#include <gtest/gtest.h>

#include "game/game_types.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/ui_text.h"
#include "support/asset_folder.h"
#include "support/test_world.h"
#include "widgets/authors_menu.h"
#include "widgets/change_visual_image_ui.h"
#include "widgets/illumination.h"
#include "widgets/link.h"
#include "widgets/on_object_button.h"

using namespace platform;
using test_support::Test_world;

namespace {

TEST(Widgets_types, SceneDataSetsTheWidgetsAndLeftOutFieldsKeepTheirDefaults) {
    test_support::Asset_folder folder;
    Scene_loader loader(game_registry(), folder.paths());
    // The label refers to its own object, and the selector refers to an object declared before it.
    // The two menus on one object differ only in whether the category is given.
    Scene_read r = loader.read_scene_text(R"({"name": "T", "objects": [
        {"name": "Label", "components": [{"type": "Ui_text"},
            {"type": "Link", "Text_": {"ref": "Label"}},
            {"type": "Illumination", "Sprite_enter": "lit", "Sound_homing": ""}]},
        {"name": "Selector", "components": [{"type": "Change_visual_image_ui", "Sprite_lvl": ["a", "b"]},
            {"type": "On_object_button", "Off_objects": [{"ref": "Label"}]}]},
        {"name": "Credits", "components": [{"type": "Authors_menu", "Author_category": "Tester"},
            {"type": "Authors_menu"}]}]})",
                                          "T.json");
    // Asserted because the scene is dereferenced right after.
    ASSERT_TRUE(r.ok()) << to_string(r.errors);
    Test_world world;
    Scene& s = loader.build(world.engine(), *r.scene);
    Scene_object& label = *find_by_path(s, "Label");
    auto& link = *label.get_component<Link>();
    EXPECT_EQ(link.Text_.get(), label.get_component<Ui_text>());
    EXPECT_EQ(link.color_enter, (Color{0, 1, 0, 1}));
    EXPECT_EQ(link.color_exit, (Color{0, 0, 0, 1}));
    // A search from position 0 backwards finds only a match at the start, so this is a prefix
    // test.
    EXPECT_EQ(link.link.rfind("https://", 0), 0u);
    EXPECT_EQ(label.get_component<Illumination>()->Sprite_enter, "lit");

    Scene_object& selector = *find_by_path(s, "Selector");
    EXPECT_EQ(selector.get_component<Change_visual_image_ui>()->Nomer_sprite, 0);
    EXPECT_FALSE(selector.get_component<On_object_button>()->Active);

    auto menus = find_by_path(s, "Credits")->get_components<Authors_menu>();
    ASSERT_EQ(menus.size(), 2u);
    // The components come back in the order of the scene data: the first has the category by name,
    // the second the default.
    EXPECT_EQ(menus[0]->Author_category, Type_author::Tester);
    EXPECT_EQ(menus[1]->Author_category, Type_author::Programmer);
    EXPECT_EQ(menus[1]->Name_Author, "Имя Фамилия");
    EXPECT_TRUE(menus[1]->Link_VK.empty());
    EXPECT_TRUE(menus[1]->Parrents_transform.empty());
}

}  // namespace
