#pragma once
// Hit points and death of a damageable object. Every accepted hit tells the subscribers who
// struck, flashes the body and plays "Harm"; the hit that leaves 0 or less kills (unless the
// health is undying): the death effect is copied, "Death" plays, and the object goes limp or,
// without a rag-doll and when asked to, is destroyed. The player's health also drives the
// in-game interface's health bar and damage animation; the bar shows every player health of
// the scene together (a figure carries one per limb). Death never ends the run by itself.

#include <cstdint>

#include "characters/blinking_effect.h"
#include "course/ragdoll_active.h"
#include "platform/animation/animator.h"
#include "platform/scene/behaviour.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/template_ref.h"

class Game_character;

// Told the attacker of a hit; the attacker may be null.
using Killer_attack = void(Game_character*);

class Health : public platform::Behaviour {
  public:
    // Told after every accepted hit, with the attacker (may be null).
    platform::Callback_list<Killer_attack> Killer_attack_delegate;
    // This is the player's health: it reports to the in-game interface.
    bool Player_bool = false;
    // Current hit points; the value when the behaviour starts is also the full health.
    std::int32_t Health_active = 10;
    // The full health, the ceiling of Health_active; fixed when the behaviour starts.
    std::int32_t Health_default = 0;
    // Plays "Harm" and "Death"; the own object's controller replaces it at the start.
    platform::Ref<platform::Animator> Anim;
    // Undying: hit points stop at 0 and death never comes.
    bool No_death_bool = false;
    // Destroy the object when it dies without a rag-doll.
    bool Death_destroy_bool = false;
    // The attacker named by the latest hit, dead or alive; may be absent.
    platform::Ref<Game_character> Killer;
    // Copied at the object's position when it dies; optional.
    platform::Template_ref Death_PS;
    // Goes limp when the owner dies; optional.
    platform::Ref<Ragdoll_active> Ragdoll_script;
    // Flashes on every accepted hit; optional.
    platform::Ref<Blinking_effect> Blinking_effect_script;
    bool Alive_bool = true;
    // Raised after every accepted hit (the scene binds the hurt sound).
    platform::Event Hit_event;
    // The own object; the death effect is copied at its position. Set when the behaviour starts.
    platform::Ref<platform::Scene_object> My_transform;

    // One hit of `damage` hit points (negative heals) by `killer` (may be null). A dead health
    // only records the killer.
    void Damage_add(std::int32_t damage, Game_character* killer);
    bool Find_out_Alive() const { return Alive_bool; }

    void on_start() override;

  private:
    // Adds the signed change, keeps the result within 0 and the full health, and dies at 0.
    void Change_health(std::int64_t change);
    void Death();
    // The player's hit points over the player's full health, over every player health of the
    // scene.
    float Player_fraction() const;
};
