#pragma once
// A small level built in code: the game state, the in-game interface with its money, distance
// and bonus texts, and inactive win and lose canvases. Fields are set before the behaviours
// start, as a scene file would set them.

#include "core/game_administrator.h"
#include "hud/interface_administrator.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_text.h"
#include "support/test_world.h"

namespace test_support {

struct Level_fixture {
    explicit Level_fixture(Test_world& w, int index_lvl = 1) : world(w) {
        auto& game_object = w.inactive_object("Game");
        game = &game_object.add_component<Game_administrator>();
        game->Index_lvl = index_lvl;

        auto& hud = w.inactive_object("Interface");
        hud.add_component<platform::Canvas>();
        ui = &hud.add_component<Interface_administrator>();
        money_text = &text(hud, "Money");
        ui->Value_money_array_text.emplace_back(money_text);
        distance_text = &text(hud, "Distance");
        ui->Value_distance_text.emplace_back(distance_text);
        bonus_text = &text(hud, "Bonus");
        ui->Bonus_distance_money_text.reset(bonus_text);
        win_canvas = &w.engine().create_child(hud, "Win");
        win_canvas->set_active(false);
        ui->Canvas_game_wins.reset(win_canvas);
        lose_canvas = &w.engine().create_child(hud, "Lose");
        lose_canvas->set_active(false);
        ui->Canvas_game_lose.reset(lose_canvas);
    }

    // Wakes the level and runs one frame, in which its behaviours start.
    void start() {
        ui->object().set_active(true);
        game->object().set_active(true);
        world.step_frames(1);
    }

    platform::Ui_text& text(platform::Scene_object& parent, const char* name) {
        auto& o = world.engine().create_child(parent, name);
        o.add_component<platform::Rect_transform>();
        return o.add_component<platform::Ui_text>();
    }

    Test_world& world;
    Game_administrator* game = nullptr;
    Interface_administrator* ui = nullptr;
    platform::Ui_text* money_text = nullptr;
    platform::Ui_text* distance_text = nullptr;
    platform::Ui_text* bonus_text = nullptr;
    platform::Scene_object* win_canvas = nullptr;
    platform::Scene_object* lose_canvas = nullptr;
};

}  // namespace test_support
