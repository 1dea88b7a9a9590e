/*
 * Each flash ramps one blend value up to the damage colour and down again, writing it through
 * Color_step after every wait. The colours recorded at the start stay the base of each blend, so a
 * flash restarted midway does not take a half-blended colour for the body's own.
 */
#include "characters/blinking_effect.h"

#include <algorithm>

using platform::Color;
using platform::Wait_seconds;

void Blinking_effect::on_start() {
    if (Material_body_array.empty()) return;
    // White fills the slots of absent renderers, which keeps both arrays matched by index.
    Default_color_body_array.assign(Material_body_array.size(), Color::white());
    for (size_t i = 0; i < Material_body_array.size(); ++i)
        if (auto& r = Material_body_array[i]) Default_color_body_array[i] = r->material().color();
}

void Blinking_effect::Activation() {
    if (Damage_effect_coroutine) stop_routine(Damage_effect_coroutine);
    if (!Material_body_array.empty()) Damage_effect_coroutine = start_routine(Damage_effect());
}

platform::Routine Blinking_effect::Damage_effect() {
    // With Smoothness 0.25 a flash takes four steps up and four down, so two repetitions make 16
    // steps. Smoothness must be above 0, or s never reaches 1 and the loop does not end.
    float s = 0;
    for (int k = 0; k < Number_repetitions; ++k) {
        while (s < 1) {
            s = s + Smoothness;
            co_await Wait_seconds{Speed_effect_damage};
            Color_step(s);
        }
        while (s > 0) {
            s = s - Smoothness;
            co_await Wait_seconds{Speed_effect_damage};
            Color_step(s);
        }
    }
}

void Blinking_effect::Color_step(float blend) {
    // With Smoothness 0.3 the climb ends near 1.2; the limit turns that into the full damage
    // colour.
    const float t = std::clamp(blend, 0.0f, 1.0f);
    // A renderer listed after the own colours were recorded has no own colour to return to.
    const size_t n = std::min(Material_body_array.size(), Default_color_body_array.size());
    for (size_t i = 0; i < n; ++i)
        if (auto& r = Material_body_array[i])
            r->material().set_color(platform::lerp(Default_color_body_array[i], Color_damage, t));
}
