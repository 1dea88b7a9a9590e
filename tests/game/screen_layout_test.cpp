#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/save_storehold.h"
#include "game/game_types.h"
#include "platform/input/input.h"
#include "platform/render/font_library.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/ui/ui_text.h"
#include "support/asset_folder.h"
#include "support/test_world.h"

using namespace platform;
using test_support::shipped_assets;
using test_support::Test_world;

namespace {

// Notes every shown graphic of the tree whose rectangle reaches past the screen.
void find_outside(Scene_object& o, Vec2 screen, std::string path, std::string& out) {
    if (!o.active_in_hierarchy()) return;
    path += "/" + o.name();
    if (auto* g = o.get_component<Graphic>(); g && g->is_active_and_enabled() && g->color.a > 0) {
        if (Rect_transform* r = g->rect_transform()) {
            constexpr float slack = 1;  // rounding at the screen's edges
            for (Vec3 c : r->world_corners())
                if (c.x < -slack || c.y < -slack || c.x > screen.x + slack ||
                    c.y > screen.y + slack) {
                    out += path + " ";
                    break;
                }
        }
    }
    for (Transform* child : o.transform().children())
        find_outside(child->object(), screen, path, out);
}

struct Shown_graphic {
    std::string path;
    size_t group;  // which child of the canvas holds it
    Vec2 lo, hi;   // screen bounds
};

// Every shown graphic of the tree that no backdrop (a graphic over the whole canvas) covers, with
// its screen bounds.
void collect_shown(Scene_object& o, const Rect& canvas, size_t group, std::string path,
                   std::vector<Shown_graphic>& out) {
    if (!o.active_in_hierarchy()) return;
    path += "/" + o.name();
    if (auto* g = o.get_component<Graphic>(); g && g->is_active_and_enabled() && g->color.a > 0) {
        if (Rect_transform* r = g->rect_transform()) {
            auto c = r->world_corners();
            const Vec2 lo{c[0].x, c[0].y}, hi{c[2].x, c[2].y};
            const bool backdrop = lo.x <= canvas.min.x + 1 && lo.y <= canvas.min.y + 1 &&
                                  hi.x >= canvas.max().x - 1 && hi.y >= canvas.max().y - 1;
            // A backdrop hides what was drawn before it (a panel over a menu).
            if (backdrop)
                out.clear();
            else
                out.push_back({path, group, lo, hi});
        }
    }
    for (Transform* child : o.transform().children())
        collect_shown(child->object(), canvas, group, path, out);
}

// Graphics of different groups of a canvas (its children) that cover each other, other than a
// panel and what lies on it.
std::string find_overlaps(Canvas& canvas) {
    auto c = canvas.rect_transform().world_corners();
    const Rect bounds{{c[0].x, c[0].y}, {c[2].x - c[0].x, c[2].y - c[0].y}};
    std::vector<Shown_graphic> shown;
    const auto& groups = canvas.transform().children();
    for (size_t i = 0; i < groups.size(); ++i)
        collect_shown(groups[i]->object(), bounds, i, "", shown);
    std::string out;
    for (size_t i = 0; i < shown.size(); ++i)
        for (size_t j = i + 1; j < shown.size(); ++j) {
            const Shown_graphic &a = shown[i], &b = shown[j];
            if (a.group == b.group) continue;
            // A graphic drawn over an earlier one that holds it wholly sits on that panel.
            if (a.lo.x <= b.lo.x + 1 && a.lo.y <= b.lo.y + 1 && a.hi.x >= b.hi.x - 1 &&
                a.hi.y >= b.hi.y - 1)
                continue;
            const float w = std::min(a.hi.x, b.hi.x) - std::max(a.lo.x, b.lo.x);
            const float h = std::min(a.hi.y, b.hi.y) - std::max(a.lo.y, b.lo.y);
            if (w > 1 && h > 1) out += a.path + " & " + b.path + "; ";
        }
    return out;
}

// Checks every shown root screen canvas; returns what leaves the screen or overlaps.
std::string check_canvases(Test_world& world, Vec2 screen) {
    std::string out;
    for (Canvas* c : world.engine().subsystem<Ui_system>().root_canvases()) {
        if (c->camera() || c->render_mode == Render_mode::world_space) continue;
        std::string outside;
        find_outside(c->object(), screen, "", outside);
        if (!outside.empty()) out += c->object().name() + " leaves the screen: " + outside + "\n";
        const std::string overlaps = find_overlaps(*c);
        if (!overlaps.empty()) out += c->object().name() + " overlaps: " + overlaps + "\n";
    }
    return out;
}

// Every canvas of the scene that starts hidden (menus, panels, end canvases).
std::vector<Scene_object*> hidden_canvases(Scene& scene) {
    std::vector<Scene_object*> out;
    for (const auto& o : scene.objects())
        if (!o->active_self() && o->get_component<Canvas>()) out.push_back(o.get());
    return out;
}

TEST(Screen_layout, TheShippedCanvasesStayOnScreenWithoutOverlapsAtPhoneAndDesktopSizes) {
    const struct {
        int width, height;
    } sizes[] = {{1280, 720}, {800, 450}, {2400, 1080}, {720, 1280}, {1080, 2400}, {1024, 768}};
    // Each scene as it starts, with each of its hidden canvases shown in turn, and after taps
    // on buttons that open a panel or turn a page.
    const struct {
        const char* scene;
        std::vector<const char*> taps;
    } views[] = {{"Main_menu", {}},
                 {"Main_menu", {"Settings_button"}},
                 {"Main_menu", {"Settings_button", "Clear_button"}},
                 {"Main_menu", {"Credits_button"}},
                 {"Menu", {}},
                 {"Menu", {"Next_button"}},
                 {"Menu", {"Next_button", "Next_button"}},
                 {"Menu", {"Next_button", "Next_button", "Next_button"}},
                 {"Menu", {"Previous_button", "Previous_button"}},
                 {"Menu", {"Previous_button"}},
                 {"Intro", {}},
                 {"Loading", {}},
                 {"Level_1", {}},
                 {"Level_1", {"Menu_button"}},
                 {"Level_combat", {}}};
    for (const auto& view : views) {
        for (auto size : sizes) {
            std::string taps;
            for (const char* tap : view.taps) taps += std::string(" ") + tap;
            SCOPED_TRACE(std::string(view.scene) + (taps.empty() ? "" : " after") + taps + " at " +
                         std::to_string(size.width) + "x" + std::to_string(size.height));
            Test_world world;
            world.store().set_int("Intro_seen", 1);
            world.engine().subsystem<Screen>().set_size(size.width, size.height);
            auto& scenes = world.engine().subsystem<Scene_manager>();
            ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
            ASSERT_TRUE(scenes.load_scene_now(view.scene));
            world.step_frames(1);
            const Vec2 screen{static_cast<float>(size.width), static_cast<float>(size.height)};
            if (!view.taps.empty()) {
                Input_script script;
                long long frame = world.engine().time().frame + 1;
                for (const char* tap : view.taps) {
                    script.tap(frame, tap);
                    frame += 3;
                }
                world.engine().subsystem<Input>().set_script(std::move(script));
                world.step_frames(static_cast<int>(3 * view.taps.size()) + 1);
                EXPECT_EQ(check_canvases(world, screen), "");
                continue;
            }
            EXPECT_EQ(check_canvases(world, screen), "");
            for (Scene_object* hidden : hidden_canvases(*world.engine().active_scene())) {
                SCOPED_TRACE(hidden->name());
                hidden->set_active(true);
                world.step_frames(1);
                EXPECT_EQ(check_canvases(world, screen), "");
                hidden->set_active(false);
            }
        }
    }
}

}  // namespace

