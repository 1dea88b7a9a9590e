#include "characters/health.h"

#include <algorithm>

#include "characters/game_character.h"
#include "hud/interface_administrator.h"

void Health::on_start() {
    My_transform = &object();
    if (auto* own = get_component<platform::Animator>()) Anim = own;
    Health_default = Health_active;
}

void Health::Damage_add(std::int32_t damage, Game_character* killer) {
    Killer = killer;
    if (!Alive_bool) return;
    Change_health(-static_cast<std::int64_t>(damage));
    if (!Killer_attack_delegate.empty()) Killer_attack_delegate.invoke(killer);
    if (Player_bool) {
        if (auto* ui = Interface_administrator::Instance()) ui->Damage_anim_effect();
    }
    if (Anim) Anim->play("Harm");
    if (Blinking_effect_script) Blinking_effect_script->Activation();
    Hit_event.invoke();
}

void Health::Change_health(std::int64_t change) {
    // Summed in 64 bits, so a hit or heal of any size lands within 0 and the full health.
    const std::int64_t result = static_cast<std::int64_t>(Health_active) + change;
    if (result <= 0) {
        Health_active = 0;
        if (!No_death_bool) {
            if (Death_PS) {
                const platform::Vec3 at =
                    My_transform ? My_transform->transform().position() : transform().position();
                engine().instantiate(Death_PS, at, platform::Quat::identity());
            }
            Death();
        }
    } else {
        Health_active = static_cast<std::int32_t>(std::min<std::int64_t>(result, Health_default));
    }
    if (Player_bool) {
        if (auto* ui = Interface_administrator::Instance()) ui->Health_info(Player_fraction());
    }
}

float Health::Player_fraction() const {
    // Summed over the player's healths, so that the legs losing points shows on the bar too. A
    // full health of 0 or less has no share: such a health counts as empty.
    std::int64_t active = 0, full = 0;
    auto add = [&](const Health& h) {
        if (!h.Player_bool || h.Health_default <= 0) return;
        active += h.Health_active;
        full += h.Health_default;
    };
    add(*this);  // counted even while its object is inactive
    for (const Health* h : engine().find_all_active<Health>())
        if (h != this) add(*h);
    if (full <= 0) return 0.0f;
    return static_cast<float>(static_cast<double>(active) / static_cast<double>(full));
}

void Health::Death() {
    Alive_bool = false;
    if (Anim) Anim->play("Death");
    if (Ragdoll_script) {
        Ragdoll_script->Active_change(true);
        return;
    }
    if (Death_destroy_bool) destroy(object());
}
