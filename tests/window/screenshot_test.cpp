// Screenshots of the game as the window draws it: the executable renders a frame off screen (on
// the display that tests/window/with_display provides) and the picture is checked against where
// this process, replaying the same frames headless, says things are on the screen.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "platform/render/rgba_image.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_manager.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"
#include "platform/video/video_player.h"
#include "support/asset_folder.h"
#include "support/env_override.h"
#include "support/ragshot_process.h"
#include "support/returning_player.h"
#include "support/temp_dir.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Asset_folder;
using test_support::shipped_assets;
using test_support::Temp_dir;
using test_support::Test_world;

namespace {

constexpr int k_width = 1280;
constexpr int k_height = 720;
const std::string k_fire = "20 tap Fire_button";

struct Shot {
    int code = -1;
    std::string output;
    Rgba_image image;
};

// Runs the game's executable for a screenshot of `frames` frames with `args` added.
Shot screenshot(int frames, const std::vector<std::string>& args,
                const std::filesystem::path& assets = shipped_assets()) {
    Temp_dir dir;
    test_support::make_returning_player(dir / "data");  // the first start's intro is behind
    const std::filesystem::path png = dir / "shot.png";
    std::vector<std::string> command{
        "--assets", assets.string(), "--data-dir", (dir / "data").string(), "--screenshot",
        png.string(), "--frames", std::to_string(frames), "--size",
        std::to_string(k_width) + "x" + std::to_string(k_height)};
    command.insert(command.end(), args.begin(), args.end());
    const test_support::Finished run = test_support::run_ragshot(command);
    Shot shot;
    shot.code = run.exit_code;
    shot.output = run.output;
    std::string error;
    if (shot.code == 0) shot.image = read_png(png, error);
    return shot;
}

// The same run, headless in this process: it tells where things are on the screen.
class Replay {
  public:
    Replay(const std::string& scene, const std::string& input, int frames,
           const std::filesystem::path& assets = shipped_assets()) {
        Engine& e = world.engine();
        world.store().set_int("Intro_seen", 1);
        e.random().set_seed(1);
        e.subsystem<Screen>().set_size(k_width, k_height);
        auto& scenes = e.subsystem<Scene_manager>();
        EXPECT_TRUE(scenes.configure(game_registry(), Asset_paths(assets)).empty());
        EXPECT_TRUE(scene.empty() ? scenes.load_scene_now(0) : scenes.load_scene_now(scene));
        if (!input.empty()) e.subsystem<Input>().set_script(*Input_script::parse(input).script);
        world.step_frames(frames);
    }
    Scene_object* at(const std::string& path) {
        for (auto& s : world.engine().scenes())
            if (Scene_object* o = find_by_path(*s, path)) return o;
        ADD_FAILURE() << "no object " << path;
        return nullptr;
    }
    Test_world world;
};

// A rectangle of the picture, rows counted from the top, ends excluded.
struct Area {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int size() const { return std::max(0, x1 - x0) * std::max(0, y1 - y0); }
};

// Where an overlay element's rectangle is in the picture.
Area area_of(const Rect_transform& rect) {
    float lx = 1e9f, ly = 1e9f, hx = -1e9f, hy = -1e9f;
    for (Vec3 c : rect.world_corners()) {
        lx = std::min(lx, c.x);
        hx = std::max(hx, c.x);
        ly = std::min(ly, c.y);
        hy = std::max(hy, c.y);
    }
    auto clamp_x = [](float v) { return std::clamp(static_cast<int>(std::lround(v)), 0, k_width); };
    auto clamp_y = [](float v) {
        return std::clamp(static_cast<int>(std::lround(v)), 0, k_height);
    };
    return {clamp_x(lx), k_height - clamp_y(hy), clamp_x(hx), k_height - clamp_y(ly)};
}

Area around(Vec2 screen, int radius) {
    const int x = static_cast<int>(std::lround(screen.x));
    const int y = k_height - static_cast<int>(std::lround(screen.y));
    return {std::max(0, x - radius), std::max(0, y - radius), std::min(k_width, x + radius),
            std::min(k_height, y + radius)};
}

bool close(Rgba8 p, Color c, int tolerance) {
    Rgba8 q = to_rgba8(c);
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

template <class Test>
int count(const Rgba_image& image, Area a, Test test) {
    int n = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x) n += test(image.at(x, y)) ? 1 : 0;
    return n;
}

int count_close(const Rgba_image& image, Area a, Color c, int tolerance = 12) {
    return count(image, a, [&](Rgba8 p) { return close(p, c, tolerance); });
}

// Mean column of the pixels close to `c` in the area; -1 when there are none.
float mean_x_of(const Rgba_image& image, Area a, Color c) {
    double sum = 0;
    int n = 0;
    for (int y = a.y0; y < a.y1; ++y)
        for (int x = a.x0; x < a.x1; ++x)
            if (close(image.at(x, y), c, 12)) {
                sum += x;
                ++n;
            }
    return n ? static_cast<float>(sum / n) : -1;
}

// The visible texts of the loaded scenes' overlay canvases whose rectangles lie on the screen.
std::vector<const Ui_text*> visible_texts(Engine& engine) {
    std::vector<const Ui_text*> out;
    for (Ui_text* t : engine.find_all_active<Ui_text>()) {
        const Canvas* canvas = t->canvas();
        if (!canvas || canvas->camera() || t->text.empty() || t->color.a < 0.99f) continue;
        if (t->text.find_first_not_of(" \t\n") == std::string::npos) continue;
        Area a = area_of(*t->rect_transform());
        if (a.size() < 40) continue;
        out.push_back(t);
    }
    return out;
}

// Without a display and without xvfb-run to make one (tests/window/with_display), a machine that
// has no off-screen OpenGL either cannot take screenshots.
bool no_display() {
    const char* d = std::getenv("DISPLAY");
    return !d || !*d;
}

#define ASSERT_SHOT(shot)                                                              \
    do {                                                                               \
        if ((shot).code != 0 && no_display() &&                                        \
            (shot).output.find("xvfb-run") != std::string::npos)                       \
            GTEST_SKIP() << "no display and no OpenGL without one: " << (shot).output; \
        ASSERT_EQ((shot).code, 0) << (shot).output;                                    \
        ASSERT_EQ((shot).image.width(), k_width) << (shot).output;                     \
        ASSERT_EQ((shot).image.height(), k_height);                                    \
    } while (false)

TEST(Screenshot, TheFirstSceneOfTheBuildShowsEachOfItsTextsInItsColour) {
    constexpr int frames = 90;  // past the fade from black
    Shot shot = screenshot(frames, {});
    ASSERT_SHOT(shot);
    Replay replay("", "", frames);
    std::vector<const Ui_text*> texts = visible_texts(replay.world.engine());
    ASSERT_GE(texts.size(), 3u) << "the first scene has a title and buttons";
    for (const Ui_text* t : texts) {
        SCOPED_TRACE(t->object().name() + " \"" + t->text + "\"");
        EXPECT_GE(count_close(shot.image, area_of(*t->rect_transform()), t->color), 6)
            << "the text's strokes are drawn in its colour inside its rectangle";
    }
}

TEST(Screenshot, TheLoadingSceneMovesOnAsInAHeadlessRun) {
    // The loading scene, handed nothing, reads build index 0 in the background and shows it.
    Shot shot = screenshot(120, {"--scene", "Loading"});
    ASSERT_SHOT(shot);
    Replay menu("Main_menu", "", 120);
    const Ui_image& play = *menu.at("Canvas/Play_button")->get_component<Ui_image>();
    const Area area = area_of(*play.rect_transform());
    EXPECT_GE(count_close(shot.image, area, play.color) * 2, area.size())
        << "the main menu's play button is drawn, not the loading scene";
}

TEST(Screenshot, ALevelWhileAimingShowsItsHudAndTheCursorMovesAlongTheTrack) {
    // After the fade-in; the cursor sweeps the bar in a second, and both frames fall inside its
    // second sweep (from +1 back toward -1).
    constexpr int first = 66, second = 81;
    Shot a = screenshot(first, {"--scene", "Level_1"});
    ASSERT_SHOT(a);
    Shot b = screenshot(second, {"--scene", "Level_1"});
    ASSERT_SHOT(b);

    // One engine at a time: the game's scene-wide instances belong to the thread's engine.
    Area cursor_a, cursor_b, band;
    Color cursor_colour;
    {
        Replay at_first("Level_1", "", first);
        Scene_object* cursor = at_first.at("Hud/Aim/Cursor");
        Scene_object* track = at_first.at("Hud/Aim/Track");
        ASSERT_TRUE(cursor && track);
        ASSERT_TRUE(cursor->active_in_hierarchy()) << "aiming has begun";
        cursor_colour = cursor->get_component<Ui_image>()->color;
        cursor_a = area_of(*cursor->get_component<Rect_transform>());
        // The rows of the cursor across the track.
        band = area_of(*track->get_component<Rect_transform>());
        band.y0 = cursor_a.y0;
        band.y1 = cursor_a.y1;
        for (const char* name : {"Hud/Top_bar/Money_text", "Hud/Top_bar/Distance_text"}) {
            SCOPED_TRACE(name);
            const Ui_text& t = *at_first.at(name)->get_component<Ui_text>();
            EXPECT_GE(count_close(a.image, area_of(*t.rect_transform()), t.color), 6)
                << "the HUD text \"" << t.text << "\" is drawn";
        }
    }
    {
        Replay at_second("Level_1", "", second);
        cursor_b = area_of(*at_second.at("Hud/Aim/Cursor")->get_component<Rect_transform>());
    }
    EXPECT_GE(count_close(a.image, cursor_a, cursor_colour), cursor_a.size() / 2)
        << "the cursor is drawn where the game placed it";
    ASSERT_NE(cursor_a.x0, cursor_b.x0) << "the game moved the cursor between the two frames";
    const float xa = mean_x_of(a.image, band, cursor_colour);
    const float xb = mean_x_of(b.image, band, cursor_colour);
    ASSERT_GE(xa, 0);
    ASSERT_GE(xb, 0);
    EXPECT_NEAR(xb - xa, static_cast<float>(cursor_b.x0 - cursor_a.x0), 2.0f)
        << "the drawn cursor moved as far as the game moved it";
}

// Hue in degrees and saturation (0..1) of a colour.
std::pair<float, float> hue_saturation(float r, float g, float b) {
    const float hi = std::max({r, g, b}), lo = std::min({r, g, b});
    if (hi <= 0 || hi - lo < 1e-6f) return {0, 0};
    const float d = hi - lo;
    float h = hi == r ? std::fmod((g - b) / d, 6.0f) : hi == g ? (b - r) / d + 2 : (r - g) / d + 4;
    h *= 60;
    if (h < 0) h += 360;
    return {h, d / hi};
}

// A strongly coloured pixel of the same hue as `c`, however it is lit.
bool same_hue(Rgba8 p, Color c) {
    auto [hp, sp] = hue_saturation(p.r / 255.0f, p.g / 255.0f, p.b / 255.0f);
    auto [hc, sc] = hue_saturation(c.r, c.g, c.b);
    const float dh = std::min(std::fabs(hp - hc), 360 - std::fabs(hp - hc));
    return sp > 0.7f && dh < 15;
}

TEST(Screenshot, TheFigureInFlightIsDrawnWhereTheCameraSeesIt) {
    constexpr int frames = 150;
    Shot shot = screenshot(frames, {"--scene", "Level_1", "--input", k_fire});
    ASSERT_SHOT(shot);
    Replay replay("Level_1", k_fire, frames);
    Scene_object* figure = replay.at("Figure");
    ASSERT_TRUE(figure && figure->active_in_hierarchy()) << "the figure was launched";
    Camera* camera = Camera::main();
    ASSERT_NE(camera, nullptr);
    // The figure's upper arms and thighs are the one strong blue of the level (a lighter and a
    // darker one of the same hue); find where the camera sees them.
    const Color limb{0.2f, 0.45f, 0.95f, 1};
    const Color thigh{0.12f, 0.16f, 0.5f, 1};
    Area seen{k_width, k_height, 0, 0};
    int limbs = 0;
    for (Renderer* r : figure->get_components_in_children<Renderer>()) {
        if (r->color() != limb && r->color() != thigh) continue;
        Vec3 p = camera->world_to_screen(r->world_bounds().center);
        ASSERT_GT(p.z, 0) << "the camera looks at the figure";
        Area a = around({p.x, p.y}, 12);
        seen = {std::min(seen.x0, a.x0), std::min(seen.y0, a.y0), std::max(seen.x1, a.x1),
                std::max(seen.y1, a.y1)};
        ++limbs;
    }
    ASSERT_GE(limbs, 4);
    ASSERT_GT(seen.size(), 0) << "the figure is on the screen";
    const int blue_near = count(shot.image, seen, [&](Rgba8 p) { return same_hue(p, limb); });
    const int blue_all =
        count(shot.image, {0, 0, k_width, k_height}, [&](Rgba8 p) { return same_hue(p, limb); });
    EXPECT_GE(blue_near, 30) << "the limbs are drawn where the figure flies";
    EXPECT_GE(blue_near * 10, blue_all * 9) << "and nowhere else";
}

TEST(Screenshot, TheResultsPanelShowsTheTallyOfTheRun) {
    constexpr int frames = 1100;  // the run, 2.8 s to the end canvas, its heading, then the tally
    Shot shot = screenshot(frames, {"--scene", "Level_1", "--input", k_fire});
    ASSERT_SHOT(shot);
    Replay replay("Level_1", k_fire, frames);
    Scene_object* win = replay.at("Win_canvas");
    Scene_object* lose = replay.at("Lose_canvas");
    ASSERT_TRUE(win && lose);
    // The first level's course is short enough for one shot with nothing bought: a win.
    ASSERT_TRUE(win->active_in_hierarchy()) << "the run has ended at the finish";
    EXPECT_FALSE(lose->active_in_hierarchy());
    const std::string canvas = "Win_canvas";
    const Ui_image& panel = *replay.at(canvas + "/Panel")->get_component<Ui_image>();
    const Area panel_area = area_of(*panel.rect_transform());
    const Area results_area =
        area_of(*replay.at("Results_panel/Panel")->get_component<Rect_transform>());
    EXPECT_GE(count_close(shot.image, panel_area, panel.color) * 2,
              panel_area.size() - results_area.size())
        << "the panel's own colour fills most of what the tally above it leaves";
    const std::vector<std::string> parts{canvas + "/Panel/Heading",
                                         "Results_panel/Panel/Results/Total_money/Value",
                                         "Results_panel/Panel/Results/Distance_bar/Fill"};
    for (const std::string& path : parts) {
        SCOPED_TRACE(path);
        Scene_object* o = replay.at(path);
        ASSERT_NE(o, nullptr);
        const Graphic* g = o->get_component<Ui_text>();
        if (!g) g = o->get_component<Ui_image>();
        ASSERT_NE(g, nullptr);
        EXPECT_GE(count_close(shot.image, area_of(*g->rect_transform()), g->color), 6);
    }
}

// A small lit scene of strong colours seen by a camera, with or without the black-and-white
// effect on it.
std::string coloured_scene(const std::string& name, bool black_white) {
    std::string camera_components = R"({"type": "Camera", "background_color": "#3366CC"})";
    if (black_white) camera_components += R"(, {"type": "BlackWhitePostProcessing"})";
    return R"({"name": ")" + name + R"(", "objects": [
      {"name": "Sun", "rotation": [50, -30, 0], "components": [{"type": "Light"}]},
      {"name": "Camera", "tag": "MainCamera", "position": [0, 4, -8], "rotation": [20, 0, 0],
       "components": [)" +
           camera_components + R"(]},
      {"name": "Ground", "scale": [2, 1, 2], "components": [{"type": "Renderer", "mesh": "Plane", "color": "#40C040"}]},
      {"name": "Crate", "position": [-2, 0.5, 2], "components": [{"type": "Renderer", "mesh": "Cube", "color": "#E08020"}]},
      {"name": "Ball", "position": [2, 1, 3], "scale": [2, 2, 2], "components": [{"type": "Renderer", "mesh": "Sphere", "color": "#E03030"}]}]})";
}

