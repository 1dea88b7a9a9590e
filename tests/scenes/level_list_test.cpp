/*
 * Checks the pager of the level list on a small one built by hand and on the shipped scenes, whose
 * entries are compared with the levels found by loading the whole build. Paging hides one page and
 * shows another; enabling a page makes its entry write its build index to the shared load button,
 * so the button follows the pager. The shipped tests fill the store before loading the menu scene,
 * then step a frame so that the texts show the stored values.
 */
#include <gtest/gtest.h>

#include "core/game_administrator.h"
#include "core/save_storehold.h"
#include "game/game_types.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_text.h"
#include "scenes/level_card.h"
#include "scenes/saved_money_text.h"
#include "support/asset_folder.h"
#include "scenes/level_card.h"
#include "scenes/list_lvl.h"
#include "scenes/load_scene.h"
#include "scenes/lvl_manager.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

// A pager of three pages, the first shown; each page is a level entry pointing the shared load
// button at build index 2, 4 or 6.
struct Level_list : ::testing::Test {
    Level_list() {
        button = &world.object("Play_level_button").add_component<Load_scene>();
        pager = &world.object("Pager").add_component<Lvl_manager>();
        for (int i = 0; i < 3; ++i) {
            // The pages are made inactive because an entry writes to the button when it is
            // enabled, and by then it must have its number and its button.
            auto& page = world.inactive_object("Page_" + std::to_string(i + 1));
            auto& entry = page.add_component<List_lvl>();
            // Pages 1, 2 and 3 get 2, 4 and 6, so a button that took the page number instead would
            // be noticed.
            entry.Scene_number = 2 * (i + 1);
            entry.Script_load_scene.reset(button);
            pager->Lvl.emplace_back(&page);
        }
        pager->Lvl[0]->set_active(true);
    }
    // The numbers (from 1) of the pages shown.
    std::vector<int> shown() const {
        std::vector<int> out;
        for (size_t i = 0; i < pager->Lvl.size(); ++i)
            if (pager->Lvl[i] && pager->Lvl[i]->active_self())
                out.push_back(static_cast<int>(i) + 1);
        return out;
    }

    Test_world world;
    Load_scene* button = nullptr;
    Lvl_manager* pager = nullptr;
};

TEST_F(Level_list, PagingWrapsAtBothEndsAndPointsTheButtonAtTheShownLevel) {
    EXPECT_EQ(button->Scene_number, 2) << "the first page's entry is enabled with the scene";
    struct Step {
        bool next;
        int page;
    };
    // N_lvl starts at 1: the first Previous_lvl shows the last page.
    const Step steps[] = {{false, 3}, {false, 2}, {false, 1}, {true, 2},
                          {true, 3},  {true, 1},  {false, 3}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << (s.next ? "next to " : "previous to ") << s.page);
        s.next ? pager->Next_lvl() : pager->Previous_lvl();
        EXPECT_EQ(pager->N_lvl, s.page);
        EXPECT_EQ(shown(), std::vector<int>{s.page});
        EXPECT_EQ(button->Scene_number, 2 * s.page);
    }
}

TEST_F(Level_list, AnEmptyPagerShowsNothingAndAnEntryWithoutAButtonDoesNothing) {
    auto& empty = world.object("Empty").add_component<Lvl_manager>();
    // Going forward past the end gives page 1, and going back before the start gives the page
    // count, which is 0 here.
    empty.Next_lvl();
    EXPECT_EQ(empty.N_lvl, 1);
    empty.Previous_lvl();
    EXPECT_EQ(empty.N_lvl, 0);
    empty.Previous_lvl();
    EXPECT_EQ(empty.N_lvl, 0);

    auto& loose = world.inactive_object("Loose");
    loose.add_component<List_lvl>().Scene_number = 9;
    loose.set_active(true);
    EXPECT_EQ(button->Scene_number, 2);
    pager->Lvl[1].reset();  // a page that is gone is skipped
    // The empty slot keeps its place in the count: this step hides page 1 and lands on number 2
    // with nothing to show, and the next one reaches page 3.
    pager->Next_lvl();
    EXPECT_EQ(shown(), std::vector<int>{});
    pager->Next_lvl();
    EXPECT_EQ(shown(), std::vector<int>{3});
}