namespace {

// Every shown button of the tree whose rectangle reaches outside `safe` (screen pixels).
void find_buttons_outside(Scene_object& o, Vec2 lo, Vec2 hi, std::string path, std::string& out) {
    if (!o.active_in_hierarchy()) return;
    path += "/" + o.name();
    if (o.get_component<Button>())
        if (Rect_transform* r = o.get_component<Rect_transform>()) {
            constexpr float slack = 1;
            for (Vec3 c : r->world_corners())
                if (c.x < lo.x - slack || c.y < lo.y - slack || c.x > hi.x + slack ||
                    c.y > hi.y + slack) {
                    out += path + " ";
                    break;
                }
        }
    for (Transform* child : o.transform().children())
        find_buttons_outside(child->object(), lo, hi, path, out);
}

// With a phone's notch and bars taken off the screen, every button of the shipped screens stays
// in the part that is left, at the phone and desktop sizes in both orientations. In portrait
// only the level as it is played is checked: the menus, panels and end canvases are laid out
// for landscape and reach past a portrait screen's sides with or without insets.
TEST(Screen_layout, ButtonsKeepInsideTheSafeAreaAtEverySize) {
    const struct {
        int width, height;
        Screen::Insets insets;
    } sizes[] = {{1280, 720, {40, 0, 40, 30}},
                 {800, 450, {30, 0, 30, 20}},
                 {2400, 1080, {120, 0, 120, 60}},
                 {720, 1280, {0, 70, 0, 50}},
                 {1080, 2400, {0, 140, 0, 100}}};
    for (const char* scene : {"Main_menu", "Menu", "Level_1"}) {
        for (auto size : sizes) {
            const bool portrait = size.height > size.width;
            if (portrait && std::string(scene) != "Level_1") continue;
            SCOPED_TRACE(std::string(scene) + " at " + std::to_string(size.width) + "x" +
                         std::to_string(size.height));
            Test_world world;
            Screen& screen = world.engine().subsystem<Screen>();
            screen.set_size(size.width, size.height);
            screen.set_safe_area_insets(size.insets);
            auto& scenes = world.engine().subsystem<Scene_manager>();
            ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
            ASSERT_TRUE(scenes.load_scene_now(scene));
            world.step_frames(1);
            // The safe area worked out by hand from the size and the insets.
            const Vec2 lo{static_cast<float>(size.insets.left),
                          static_cast<float>(size.insets.bottom)};
            const Vec2 hi{static_cast<float>(size.width - size.insets.right),
                          static_cast<float>(size.height - size.insets.top)};
            auto check = [&] {
                std::string out;
                for (Canvas* c : world.engine().subsystem<Ui_system>().root_canvases())
                    if (!c->camera() && c->render_mode != Render_mode::world_space)
                        find_buttons_outside(c->object(), lo, hi, "", out);
                return out;
            };
            EXPECT_EQ(check(), "");
            if (portrait) continue;
            for (Scene_object* hidden : hidden_canvases(*world.engine().active_scene())) {
                SCOPED_TRACE(hidden->name());
                hidden->set_active(true);
                world.step_frames(1);
                EXPECT_EQ(check(), "");
                hidden->set_active(false);
            }
        }
    }
}

// The insets move a screen canvas's rectangle and nothing else of the screen.
TEST(Screen_layout, TheSafeAreaIsTheScreenLessItsInsets) {
    Test_world world;
    Screen& screen = world.engine().subsystem<Screen>();
    screen.set_size(1080, 2400);
    screen.set_safe_area_insets({10, 140, 20, 100});
    EXPECT_EQ(screen.safe_min(), (Vec2{10, 100}));
    EXPECT_EQ(screen.safe_size(), (Vec2{1050, 2160}));
    Scene_object& o = world.object("Canvas");
    Canvas& canvas = o.add_component<Canvas>();
    world.step_frames(1);
    auto corners = canvas.rect_transform().world_corners();
    EXPECT_EQ((Vec2{corners[0].x, corners[0].y}), (Vec2{10, 100}));
    EXPECT_EQ((Vec2{corners[2].x, corners[2].y}), (Vec2{1060, 2260}));
    // Insets that meet leave one pixel; negative ones are none.
    screen.set_safe_area_insets({600, 0, 600, -5});
    EXPECT_EQ(screen.safe_size(), (Vec2{1, 2400}));
    EXPECT_EQ(screen.safe_area_insets().bottom, 0);
}

// The level's controls are thumb-sized on an upright phone and keep their size in landscape.
// A screen's shorter side is 720 layout units, so 720 x 1280 draws the HUD at 1 and 1080 x 2400
// at 1.5; the landscape sizes keep their height of 720 units (800 x 450 at 0.625).
TEST(Screen_layout, TheLevelsControlsAreThumbSizedOnAnUprightPhone) {
    const struct {
        int width, height;
        float fire_w, fire_h, menu, joystick;  // screen pixels, worked out by hand
    } sizes[] = {{720, 1280, 220, 90, 88, 200},
                 {1080, 2400, 330, 135, 132, 300},
                 {1280, 720, 220, 90, 88, 200},
                 {800, 450, 137.5f, 56.25f, 55, 125},
                 {2400, 1080, 330, 135, 132, 300}};
    for (auto size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        Test_world world;
        world.store().set_int("Intro_seen", 1);
        world.engine().subsystem<Screen>().set_size(size.width, size.height);
        auto& scenes = world.engine().subsystem<Scene_manager>();
        ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
        ASSERT_TRUE(scenes.load_scene_now("Level_1"));
        world.step_frames(1);
        auto extent = [&](const char* name) {
            Scene_object* o = world.engine().find_object(name);
            if (!o) o = find_by_path(*world.engine().active_scene(), std::string("Hud/") + name);
            Rect_transform* r = o ? o->get_component<Rect_transform>() : nullptr;
            if (!r) {
                ADD_FAILURE() << name << " missing";
                return Vec2{};
            }
            auto c = r->world_corners();
            return Vec2{c[2].x - c[0].x, c[2].y - c[0].y};
        };
        constexpr float px = 0.5f;
        const Vec2 fire = extent("Fire_button"), menu = extent("Menu_button"),
                   stick = extent("Joystick");
        EXPECT_NEAR(fire.x, size.fire_w, px);
        EXPECT_NEAR(fire.y, size.fire_h, px);
        EXPECT_NEAR(menu.x, size.menu, px);
        EXPECT_NEAR(menu.y, size.menu, px);
        EXPECT_NEAR(stick.x, size.joystick, px);
        EXPECT_NEAR(stick.y, size.joystick, px);
        if (size.height > size.width) {
            // A thumb's press is about 80 px on a 720-wide phone; larger phones scale with width.
            const float thumb = 80.0f * static_cast<float>(size.width) / 720.0f;
            EXPECT_GE(std::min({fire.x, fire.y, menu.x, menu.y, stick.x, stick.y}), thumb);
        }
    }
}

}  // namespace