TEST(Screenshot, UnderTheBlackAndWhiteEffectEveryPixelIsGrey) {
    Asset_folder assets;
    assets.copy_from(shipped_assets());
    assets.write_scene("Colours", coloured_scene("Colours", false));
    assets.write_scene("Colours_grey", coloured_scene("Colours_grey", true));
    assets.write_build({"Colours", "Colours_grey"});

    Shot colour = screenshot(2, {"--scene", "Colours"}, assets.root());
    ASSERT_SHOT(colour);
    const Area all{0, 0, k_width, k_height};
    const int coloured = count(colour.image, all, [](Rgba8 p) {
        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
    });
    ASSERT_GT(coloured, all.size() / 2) << "without the effect the picture is in colour";

    Shot grey = screenshot(2, {"--scene", "Colours_grey"}, assets.root());
    ASSERT_SHOT(grey);
    const int not_grey = count(grey.image, all, [](Rgba8 p) {
        return std::abs(p.r - p.g) > 1 || std::abs(p.g - p.b) > 1;
    });
    EXPECT_EQ(not_grey, 0);
    const int shades =
        count(grey.image, all, [&](Rgba8 p) { return p.r != grey.image.at(0, 0).r; });
    EXPECT_GT(shades, all.size() / 4) << "grey tones, not one flat grey";
}

