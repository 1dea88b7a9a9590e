/*
 * Tests how Health takes damage: hit points kept between zero and full, the order of death and
 * harm animations, the interface bar, the flash, the attack delegate, and what happens to the
 * object on death. Most tests share the Health_owner fixture, which wires an inactive owner to
 * small recorders. A test adjusts the fields, calls start() to activate the owner and fix its full
 * health, then sends damage through hit(), which cross-checks the visible signs of a hit against
 * each other. Two parameterised suites run tables of damage sequences and death settings through
 * that path.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "characters/blinking_effect.h"
#include "characters/game_character.h"
#include "characters/health.h"
#include "course/ragdoll_active.h"
#include "game/game_types.h"
#include "platform/animation/state_behaviour.h"
#include "platform/particles/particle_effect.h"
#include "platform/scene/scene_loader.h"
#include "platform/ui/ui_image.h"
#include "support/asset_folder.h"
#include "support/level_fixture.h"

using namespace platform;
using namespace test_support;

namespace {

class Attacker : public Game_character {};

// Hears Killer_attack_delegate.
class Attack_log : public Behaviour {
  public:
    // Matches the delegate's signature. The size of the list counts accepted hits, and null
    // attackers are stored too, so a hit without a killer still counts.
    void Told(Game_character* attacker) { attackers.push_back(attacker); }
    std::vector<Game_character*> attackers;
};

// Writes the name of every state its controller enters.
class Enter_log : public State_behaviour {
  public:
    // Keeps a pointer to the caller's vector, so the behaviours on "Harm" and "Death" write into
    // one list and the order between the two states can be checked.
    explicit Enter_log(std::vector<std::string>& out) : out_(&out) {}
    void on_state_enter(Animator&, const Animation_state& state) override {
        out_->push_back(state.name);
    }

  private:
    std::vector<std::string>* out_;
};

// A level whose interface has a health bar and a damage animation, and an owner whose Health
// has a controller ("Idle", "Harm", "Death"), a flash and a listener.
class Health_owner : public ::testing::Test {
  protected:
    // The owner starts inactive, so nothing on it is created until start(). Tests can still change
    // the Health fields or add components, such as a ragdoll, before that.
    Health_owner() : owner(w.inactive_object("Owner")) {
        bar = &w.engine().create_child(level.ui->object(), "Bar").add_component<Ui_image>();
        level.ui->Health_image = bar;
        damage_anim = &level.ui->object().add_component<Animator>();
        damage_anim->add_state("Shown");
        damage_anim->add_state("Damage");
        level.ui->Damage_anim = damage_anim;

        anim = &owner.add_component<Animator>();
        for (const char* state : {"Idle", "Harm", "Death"}) anim->add_state(state);
        anim->add_behaviour<Enter_log>("Harm", entered);
        anim->add_behaviour<Enter_log>("Death", entered);
        auto& part = w.engine().create_child(owner, "Skin").add_component<Renderer>(Mesh::cube());
        blink = &owner.add_component<Blinking_effect>();
        blink->Material_body_array = {&part};
        health = &owner.add_component<Health>();
        // Only a Health marked as the player's is shown on the interface bar, which many checks
        // here rely on.
        health->Player_bool = true;
        health->Blinking_effect_script = blink;
        log = &owner.add_component<Attack_log>();
        health->Killer_attack_delegate.add(log, &Attack_log::Told);

        Scene_object& a = w.object("Attacker");
        attacker = &a.add_component<Attacker>();
        // Body is already set here because adding the character to an active object supplies a
        // Rigid_body at once. Being kinematic keeps the attacker from falling while frames run.
        attacker->Body->set_kinematic(true);
    }
    void start() {
        level.start();
        owner.set_active(true);
        // One frame lets Health record its full health and pick up its controller. The log is then
        // cleared, so entries seen later come from the test's own hits.
        w.step_frames(1);
        entered.clear();
    }

    // One hit; true when it was accepted, after checking that every sign of a hit agrees.
    bool hit(int damage, Game_character* killer) {
        // These four values are taken before the hit, and acceptance is judged by comparing them
        // afterwards. The delegate decides the result; the damage animation, the flash and the
        // state log must then agree with it.
        const size_t told = log->attackers.size();
        const long long damage_plays = damage_anim->switch_count();
        const Routine_handle flash = blink->Damage_effect_coroutine;
        const size_t entries = entered.size();
        health->Damage_add(damage, killer);
        EXPECT_EQ(health->Killer.get(), killer) << "the killer is recorded whatever follows";
        const bool accepted = log->attackers.size() == told + 1;
        EXPECT_EQ(damage_anim->switch_count() - damage_plays, accepted ? 1 : 0);
        // A new flash replaces the stored routine handle, so a changed handle means that
        // Activation ran again, even if an earlier flash was still going.
        EXPECT_EQ(blink->Damage_effect_coroutine != flash, accepted);
        if (accepted) {
            EXPECT_EQ(log->attackers.back(), killer);
            // Holds for a killing hit as well, since "Death" is entered first and "Harm" after it.
            EXPECT_EQ(entered.back(), "Harm");
            EXPECT_TRUE(damage_anim->is_in_state("Damage"));
        } else {
            EXPECT_EQ(entered.size(), entries) << "a refused hit plays nothing";
        }
        return accepted;
    }

    // Members are constructed in declaration order, so the world must stay ahead of the level and
    // the owner, which are both built from it.
    Test_world w;
    Level_fixture level{w};
    Scene_object& owner;
    Ui_image* bar = nullptr;
    Animator* damage_anim = nullptr;
    Animator* anim = nullptr;
    Blinking_effect* blink = nullptr;
    Health* health = nullptr;
    Attack_log* log = nullptr;
    Attacker* attacker = nullptr;
    std::vector<std::string> entered;
};

// One row of the damage table: the starting state, the damages dealt in order, and the expected
// outcome. A negative damage heals.
struct Hit_case {
    const char* name;
    int hit_points;
    bool undying;
    std::vector<int> damages;
    int accepted;      // hits that went through
    int health_after;  // Health_active at the end
    bool alive_after;
    float bar_after;  // the health bar after the last accepted hit
};

void PrintTo(const Hit_case& c, std::ostream* os) {
    *os << c.name;
}

class Hits : public Health_owner, public ::testing::WithParamInterface<Hit_case> {};

TEST_P(Hits, ChangeTheHitPointsWithinZeroAndTheFullHealth) {
    const Hit_case& c = GetParam();
    // Set before start(), because the first frame copies this value into Health_default, the upper
    // limit for healing.
    health->Health_active = c.hit_points;
    health->No_death_bool = c.undying;
    start();
    EXPECT_EQ(health->Health_default, c.hit_points) << "the full health is fixed at the start";
    int accepted = 0;
    for (size_t i = 0; i < c.damages.size(); ++i) {
        SCOPED_TRACE("hit " + std::to_string(i) + " of " + std::to_string(c.damages[i]));
        const bool alive_before = health->Alive_bool;
        // A marker value put back before each hit. If the hit is refused the bar must still read
        // 0.5, which shows that nothing was reported to the interface.
        bar->set_fill_amount(0.5f);
        // Alternates between a real attacker and none, so hits without a killer go through the
        // same checks.
        Game_character* killer = i % 2 ? nullptr : attacker;
        const bool ok = hit(c.damages[i], killer);
        accepted += ok;
        // Being alive before the hit is the only condition for acceptance: zero damage, healing at
        // full health and hits on an undying owner at 0 all count.
        EXPECT_EQ(ok, alive_before);
        EXPECT_GE(health->Health_active, 0);
        EXPECT_LE(health->Health_active, health->Health_default);
        if (ok) {
            // A full health of 0 would divide by zero, so the expected fraction is then 0.
            const float fraction = health->Health_default > 0
                                       ? static_cast<float>(health->Health_active) /
                                             static_cast<float>(health->Health_default)
                                       : 0;
            EXPECT_FLOAT_EQ(bar->fill_amount(), fraction) << "the fraction after the change";
        } else {
            EXPECT_EQ(bar->fill_amount(), 0.5f) << "no report from a dead health";
        }
        // Runs only for the hit that kills, when the log must hold at least "Death" followed by
        // "Harm".
        if (alive_before && !health->Alive_bool) {
            ASSERT_GE(entered.size(), 2u);
            EXPECT_EQ(entered[entered.size() - 2], "Death") << "then Harm, in the same frame";
        }
    }
    EXPECT_EQ(accepted, c.accepted);
    EXPECT_EQ(health->Health_active, c.health_after);
    EXPECT_EQ(health->Alive_bool, c.alive_after);
    EXPECT_EQ(health->Find_out_Alive(), c.alive_after);
    EXPECT_EQ(std::count(entered.begin(), entered.end(), "Death"), c.alive_after ? 0 : 1)
        << "death comes once";
    // If a hit was refused, the bar still holds the 0.5 marker instead of a result, so the final
    // value is compared only when every hit went through.
    if (c.accepted > 0 && c.accepted == static_cast<int>(c.damages.size())) {
        EXPECT_FLOAT_EQ(bar->fill_amount(), c.bar_after);
    }
}

// Healing_is_capped goes 10 - 3 = 7, then 7 + 1 = 8, then 8 + 5 = 13, which is cut to 10.
// Undying_heals_from_0 goes 10 to 0 and back to 4, so the bar shows 4 / 10 = 0.4. Zero_hit_points
// dies on a hit of 0, and the heal of 3 is then refused. Heal_of_any_size subtracts the smallest
// int from 5, which does not fit in an int, yet must end at 10. That number is written as
// -2147483647 - 1 because 2147483648 is itself too large for an int literal.
INSTANTIATE_TEST_SUITE_P(
    Health, Hits,
    ::testing::Values(
        Hit_case{"Partial", 10, false, {3}, 1, 7, true, 0.7f},
        Hit_case{"Exact_kill", 10, false, {4, 6}, 2, 0, false, 0},
        Hit_case{"Overkill_leaves_0", 10, false, {25}, 1, 0, false, 0},
        Hit_case{"Healing_is_capped", 10, false, {3, -1, -5}, 3, 10, true, 1},
        Hit_case{"Heal_at_full_is_still_a_hit", 10, false, {-4}, 1, 10, true, 1},
        Hit_case{"Death_zone_kills_999999", 999999, false, {999999}, 1, 0, false, 0},
        Hit_case{"Undying_rests_at_0", 10, true, {12, 5, 0}, 3, 0, true, 0},
        Hit_case{"Undying_heals_from_0", 10, true, {10, -4}, 2, 4, true, 0.4f},
        Hit_case{"Dead_takes_no_hit", 10, false, {10, 3, -5}, 1, 0, false, 0},
        Hit_case{"Zero_hit_points_die_at_the_first_hit", 0, false, {0, -3}, 1, 0, false, 0},
        Hit_case{"Heal_of_any_size", 10, false, {5, -2147483647 - 1}, 2, 10, true, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Health_owner, AKillingHitOnARagdollSwitchesItAndKeepsTheObjectWhateverTheDestroyFlag) {
    auto& ragdoll = owner.add_component<Ragdoll_active>();
    health->Ragdoll_script = ragdoll;
    // Set on purpose together with the ragdoll, to show that the ragdoll takes precedence over
    // removal.
    health->Death_destroy_bool = true;
    start();
    Ref<Scene_object> kept = owner;
    hit(10, attacker);
    EXPECT_TRUE(ragdoll.Active_bool);
    // Removal happens at the end of a frame, so frames must pass before the object can be said to
    // have stayed.
    w.step_frames(2);
    EXPECT_TRUE(kept) << "limp, not removed";
}

// object_stays is the opposite of destroy_flag in both rows, since no ragdoll is involved here.
struct Death_case {
    const char* name;
    bool destroy_flag;
    bool object_stays;
};

void PrintTo(const Death_case& c, std::ostream* os) {
    *os << c.name;
}

class Deaths : public Health_owner, public ::testing::WithParamInterface<Death_case> {};

// The death effect comes from a template of one particle effect.
TEST_P(Deaths, CopyTheDeathEffectAndRemoveTheObjectOnlyWhenAsked) {
    Asset_folder folder;
    // The template carries a rotation of 90 degrees so that the identity check below proves the
    // copy does not inherit it.
    folder.write_template("Puff", R"({"name": "Puff", "rotation": [0, 90, 0],
        "components": [{"type": "Particle_effect", "looping": false}]})");
    Scene_loader loader(game_registry(), folder.paths());
    std::vector<Load_error> errors;
    health->Death_PS = loader.read_template("Puff", errors);
    ASSERT_TRUE(health->Death_PS) << to_string(errors);
    health->Death_destroy_bool = GetParam().destroy_flag;
    Scene_object& parent = w.object("Parent");
    parent.transform().set_position({1, 1, 1});
    // With a parent away from the origin, the owner's local and world positions differ, so the
    // position check would notice if the effect used the wrong one.
    owner.transform().set_parent(&parent.transform());
    owner.transform().set_position({3, 2, 7});
    start();
    Ref<Scene_object> kept = &owner;

    // 4 of the default 10 points leaves 6, so this hit wounds without killing; the next one takes
    // exactly the rest.
    hit(4, nullptr);
    EXPECT_EQ(w.engine().find_object("Puff"), nullptr) << "only death copies the effect";
    hit(6, nullptr);
    EXPECT_FALSE(health->Alive_bool);
    Scene_object* puff = w.engine().find_object("Puff");
    ASSERT_NE(puff, nullptr);
    EXPECT_EQ(puff->transform().position(), (Vec3{3, 2, 7}));
    EXPECT_EQ(puff->transform().rotation(), Quat::identity()) << "no rotation";
    EXPECT_EQ(puff->transform().parent(), nullptr) << "no parent";
    EXPECT_TRUE(kept) << "removal waits for the end of the frame";
    w.step_frames(1);
    EXPECT_EQ(static_cast<bool>(kept), GetParam().object_stays);
    EXPECT_NE(w.engine().find_object("Puff"), nullptr) << "the effect lives on";
}

INSTANTIATE_TEST_SUITE_P(Health, Deaths,
                         ::testing::Values(Death_case{"Destroy_flag", true, false},
                                           Death_case{"Stays_dead", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Health_owner, TheOwnControllerReplacesTheSceneOneAtTheStart) {
    // Built outside any engine, so the values read are the plain construction defaults.
    Health fresh;
    EXPECT_EQ(fresh.Health_active, 10);
    EXPECT_TRUE(fresh.Alive_bool);
    EXPECT_FALSE(fresh.Player_bool || fresh.No_death_bool || fresh.Death_destroy_bool);
    EXPECT_TRUE(fresh.Killer_attack_delegate.empty());

    Scene_object& elsewhere = w.object("Elsewhere");
    auto& other_anim = elsewhere.add_component<Animator>();
    // A different controller is assigned first. The start must replace it with the Animator on the
    // owner itself, while bare_health, having none beside it, keeps what it was given.
    health->Anim = other_anim;
    auto& plain = elsewhere.add_component<Health>();
    Scene_object& bare = w.object("Bare");
    auto& bare_health = bare.add_component<Health>();
    bare_health.Anim = other_anim;
    start();
    EXPECT_EQ(health->Anim.get(), anim);
    EXPECT_EQ(health->My_transform.get(), &owner);
    EXPECT_EQ(bare_health.Anim.get(), &other_anim) << "kept without a controller of its own";
    EXPECT_EQ(plain.Anim.get(), &other_anim);
}

TEST_F(Health_owner, TheBarShowsEveryPlayerHealthOfTheSceneTogether) {
    // A figure of three parts: the owner (10 points), a leg of 30 and an arm of 60.
    auto& leg = w.object("Leg").add_component<Health>();
    // The bar is the sum of current points over the sum of full points for the player's parts: 10
    // + 30 + 60 = 100 at the start. The leg losing 15 gives 85 / 100, and the owner dying gives (0
    // + 15 + 60) / 100 = 0.75. The arm is already full, so healing it by 5 changes nothing.
    leg.Player_bool = true;
    leg.Health_active = 30;
    auto& arm = w.object("Arm").add_component<Health>();
    arm.Player_bool = true;
    arm.Health_active = 60;
    auto& enemy = w.object("Enemy").add_component<Health>();
    enemy.Health_active = 50;  // not the player's: never on the bar
    start();

    leg.Damage_add(15, nullptr);
    EXPECT_FLOAT_EQ(bar->fill_amount(), 85.0f / 100.0f) << "the legs losing 15 shows on the bar";
    enemy.Damage_add(20, nullptr);
    EXPECT_FLOAT_EQ(bar->fill_amount(), 0.85f);
    health->Damage_add(10, nullptr);
    EXPECT_FLOAT_EQ(bar->fill_amount(), 75.0f / 100.0f) << "a dead part counts as empty";
    arm.Damage_add(-5, nullptr);
    EXPECT_FLOAT_EQ(bar->fill_amount(), 0.75f) << "healing stops at the part's own full health";
}

TEST(Health, APlayerHealthWithoutAnInterfaceAndWithoutOptionalPartsStillTakesHits) {
    Test_world w;
    Ref<Scene_object> lonely = w.object("Lonely");
    auto& health = lonely->add_component<Health>();
    // The player flag makes Health report to an interface, and this world has none. There is also
    // no controller, flash, death effect or ragdoll, so each of these must be optional.
    health.Player_bool = true;
    w.step_frames(1);
    health.Damage_add(3, nullptr);
    EXPECT_EQ(health.Health_active, 7);
    health.Damage_add(7, nullptr);
    EXPECT_FALSE(health.Alive_bool);
    // Death without Death_destroy_bool leaves the object in place even after the frame has ended.
    w.step_frames(1);
    EXPECT_TRUE(lonely);
}

}  // namespace
