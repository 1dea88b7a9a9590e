#include "characters/trigger_damage.h"

#include <cmath>

#include "characters/health.h"
#include "platform/physics/collider.h"

Health* Trigger_damage::Victim(platform::Collider& other) const {
    Health* h = other.object().get_component<Health>();
    if (!h || h == My_health.get()) return nullptr;
    if (Player_only && !h->Player_bool) return nullptr;
    return h;
}

void Trigger_damage::on_trigger_enter(platform::Collider& other) {
    if (!Attack_state.empty()) return;  // the stay step hurts, swing by swing
    if (Health* h = Victim(other)) h->Damage_add(Damage, nullptr);
}

long long Trigger_damage::Swing() const {
    // Two entries of the state differ in switch_count, two loops of one entry in the loops done.
    return Anim->switch_count() * 100000 +
           static_cast<long long>(std::floor(Anim->normalized_time()));
}

void Trigger_damage::on_trigger_stay(platform::Collider& other) {
    if (Attack_state.empty() || !Anim || !Anim->is_in_state(Attack_state)) return;
    Health* h = Victim(other);
    if (!h) return;
    const long long swing = Swing();
    auto [it, fresh] = hurt_in_swing_.try_emplace(h, swing);
    if (!fresh && it->second == swing) return;
    it->second = swing;
    h->Damage_add(Damage, nullptr);
}