// The rounded button sprite (256 x 96, corners of 22 px) on a 600 x 200 rectangle: sliced, its
// corners keep their 22 px radius; stretched, they grow into a 51 x 46 px ellipse.
TEST(Screenshot, ASlicedSpriteKeepsItsCornersRoundAtAnySize) {
    Asset_folder assets;
    assets.copy_from(shipped_assets());
    auto image = [](const char* name, int top, const char* type) {
        return std::string(R"({"name": ")") + name + R"(", "components": [
          {"type": "Rect_transform", "anchor_min": [0, 1], "anchor_max": [0, 1], "pivot": [0, 1],
           "size_delta": [600, 200], "anchored_position": [100, -)" + std::to_string(top) + R"(]},
          {"type": "Ui_image", "color": "#FFFFFF", "sprite": "button", "image_type": ")" + type +
               R"(", "slice_border": 24}]})";
    };
    assets.write_scene("Sliced", R"({"name": "Sliced", "objects": [
      {"name": "Camera", "tag": "MainCamera", "components": [{"type": "Camera", "background_color": "#3366CC"}]},
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [)" +
                                     image("Sliced", 100, "sliced") + ", " +
                                     image("Stretched", 400, "simple") + "]}]}");
    assets.write_build({"Sliced"});
    Shot shot = screenshot(2, {"--scene", "Sliced"}, assets.root());
    ASSERT_SHOT(shot);
    auto white = [&](int x, int y) {
        const Rgba8 p = shot.image.at(x, y);
        return p.r > 200 && p.g > 200 && p.b > 200;
    };
    // 10 px in from the top-left corner: inside a 22 px rounding, outside the stretched one.
    EXPECT_TRUE(white(110, 110));
    EXPECT_FALSE(white(410 - 300, 410)) << "the stretched corner is cut far wider";
    EXPECT_FALSE(white(103, 103)) << "the sliced corner is still round";
    EXPECT_TRUE(white(400, 102)) << "the straight edges reach the rectangle's sides";
    EXPECT_TRUE(white(102, 200));
    EXPECT_TRUE(white(689, 289)) << "and so does the opposite corner's rounding";
    EXPECT_FALSE(white(697, 297));
}

