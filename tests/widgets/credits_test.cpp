/*
 * Checks the credits menu: hiding categories that have no lines when it starts, generating author
 * lines, and the content of the shipped menu. A category's numeric value is the index of its
 * parent in Parrents_transform, which is how the tests get from a category to its lines. The
 * fixture builds a bare menu around the shipped line template and leaves it inactive until
 * start(), so a test can change the parents first. The last test spawns the shipped menu instead,
 * then generates a line in it and clicks its buttons.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/base/log.h"
#include "platform/app/open_url.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "support/asset_folder.h"
#include "support/shipped_templates.h"
#include "support/test_world.h"
#include "widgets/author_element.h"
#include "widgets/authors_menu.h"
#include "widgets/link.h"

using namespace platform;
using test_support::Shipped_templates;
using test_support::Test_world;

namespace {

// A credits menu built in code: twelve category parents with a heading each, and the shipped
// line template.
class Credits_test : public ::testing::Test {
  protected:
    // The root is inactive so that the menu does not start during setup. Every parent gets exactly
    // one child, its heading, so a child count of 1 means a category without lines.
    void SetUp() override {
        auto& root = world.inactive_object("Credits");
        menu = &root.add_component<Authors_menu>();
        for (int i = 0; i < 12; ++i) {
            auto& parent = world.engine().create_child(root, "Category_" + std::to_string(i));
            world.engine().create_child(parent, "Heading");
            parents.push_back(&parent);
            menu->Parrents_transform.emplace_back(&parent);
        }
        std::vector<Load_error> errors;
        menu->Authors_prefab_menu = loader.read_template("author_line", errors);
        ASSERT_TRUE(menu->Authors_prefab_menu) << to_string(errors);
    }
    void start() {
        menu->object().set_active(true);
        world.step_frames(1);
    }
    // The line added last under category `index`.
    Author_element& last_line(int index) {
        // Valid only after a line was added: on a parent that holds just its heading, the
        // component looked up here would be null and the dereference undefined.
        Transform& parent = parents[static_cast<size_t>(index)]->transform();
        return *parent.child(parent.child_count() - 1)->object().get_component<Author_element>();
    }

    Test_world world;
    Scene_loader loader{game_registry(), Asset_paths(test_support::shipped_assets())};
    Authors_menu* menu = nullptr;
    std::vector<Scene_object*> parents;
};

TEST_F(Credits_test, CategoriesWithoutAuthorLinesAreHiddenWhenTheMenuStarts) {
    auto& programmer = *parents[1];
    world.engine().create_child(programmer, "Line");
    auto& special_thanks = *parents[11];
    // This becomes the thirteenth entry, after the twelve real parents, so the loop over the list
    // has to get past a null reference.
    menu->Parrents_transform.emplace_back();  // an absent entry is skipped
    world.engine().create_child(*parents[3], "Inactive_line").set_active(false);

    start();
    EXPECT_TRUE(programmer.active_self()) << "a heading and one line";
    EXPECT_FALSE(special_thanks.active_self()) << "only its heading";
    EXPECT_TRUE(parents[3]->active_self()) << "an inactive line counts too: children are counted";
    // The nine parents that nobody added a child to; 1, 3 and 11 are checked above.
    for (int i : {0, 2, 4, 5, 6, 7, 8, 9, 10})
        EXPECT_FALSE(parents[static_cast<size_t>(i)]->active_self()) << i;
}

TEST_F(Credits_test, GenerationAddsALineUnderTheChosenCategoryWithItsNameAndButtons) {
    start();
    struct Case {
        Type_author category;
        const char* name;
        const char* vk;
        const char* telegram;
    };
    // Tester appears twice to show that a second line is appended after the first instead of
    // replacing it. The cases share one menu, so children pile up from case to case.
    const Case cases[] = {
        {Type_author::Tester, "Anna Test", "https://vk.com/anna", "https://t.me/anna"},
        {Type_author::Tester, "Boris Test", "https://vk.com/boris", ""},
        {Type_author::Special_thanks, nullptr, "", ""},  // the construction name, no addresses
        {Type_author::Game_designer, "Vera", "", "https://t.me/vera"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.category));
        const int index = static_cast<int>(c.category);
        const size_t children_before =
            parents[static_cast<size_t>(index)]->transform().child_count();
        menu->Author_category = c.category;
        // The menu keeps the name of the case before, so a case without a name has to put the
        // default back. It is read from a temporary menu that belongs to no world.
        if (c.name)
            menu->Name_Author = c.name;
        else
            menu->Name_Author = Authors_menu().Name_Author;
        menu->Link_VK = c.vk;
        menu->Link_Telegram = c.telegram;
        menu->Generation_author();

        // Asserted rather than expected, because last_line() below may only be called once a line
        // exists.
        ASSERT_EQ(parents[static_cast<size_t>(index)]->transform().child_count(),
                  children_before + 1)
            << "appended after the existing children";
        Author_element& line = last_line(index);
        EXPECT_EQ(line.Name->text, c.name ? c.name : "Имя Фамилия");
        EXPECT_EQ(line.Link_VK->link, c.vk);
        EXPECT_EQ(line.Link_Telegram->link, c.telegram);
        // A button is shown exactly when its address is not empty, so a line never offers a button
        // that leads nowhere.
        EXPECT_EQ(line.Link_VK->object().active_self(), *c.vk != '\0');
        EXPECT_EQ(line.Link_Telegram->object().active_self(), *c.telegram != '\0');
    }
    // One heading and the two Tester cases make 3.
    EXPECT_EQ(parents[6]->transform().child_count(), 3u) << "Tester is the parent at position 6";
}

TEST_F(Credits_test, ACategoryWithoutAParentEntryAddsNothing) {
    // Indexes 0 to 2 remain, so Tester, at 6, lies past the end of the list.
    menu->Parrents_transform.resize(3);
    start();
    menu->Author_category = Type_author::Tester;
    // Counting the objects of the whole engine also catches a line that was created and then left
    // without a parent.
    const size_t objects = world.engine().object_count();
    Log_capture log;
    menu->Generation_author();
    EXPECT_EQ(world.engine().object_count(), objects);
    EXPECT_TRUE(log.contains("no parent for category 6"));
}

TEST(Credits_menu, TheShippedMenuListsTheTeamAndTheLibrariesAndHidesEmptyCategories) {
    Test_world world;
    Shipped_templates templates(game_registry());
    Scene_object& root = templates.spawn(world, "credits_menu", {});
    world.step_frames(1);
    auto& menu = *root.get_component<Authors_menu>();
    ASSERT_EQ(menu.Parrents_transform.size(), 12u);

    // Returns the names shown in a category, in child order. Children without an Author_element,
    // such as a heading, are left out, and a hidden category gives an empty list whatever it
    // contains.
    auto lines_of = [&](Type_author category) {
        std::vector<std::string> out;
        const auto& parent = menu.Parrents_transform[static_cast<size_t>(category)];
        if (!parent->active_self()) return out;
        for (Transform* child : parent->transform().children())
            if (auto* line = child->object().get_component<Author_element>())
                out.push_back(line->Name->text);
        return out;
    };
    EXPECT_EQ(lines_of(Type_author::Programmer), std::vector<std::string>{"Ragshot team"});
    const std::vector<std::string> thanks = lines_of(Type_author::Special_thanks);
    for (const char* library : {"Bullet", "Recast/Detour", "SDL2", "SQLite", "pugixml", "FFmpeg",
                                "stb", "nlohmann-json"}) {
        SCOPED_TRACE(library);
        // The space after the name makes it match as a whole first word: "SDL2 " does not match a
        // line that starts with "SDL2_image". The count must be 1, so a library listed twice fails
        // as well.
        EXPECT_EQ(std::count_if(thanks.begin(), thanks.end(),
                                [&](const std::string& t) {
                                    return t.starts_with(std::string(library) + " ");
                                }),
                  1);
    }
    EXPECT_TRUE(lines_of(Type_author::Artist_2D).empty()) << "a category without lines is hidden";
    EXPECT_FALSE(
        menu.Parrents_transform[static_cast<size_t>(Type_author::Voice_actor)]->active_self());

    // A generated line's VK button opens its address through its own button.
    menu.Author_category = Type_author::Programmer;
    menu.Link_VK = "https://vk.com/ragshot";
    menu.Generation_author();
    Transform& programmers = menu.Parrents_transform[1]->transform();
    auto& line =
        *programmers.child(programmers.child_count() - 1)->object().get_component<Author_element>();
    // The new line is the last child, so the one before it is at child_count() - 2. Subtracting 40
    // from y places the new line one line height lower.
    const Vec2 above = programmers.child(programmers.child_count() - 2)
                           ->object()
                           .get_component<Rect_transform>()
                           ->anchored_position();
    EXPECT_EQ(line.object().get_component<Rect_transform>()->anchored_position(),
              (above - Vec2{0, 40}))
        << "under the line before it (40 high), not on the heading";
    // The click goes through the real button, so this covers the wiring in the template as well as
    // the address stored in the link.
    line.Link_VK->object().get_component<Button>()->click();
    EXPECT_EQ(world.engine().subsystem<Url_opener>().recorded(),
              std::vector<std::string>{"https://vk.com/ragshot"});
    EXPECT_FALSE(line.Link_Telegram->object().active_self());

    // The libraries' lines are links to their home pages.
    Transform& thanks_parent = menu.Parrents_transform[11]->transform();
    // The name is checked before the click, so a reordered list fails here and not with a puzzling
    // address below.
    Scene_object& bullet = thanks_parent.child(1)->object();
    ASSERT_EQ(bullet.name(), "Bullet");
    bullet.transform().child(0)->object().get_component<Button>()->click();
    // The opener still holds the VK address from the click above, so only the newest entry is
    // compared.
    EXPECT_EQ(world.engine().subsystem<Url_opener>().recorded().back(), "https://pybullet.org");
}

}  // namespace
