/*
 * Describes the probe components to a type registry, tying the names used in scene files to
 * members, accessors and methods. Scenes can only be read against these names once registration
 * has run.
 */
#include "scene_probe.h"

namespace scene_probe {

void register_probe_types(platform::Type_registry& r) {
    // The numbers repeat those of the enum class, gap included, so Fast is 5 and not 2.
    r.add_enum<Probe_mode>({{"Off", 0}, {"Slow", 1}, {"Fast", 5}});
    // Unlike the fields, mass goes through its getter and setter, so each write by way of set_mass
    // also raises mass_sets.
    r.add<Probe>("Probe")
        .field("Count", &Probe::Count)
        .field("Speed", &Probe::Speed)
        .field("Flag", &Probe::Flag)
        .field("Label", &Probe::Label)
        .field("Mode", &Probe::Mode)
        .field("Size", &Probe::Size)
        .field("Offset", &Probe::Offset)
        .field("Tint", &Probe::Tint)
        .field("Target", &Probe::Target)
        .field("Target_probe", &Probe::Target_probe)
        .field("Any", &Probe::Any)
        .field("Spawn", &Probe::Spawn)
        .field("Numbers", &Probe::Numbers)
        .field("Targets", &Probe::Targets)
        .field("Points", &Probe::Points)
        .field("On_fire", &Probe::On_fire)
        .property("mass", &Probe::mass, &Probe::set_mass);
    // Generic because the two calls pass builders of different types. The explicit void and int
    // arguments choose between the overloads of Twice, whose address alone would be ambiguous.
    auto target_methods = [](auto builder) {
        builder.method("Hit", &Probe_target::Hit)
            .method("Set_int", &Probe_target::Set_int)
            .method("Set_float", &Probe_target::Set_float)
            .method("Set_flag", &Probe_target::Set_flag)
            .method("Say", &Probe_target::Say)
            .template method<void>("Twice", &Probe_target::Twice)
            .template method<int>("Twice", &Probe_target::Twice);
    };
    target_methods(r.add<Probe_target>("Probe_target"));
    target_methods(r.add<Probe_target_special>("Probe_target_special"));
    r.add<Probe_other>("Probe_other");
}

}  // namespace scene_probe