TEST(Screenshot, ABrokenShaderAMissingFontAndAMissingSpriteAreNamedAndTheFrameIsStillDrawn) {
    Asset_folder assets;
    assets.copy_from(shipped_assets());
    assets.write(
        "shaders/Hidden/BlackWhiteShader.glsl",
        "#version 330 core\n#ifdef VERTEX\nvoid main() { gl_Position = vec4(0); }\n#endif\n"
        "#ifdef FRAGMENT\nout vec4 c;\nvoid main() { c = no_such_thing; }\n#endif\n");
    std::string scene = coloured_scene("Broken", true);
    scene.insert(scene.rfind("]}"), R"(,
      {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Label", "components": [
          {"type": "Rect_transform", "size_delta": [400, 60]},
          {"type": "Ui_text", "text": "Hello", "font": "No_such_font.ttf", "font_size": 40, "color": "#FFFF00"}]},
        {"name": "Badge", "components": [
          {"type": "Rect_transform", "anchored_position": [0, -200], "size_delta": [80, 80]},
          {"type": "Ui_image", "sprite": "no_such_sprite", "color": "#FF00FF"}]}]})");
    assets.write_scene("Broken", scene);
    assets.write_build({"Broken"});

    Shot shot = screenshot(2, {}, assets.root());
    ASSERT_SHOT(shot);
    for (const char* message :
         {"shader 'Hidden/BlackWhiteShader': the fragment stage does not compile",
          "font 'No_such_font.ttf' not found on the font path", "sprite 'no_such_sprite'"}) {
        SCOPED_TRACE(message);
        EXPECT_NE(shot.output.find(message), std::string::npos) << shot.output;
    }
    const Area all{0, 0, k_width, k_height};
    EXPECT_GT(count(shot.image, all,
                    [](Rgba8 p) {
                        return std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60;
                    }),
              all.size() / 2)
        << "the frame passes the broken effect unchanged";
    const Area label{k_width / 2 - 200, k_height / 2 - 30, k_width / 2 + 200, k_height / 2 + 30};
    EXPECT_GE(count_close(shot.image, label, {1, 1, 0, 1}), 20) << "drawn with the default font";
    const Area badge{k_width / 2 - 40, k_height / 2 + 160, k_width / 2 + 40, k_height / 2 + 240};
    EXPECT_GE(count_close(shot.image, badge, {1, 0, 1, 1}), badge.size() * 9 / 10)
        << "drawn in its plain colour";
}