// The shipped level list: an entry for every level of the build, in build order, each showing
// the level's saved money (1 on a level never played).
TEST(Shipped_level_list, HasAnEntryForEveryLevelOfTheBuildWithItsSavedMoney) {
    Test_world world;
    auto& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(test_support::shipped_assets()))
                    .empty());
    struct Level {
        int build_index, index_lvl;
    };
    std::vector<Level> levels;
    for (int i = 0; i < scenes.scene_count_in_build(); ++i) {
        ASSERT_TRUE(scenes.load_scene_now(i));
        // A scene counts as a level if it holds an active Game_administrator. Its build index and
        // its Index_lvl are kept apart, as the load button uses the first and the saved values go
        // by the second.
        if (Game_administrator* game = world.engine().find_active<Game_administrator>())
            levels.push_back({i, game->Index_lvl});
    }
    ASSERT_GE(levels.size(), 6u);
    // Level 3 alone gets saved money, so its page must read 250 and the others the default of 1.
    Save_Storehold::Save_parameter(Type_parameter_value_int::Money_value, 3, 250);
    // Every level open: a locked level's card shows its lock in place of its money.
    for (const Level& level : levels)
        world.store().set_int("Level_won" + std::to_string(level.index_lvl), 1);
    ASSERT_TRUE(scenes.load_scene_now("Menu"));
    world.step_frames(1);
    auto* pager = world.engine().find_active<Lvl_manager>();
    ASSERT_NE(pager, nullptr);
    ASSERT_EQ(pager->Lvl.size(), levels.size());
    for (size_t page = 0; page < levels.size(); ++page) {
        SCOPED_TRACE(page + 1);
        ASSERT_TRUE(pager->Lvl[page]);
        Scene_object& entry = *pager->Lvl[page];
        ASSERT_EQ(entry.active_self(), page == 0) << "one page shown at a time, the first first";
        EXPECT_EQ(entry.get_component<List_lvl>()->Scene_number, levels[page].build_index);
        // Pages after the first are still hidden at this point, so the search has to include
        // inactive children.
        auto money = entry.get_components_in_children<Saved_money_text>(true);
        ASSERT_EQ(money.size(), 1u);
        EXPECT_EQ(money[0]->Index_lvl, levels[page].index_lvl);
        ASSERT_TRUE(entry.get_component<Level_card>());
        EXPECT_EQ(entry.get_component<Level_card>()->Index_lvl, levels[page].index_lvl);
        // The checks above look at the page before it is shown; it is paged to here, and the frame
        // after that lets its money text fill in.
        if (page > 0) pager->Next_lvl();
        world.step_frames(1);
        const int saved = levels[page].index_lvl == 3 ? 250 : 1;
        EXPECT_EQ(money[0]->Money_text->text, std::to_string(saved));
    }
    pager->Next_lvl();
    EXPECT_TRUE(pager->Lvl[0]->active_self()) << "past the last page comes the first";
}

}  // namespace

namespace {

// The main menu sums the stars of every level of the build.
TEST(Shipped_main_menu, ShowsTheStarsOfAllLevelsTogether) {
    Test_world world;
    auto& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(test_support::shipped_assets()))
                    .empty());
    // Without this flag the main menu would lead on to the intro, as it does at a first start.
    world.store().set_int("Intro_seen", 1);
    world.store().set_int("Stars1", 7);  // all three
    world.store().set_int("Stars2", 1);  // the win
    world.store().set_int("Stars6", 6);  // the mark and a super-shot win: two
    ASSERT_TRUE(scenes.load_scene_now("Main_menu"));
    world.step_frames(1);
    Scene_object* count = find_by_path(*world.engine().active_scene(), "Canvas/Stars_total/Count");
    ASSERT_TRUE(count);
    // Stars are counted as set bits: 7 gives 3, 1 gives 1 and 6 gives 2, which makes 6; adding the
    // stored numbers would give 14.
    EXPECT_EQ(count->get_component<Ui_text>()->text, "6");
}

}  // namespace