namespace {

// Every shown text of the tree whose lines, wrapped at its rectangle's width as the painter
// wraps them, are taller than the rectangle: such a text runs into the row above or below.
void find_spilling_texts(Scene_object& o, Font_library& fonts, std::string path, std::string& out) {
    if (!o.active_in_hierarchy()) return;
    path += "/" + o.name();
    if (auto* t = o.get_component<Ui_text>(); t && t->is_active_and_enabled() && !t->text.empty())
        if (Rect_transform* r = t->rect_transform()) {
            const auto c = r->world_corners();
            const Rect local = r->rect();
            const float scale = (c[1].y - c[0].y) / local.size.y;  // screen pixels per unit
            const float pixel_size = std::round(t->font_size * scale);
            const Text_layout layout = layout_text(fonts.chain(t->font), t->text, pixel_size,
                                                   local.size.x * scale, t->alignment);
            if (layout.height > local.size.y * scale + 1)
                out += path + " (" + std::to_string(layout.line_widths.size()) + " lines) ";
        }
    for (Transform* child : o.transform().children())
        find_spilling_texts(child->object(), fonts, path, out);
}

// The credits' rows are one group, so the overlap check above cannot see a licence line that
// wraps into the next one; this checks that every line fits its row in each language.
TEST(Screen_layout, EveryCreditsLineFitsItsRowInEveryLanguageAtBothOrientations) {
    Font_library fonts{Font_library::default_search_path(shipped_assets())};
    ASSERT_FALSE(fonts.chain("").empty());
    const struct { int width, height; } sizes[] = {{1280, 720}, {720, 1280}};
    for (int language = 0; language < 4; ++language)
        for (auto size : sizes) {
            SCOPED_TRACE("language " + std::to_string(language) + " at " +
                         std::to_string(size.width) + "x" + std::to_string(size.height));
            Test_world world;
            world.store().set_int("Intro_seen", 1);
            Save_Storehold::Save_parameter(Type_parameter_value_int::Language, language);
            world.engine().subsystem<Screen>().set_size(size.width, size.height);
            auto& scenes = world.engine().subsystem<Scene_manager>();
            ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
            ASSERT_TRUE(scenes.load_scene_now("Main_menu"));
            world.step_frames(1);
            Input_script script;
            script.tap(world.engine().time().frame + 1, "Credits_button");
            world.engine().subsystem<Input>().set_script(std::move(script));
            world.step_frames(4);
            Scene_object* panel = world.engine().find_object("Credits_panel");
            ASSERT_TRUE(panel && panel->active_in_hierarchy());
            std::string spilling;
            find_spilling_texts(*panel, fonts, "", spilling);
            EXPECT_EQ(spilling, "");
        }
}

}  // namespace