TEST(Screenshot, TheEditorsViewShowsColliderMeshesThatTheRunningGameHides) {
    Asset_folder assets;
    assets.copy_from(shipped_assets());
    assets.write_scene("Edited", R"({"name": "Edited", "objects": [
      {"name": "Camera", "tag": "MainCamera", "position": [0, 0, -5],
       "components": [{"type": "Camera", "background_color": "#3366CC"}]},
      {"name": "Wall", "scale": [3, 3, 0.2], "components": [
        {"type": "Box_collider"},
        {"type": "Renderer", "mesh": "Cube", "color": "#FFFFFF"},
        {"type": "Displaying_collider_meshes",
         "Renderer_mesh_array": [{"ref": "Wall", "component": "Renderer"}]}]}]})");
    assets.write_build({"Edited"});
    const Area middle{k_width / 2 - 100, k_height / 2 - 100, k_width / 2 + 100, k_height / 2 + 100};
    auto reddish = [](Rgba8 p) { return p.r > p.g + 60 && p.r > p.b + 30; };

    Shot edited = screenshot(3, {"--edit"}, assets.root());
    ASSERT_SHOT(edited);
    EXPECT_GE(count(edited.image, middle, reddish), middle.size() * 9 / 10)
        << "not started, so the overlay shows the mesh in its half-transparent red";

    Shot played = screenshot(3, {"--editor"}, assets.root());
    ASSERT_SHOT(played);
    EXPECT_EQ(count(played.image, middle, reddish), 0) << "started, so the mesh is hidden";
    EXPECT_EQ(count_close(played.image, middle, {0.2f, 0.4f, 0.8f, 1}, 3), middle.size())
        << "only the background is left";
}

