#pragma once
// The end-of-run panel: when the run ends it fills a bar to the share of the course covered and
// counts up the distance money, the collision money, the bonus and the total, one after the
// other. It computes its own figures from the game state; it pays nothing.

#include <cstdint>

#include "core/singleton.h"
#include "platform/scene/ref.h"
#include "platform/time/routine.h"

namespace platform {
class Ui_image;
class Ui_text;
}  // namespace platform

class End_game_UI : public Singleton<End_game_UI> {
public:
    platform::Ref<platform::Ui_text> Distance_money_text;
    std::int32_t Distance_money = 0;
    platform::Ref<platform::Ui_text> Collision_money_text;
    std::int32_t Collision_money = 0;
    platform::Ref<platform::Ui_text> Bonus_money_text;
    std::int32_t Bonus_money = 0;
    platform::Ref<platform::Ui_text> Total_money_text;
    std::int32_t Total_money = 0;
    // The distance bar; its horizontal local scale is the fill.
    platform::Ref<platform::Ui_image> Distance_covered_image;
    // Share of the course covered (1 = the whole way), kept up to date by the flight control.
    float Distance_value = 0;
    platform::Ref<platform::Ui_text> Win_text;
    // Shown when the tally starts, so that the count is seen on a loss as on a win (the end
    // canvases come later); may be absent.
    platform::Ref<platform::Scene_object> Results_panel;
    // Waits for the end canvas, so that its heading comes first and the figure has landed (or
    // the finish's slow beat is over), then tallies Heading_lead_time seconds later; when clear,
    // the tally starts half a second after the end.
    bool Tally_after_end_canvas_bool = false;
    float Heading_lead_time = 0.4f;

    void Change_Distance_covered(float value) { Distance_value = value; }
    // True once the tally has counted the total (headless runs wait for it).
    bool Find_out_tally_done() const { return Tally_done_bool; }
    // The text setters write the number in decimal (whole numbers as plain digits).
    void Distance_Money(float value);
    void Collision_Money(float value);
    void Bonus_Money(float value);
    void Total_Money(float value);

    // Told by the in-game interface when it shows the win or lose canvas.
    void End_canvas_shown();

    void on_start() override;

private:
    // Reached through the game state's end-of-run event.
    void Preparation();
    // Reached by a delayed call under exactly this name; starts the tally.
    void Delay_Preparation_value_coroutine();
    platform::Routine Preparation_value_coroutine();

    bool Tally_done_bool = false;
    bool Tally_asked_bool = false;
};
