#include "hud/end_game_ui.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/game_administrator.h"
#include "hud/number_text.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/ui_image.h"
#include "platform/ui/ui_text.h"

namespace {

void write(platform::Ref<platform::Ui_text>& text, float value) {
    if (text) text->text = Float_text(value);
}

}  // namespace

void End_game_UI::on_start() {
    Game_administrator::End_game_event().add_listener(this, &End_game_UI::Preparation);
    if (Game_administrator* game = Game_administrator::Instance(); game && Win_text)
        Win_text->text = "Level " + std::to_string(game->Find_out_Index_lvl()) + " completed";
    for (auto* text : {&Distance_money_text, &Collision_money_text, &Bonus_money_text})
        if (*text) (*text)->text = "0";
}

void End_game_UI::Distance_Money(float value) {
    write(Distance_money_text, value);
}
void End_game_UI::Collision_Money(float value) {
    write(Collision_money_text, value);
}
void End_game_UI::Bonus_Money(float value) {
    write(Bonus_money_text, value);
}
void End_game_UI::Total_Money(float value) {
    write(Total_money_text, value);
}

void End_game_UI::Preparation() {
    if (Tally_after_end_canvas_bool) return;
    invoke("Delay_Preparation_value_coroutine", 0.5f,
           &End_game_UI::Delay_Preparation_value_coroutine);
}

void End_game_UI::End_canvas_shown() {
    if (!Tally_after_end_canvas_bool || Tally_asked_bool) return;
    Tally_asked_bool = true;
    invoke("Delay_Preparation_value_coroutine", Heading_lead_time,
           &End_game_UI::Delay_Preparation_value_coroutine);
}

void End_game_UI::Delay_Preparation_value_coroutine() {
    if (Results_panel) Results_panel->set_active(true);
    start_routine(Preparation_value_coroutine());
}

platform::Routine End_game_UI::Preparation_value_coroutine() {
    Game_administrator* game = Game_administrator::Instance();
    if (!game) {
        Tally_done_bool = true;
        co_return;
    }
    // What the end of the run paid, not what the figure flew since.
    Distance_money = game->Find_out_paid_distance();
    Collision_money = game->Find_out_paid_collision_money();
    // The bonus as credited: each hit was raised and rounded up on its own, so the total is
    // what the wallet gained.
    Bonus_money += game->Find_out_paid_bonus();

    // The bar fills at a rate that reaches its value in about a second.
    float fill = 0;
    const float rate = Distance_value;
    while (fill < Distance_value) {
        fill += rate * frame_time();
        co_await platform::Wait_seconds{0.001f};
        if (fill > Distance_value) fill = Distance_value;
        // A run past the finish has a share above 1; the bar stops at its back.
        if (Distance_covered_image)
            Distance_covered_image->transform().set_local_scale(
                {std::clamp(fill, 0.0f, 1.0f), 0.7f, 1});
    }

    // Each count takes at most 20 steps; its last step may overshoot for one frame.
    struct Count {
        std::int32_t End_game_UI::*value;
        void (End_game_UI::*show)(float);
    };
    const Count counts[] = {{&End_game_UI::Distance_money, &End_game_UI::Distance_Money},
                            {&End_game_UI::Collision_money, &End_game_UI::Collision_Money},
                            {&End_game_UI::Bonus_money, &End_game_UI::Bonus_Money},
                            {&End_game_UI::Total_money, &End_game_UI::Total_Money}};
    for (const Count& count : counts) {
        if (count.value == &End_game_UI::Total_money)
            Total_money = Distance_money + Collision_money + Bonus_money;
        const std::int32_t value = this->*count.value;
        std::int32_t counter = 0;
        const std::int32_t step =
            static_cast<std::int32_t>(std::ceil(static_cast<float>(value) / 20.0f));
        while (counter < value) {
            counter += step;
            (this->*count.show)(static_cast<float>(counter));
            co_await platform::Wait_seconds{0.0001f};
            if (counter > value) (this->*count.show)(static_cast<float>(value));
        }
    }
    Tally_done_bool = true;
}