TEST(Screenshot, AVideoSceneShowsTheCurrentFrameOfItsClipInItsRectangle) {
    constexpr int frames = 40;
    Shot shot = screenshot(frames, {"--scene", "Intro"});
    ASSERT_SHOT(shot);
    Replay replay("Intro", "", frames);
    Scene_object* video = replay.at("Canvas/Video");
    ASSERT_NE(video, nullptr);
    const Video_player& player = *video->get_component<Video_player>();
    ASSERT_TRUE(player.is_playing());
    ASSERT_GT(player.frame_index(), 0) << "the clip has moved on from its first frame";
    const Area area = area_of(*video->get_component<Rect_transform>());
    ASSERT_EQ(area.size(), k_width * k_height) << "the video fills the screen";
    // The picture against the clip's frame, at points of a grid clear of the hint text.
    const int fw = player.frame_width(), fh = player.frame_height();
    int points = 0, matching = 0;
    for (int gy = 1; gy < 8; ++gy)
        for (int gx = 1; gx < 16; ++gx) {
            const int x = gx * k_width / 16, y = gy * k_height / 10;
            const Rgba8 drawn = shot.image.at(x, y);
            // The texel under the pixel's centre.
            const auto fx = static_cast<size_t>((x + 0.5f) / k_width * static_cast<float>(fw));
            const auto fy = static_cast<size_t>((y + 0.5f) / k_height * static_cast<float>(fh));
            const size_t i = (fy * static_cast<size_t>(fw) + fx) * 4;
            const auto& px = player.frame_pixels();
            const Color frame{px[i] / 255.0f, px[i + 1] / 255.0f, px[i + 2] / 255.0f, 1};
            ++points;
            // Filtering blends the clip's colour fringes (its colour is stored at half size).
            matching += close(drawn, frame, 40) ? 1 : 0;
        }
    EXPECT_GE(matching * 10, points * 9)
        << matching << " of " << points << " points match the frame";
}

}  // namespace