namespace {

// Panels are sized by the screen's shorter side: on an upright phone the end panels, the
// settings and the game menu span nearly the whole width (their text grows with them), while
// the landscape sizes keep the layout they had at 720 units of height.
TEST(Screen_layout, PanelsSpanAnUprightPhonesWidthAndKeepTheirLandscapeSize) {
    const struct {
        int width, height;
        float end_panel, results, settings, menu;  // screen pixels, worked out by hand
    } sizes[] = {
        // 720 x 1280: a 720-unit panel in a 760-unit width, 760 in 800, 400 in 440.
        {720, 1280, 682.11f, 621.47f, 684, 654.55f},
        {1080, 2400, 1023.16f, 932.21f, 1026, 981.82f},
        {390, 844, 369.47f, 336.63f, 370.5f, 354.55f},
        // Landscape: the height of 720 units decides, as before.
        {1280, 720, 720, 656, 760, 400},
        {844, 390, 390, 355.33f, 411.67f, 216.67f},
    };
    auto width_of = [](Scene_object* o) {
        Rect_transform* r = o ? o->get_component<Rect_transform>() : nullptr;
        if (!r) return -1.0f;
        const auto c = r->world_corners();
        return c[2].x - c[0].x;
    };
    for (auto size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        const Vec2 screen{static_cast<float>(size.width), static_cast<float>(size.height)};
        constexpr float px = 0.5f;
        {
            Test_world world;
            world.store().set_int("Intro_seen", 1);
            world.engine().subsystem<Screen>().set_size(size.width, size.height);
            auto& scenes = world.engine().subsystem<Scene_manager>();
            ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
            ASSERT_TRUE(scenes.load_scene_now("Level_1"));
            world.step_frames(1);
            Scene& scene = *world.engine().active_scene();
            for (const char* path :
                 {"Win_canvas", "Lose_canvas", "Results_panel", "Game_menu/Menu_canvas"}) {
                Scene_object* o = find_by_path(scene, path);
                ASSERT_TRUE(o) << path;
                o->set_active(true);
            }
            world.step_frames(1);
            EXPECT_NEAR(width_of(find_by_path(scene, "Win_canvas/Panel")), size.end_panel, px);
            EXPECT_NEAR(width_of(find_by_path(scene, "Lose_canvas/Panel")), size.end_panel, px);
            EXPECT_NEAR(width_of(find_by_path(scene, "Results_panel/Panel")), size.results, px);
            EXPECT_NEAR(width_of(find_by_path(scene, "Game_menu/Menu_canvas/Window")), size.menu,
                        px);
            std::string outside;
            for (const char* path : {"Win_canvas", "Results_panel", "Game_menu"})
                find_outside(*find_by_path(scene, path), screen, "", outside);
            EXPECT_EQ(outside, "");
        }
        {
            Test_world world;
            world.store().set_int("Intro_seen", 1);
            world.engine().subsystem<Screen>().set_size(size.width, size.height);
            auto& scenes = world.engine().subsystem<Scene_manager>();
            ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
            ASSERT_TRUE(scenes.load_scene_now("Main_menu"));
            world.step_frames(1);
            Scene& scene = *world.engine().active_scene();
            Scene_object* window = find_by_path(scene, "Settings_canvas/Settings/Window");
            ASSERT_TRUE(window);
            window->set_active(true);
            world.step_frames(1);
            const float frame =
                width_of(find_by_path(scene, "Settings_canvas/Settings/Window/Frame"));
            EXPECT_NEAR(frame, size.settings, px);
            if (size.height > size.width) {
                EXPECT_GE(frame, 0.9f * screen.x);
            }
        }
    }
}

}  // namespace

