#include "characters/trigger_damage.h"

#include "characters/health.h"
#include "platform/physics/collider.h"

void Trigger_damage::on_trigger_enter(platform::Collider& other) {
    Health* h = other.object().get_component<Health>();
    if (h && h != My_health.get()) h->Damage_add(Damage, nullptr);
}