namespace {

// The share of pixels whose channels differ by more than `tolerance` between two pictures.
double share_differing(const Rgba_image& a, const Rgba_image& b, int tolerance) {
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgba8 p = a.at(x, y), q = b.at(x, y);
            if (std::abs(p.r - q.r) > tolerance || std::abs(p.g - q.g) > tolerance ||
                std::abs(p.b - q.b) > tolerance)
                ++differing;
        }
    return static_cast<double>(differing) / (static_cast<double>(a.width()) * a.height());
}

// The same frames drawn on an OpenGL ES 3.0 context and a desktop 3.3 core one look the same:
// the lit, shadowed course, the figure in flight with its particles, the HUD's text and, in a
// scene of its own, the black-and-white post effect from the assets' shader file.
TEST(Screenshot, OpenGlEsAndDesktopOpenGlDrawTheSameFrames) {
    Asset_folder assets;
    assets.copy_from(shipped_assets());
    assets.write_scene("Colours_grey", coloured_scene("Colours_grey", true));
    assets.write_build({"Level_1", "Colours_grey"});
    struct Case {
        const char* what;
        int frames;
        std::vector<std::string> args;
    } cases[] = {
        {"a level in flight", 150, {"--scene", "Level_1", "--input", k_fire}},
        {"a post effect", 2, {"--scene", "Colours_grey"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto with = [&](const char* api) {
            std::vector<std::string> args = c.args;
            args.insert(args.end(), {"--gl", api});
            return screenshot(c.frames, args, assets.root());
        };
        Shot desktop = with("desktop");
        ASSERT_SHOT(desktop);
        Shot es = with("es3");
        ASSERT_SHOT(es);
        EXPECT_EQ(desktop.output.find("OpenGL ES"), std::string::npos) << desktop.output;
        EXPECT_NE(es.output.find("on OpenGL ES 3."), std::string::npos) << es.output;
        // Drivers may round a little differently; a broken stage would change whole areas.
        EXPECT_LT(share_differing(desktop.image, es.image, 8), 0.005);
    }
}

// Where desktop OpenGL 3.3 is missing (Mesa told to offer 3.0 only), the window takes ES.
TEST(Screenshot, WithoutDesktopOpenGl33TheWindowFallsBackToEs) {
    test_support::Env_override old_gl("MESA_GL_VERSION_OVERRIDE", "3.0");
    Shot automatic = screenshot(1, {});
    ASSERT_SHOT(automatic);
    Shot desktop;
    {
        // The driver's failed context leaks from a library it unloads again, which no
        // suppression can name: a leak check of that run would judge the driver, not the game.
        const char* asan = std::getenv("ASAN_OPTIONS");
        test_support::Env_override no_leak_check(
            "ASAN_OPTIONS", std::string(asan ? asan : "") + ":detect_leaks=0");
        desktop = screenshot(1, {"--gl", "desktop"});
    }
    if (desktop.code == 0) GTEST_SKIP() << "the driver still offers 3.3: " << desktop.output;
    EXPECT_EQ(desktop.code, 1) << desktop.output;
    EXPECT_NE(desktop.output.find("cannot get an OpenGL 3.3 core context"), std::string::npos)
        << desktop.output;
    EXPECT_NE(automatic.output.find("on OpenGL ES 3."), std::string::npos) << automatic.output;
}

}  // namespace