namespace {

// With the next level still shut, the game menu's column closes up over the hidden "Next level"
// (85 units a row) and its window loses that height at the bottom; once the level is open the
// next opening of the menu puts the row back. At 1280 x 720 a unit is a pixel.
TEST(Screen_layout, TheGameMenuClosesUpOverAHiddenNextLevel) {
    Test_world world;
    world.store().set_int("Intro_seen", 1);
    world.engine().subsystem<Screen>().set_size(1280, 720);
    auto& scenes = world.engine().subsystem<Scene_manager>();
    ASSERT_TRUE(scenes.configure(game_registry(), Asset_paths(shipped_assets())).empty());
    ASSERT_TRUE(scenes.load_scene_now("Level_1"));
    world.step_frames(1);
    Scene& scene = *world.engine().active_scene();
    Scene_object* menu = find_by_path(scene, "Game_menu/Menu_canvas");
    ASSERT_TRUE(menu);
    auto rect = [&](const char* name) {
        Scene_object* o = find_by_path(scene, std::string("Game_menu/Menu_canvas/") + name);
        return o ? o->get_component<Rect_transform>() : nullptr;
    };
    ASSERT_TRUE(rect("Levels_button") && rect("Quit_button") && rect("Window"));
    auto top_of_window = [&] {
        return rect("Window")->anchored_position().y + rect("Window")->size_delta().y / 2;
    };
    const struct {
        bool open;
        float levels_y, quit_y, window_h;
    } openings[] = {{false, 10, -160, 539},
                    {false, 10, -160, 539},  // not closed twice
                    {true, -75, -245, 624},
                    {false, 10, -160, 539}};
    for (auto opening : openings) {
        SCOPED_TRACE(opening.open ? "open" : "shut");
        world.store().set_int("Level_won1", opening.open ? 1 : 0);  // level 1 won opens level 2
        menu->set_active(true);
        world.step_frames(1);
        EXPECT_EQ(find_by_path(scene, "Game_menu/Menu_canvas/Next_level_button")->active_self(),
                  opening.open);
        EXPECT_FLOAT_EQ(rect("Levels_button")->anchored_position().y, opening.levels_y);
        EXPECT_FLOAT_EQ(rect("Quit_button")->anchored_position().y, opening.quit_y);
        EXPECT_FLOAT_EQ(rect("Window")->size_delta().y, opening.window_h);
        EXPECT_FLOAT_EQ(top_of_window(), 328);  // 16 + 624 / 2: the title stays inside
        menu->set_active(false);
        world.step_frames(1);
    }
}

}  // namespace
