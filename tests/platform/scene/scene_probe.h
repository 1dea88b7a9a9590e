#pragma once
// Component types with a field of every kind, for the scene file tests.

#include <string>
#include <vector>

#include "platform/scene/behaviour.h"
#include "platform/scene/callback_list.h"
#include "platform/scene/type_registry.h"

namespace scene_probe {

enum class Probe_mode { Off = 0, Slow = 1, Fast = 5 };

// The target of references and event listeners; it notes every call it receives.
class Probe_target : public platform::Behaviour {
  public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Set_int(int v) { calls.push_back("Set_int " + std::to_string(v)); }
    void Set_float(float v) { calls.push_back("Set_float " + std::to_string(v)); }
    void Set_flag(bool v) { calls.push_back(v ? "Set_flag true" : "Set_flag false"); }
    void Say(const std::string& v) { calls.push_back("Say " + v); }
    void Twice() { calls.push_back("Twice"); }
    void Twice(int v) { calls.push_back("Twice " + std::to_string(v)); }
};

// A class derived from the target: fits fields that take a Probe_target.
class Probe_target_special : public Probe_target {};

// An unrelated component type.
class Probe_other : public platform::Behaviour {};

class Probe : public platform::Behaviour {
  public:
    int Count = 7;
    float Speed = 0.5f;
    bool Flag = true;
    std::string Label = "probe";
    Probe_mode Mode = Probe_mode::Slow;
    platform::Vec2 Size{1, 2};
    platform::Vec3 Offset{0, 1, 0};
    platform::Color Tint = platform::Color::white();
    platform::Ref<platform::Scene_object> Target;
    platform::Ref<Probe_target> Target_probe;
    platform::Ref<platform::Component> Any;
    platform::Template_ref Spawn;
    std::vector<int> Numbers;
    std::vector<platform::Ref<Probe_target>> Targets;
    std::vector<platform::Vec3> Points;
    platform::Event On_fire;

    float mass() const { return mass_; }
    void set_mass(float m) {
        mass_ = m;
        ++mass_sets;
    }
    int mass_sets = 0;
    int count_at_create = -1;  // Count as on_create saw it
    void on_create() override { count_at_create = Count; }

  private:
    float mass_ = 1;
};

// Registers the types above, and the enum.
void register_probe_types(platform::Type_registry& registry);

}  // namespace scene_probe
