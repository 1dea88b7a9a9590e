// Cost of the physics in the frame: one engine frame (one fixed step with its transform sync
// and contact reports) of a scene with the rag-doll figure thrown into 200 falling boxes,
// against raw Bullet stepping a copy of the same world. Prints the ratio of the two.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/game_types.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/ragdoll_figure.h"
#include "platform/physics/rigid_body.h"
#include "platform/physics/world_impl.h"
#include "platform/scene/engine.h"
#include "platform/scene/scene_loader.h"
#include "platform/scene/scene_object.h"

namespace {

using namespace platform;

// Serves as both the engine's fixed step and the frame time, so that a frame holds one physics
// step. The raw world advances by the same amount.
constexpr float k_step = 0.02f;
// At 0.02 s each, 100 frames cover 2 s of simulated time. Both benchmarks run this many, so the
// ratio of their iteration times is also the ratio of their costs per frame.
constexpr int k_frames = 100;  // per benchmark iteration, from a fresh scene

// The scene: a floor, 200 boxes in a loose heap falling onto it, and the figure thrown at them.
struct Scene {
    Engine engine;
    // Points into the engine above, so it is valid only while this scene lives. It is set at the
    // end of the constructor.
    Physics_world* physics = nullptr;

    Scene() {
        engine.time().fixed_step = k_step;
        Scene_object& floor = engine.create_object("Floor");
        floor.transform().set_position({0, -0.5f, 0});
        floor.add_component<Box_collider>().set_size({60, 1, 60});
        for (int i = 0; i < 200; ++i) {
            Scene_object& box = engine.create_object("Box");
            // Ten columns by five rows by four layers, 0.7 apart for boxes 0.5 wide, so none
            // overlap at the start. Box 137 has x = 7 * 0.7 - 3.15 = 1.75, z = 3 * 0.7 + 6 = 8.1
            // and y = 0.3 + 2 * 0.7 + 2 * 0.05 = 1.8. The i % 3 term staggers neighbours in
            // height.
            float x = static_cast<float>(i % 10) * 0.7f - 3.15f;
            float z = static_cast<float>((i / 10) % 5) * 0.7f + 6;
            float y = 0.3f + static_cast<float>(i / 50) * 0.7f + static_cast<float>(i % 3) * 0.05f;
            box.transform().set_position({x, y, z});
            box.add_component<Rigid_body>();
            box.add_component<Box_collider>().set_size({0.5f, 0.5f, 0.5f});
        }
        std::vector<Load_error> errors;
        // Static, so the loader is built once although every benchmark iteration makes a new
        // scene.
        static Scene_loader loader(game_registry(), Asset_paths());
        Template_ref figure_template = loader.read_template("figure", errors);
        if (!figure_template) {
            std::fprintf(stderr, "bench_physics: %s\n", to_string(errors).c_str());
            std::exit(1);
        }
        Scene_object* figure = engine.instantiate(figure_template, Vec3{0, 1.5f, 0}, Quat{});
        // Each body gets the same velocity, so the figure starts out moving as a whole towards the
        // heap, which begins at z = 6. At 40 units per second a limb covers 0.8 in one step, more
        // than the width of a box.
        for (Rigid_body* b : ragdoll_figure_parts(*figure).bodies) b->set_velocity({0, 2, 40});
        physics = &engine.subsystem<Physics_world>();
        // The ray runs upwards far above everything and its result is dropped. The call has to
        // come before Raw_world copies the constraints, since that copy takes only those already
        // in the Bullet world.
        physics->line_cast({0, 100, 0}, {0, 101, 0});  // links the joints, as the first step would
    }
};

// A plain Bullet world holding copies of the scene's objects, shapes shared.
struct Raw_world {
    // The world keeps pointers to the four members before it. They must stay declared ahead of it,
    // so that they are built first and destroyed last.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    // These own the copies; the Bullet world only refers to them.
    std::vector<std::unique_ptr<btCollisionObject>> objects;
    std::vector<std::unique_ptr<btTypedConstraint>> constraints;

    // Copies the state the source has at this moment and never steps the source. Collision shapes
    // are shared by pointer, so the source must outlive this object.
    explicit Raw_world(detail::World_impl& source) {
        btDiscreteDynamicsWorld& src = source.bt_world();
        world.setGravity(src.getGravity());
        // The same number of solver iterations keeps the work per step comparable.
        world.getSolverInfo().m_numIterations = src.getSolverInfo().m_numIterations;
        // Maps each source body to its copy, so that the constraints below can be attached to the
        // copies.
        std::map<const btRigidBody*, btRigidBody*> copies;
        // The figure's limbs skip each other, as they do in the engine: their own group.
        constexpr int limb_group = 1 << 6;
        for (int i = 0; i < src.getNumCollisionObjects(); ++i) {
            btCollisionObject* o = src.getCollisionObjectArray()[i];
            if (btRigidBody* rb = btRigidBody::upcast(o)) {
                // Bullet stores the inverse mass, with 0 for a body that cannot be moved. An
                // inverse of 0.5 gives mass 2, while 0 stays 0 and skips the inertia calculation.
                float mass = rb->getInvMass() > 0 ? 1 / rb->getInvMass() : 0;
                btVector3 inertia(0, 0, 0);
                if (mass > 0) rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr,
                                                              rb->getCollisionShape(), inertia);
                auto copy = std::make_unique<btRigidBody>(info);
                copy->setWorldTransform(rb->getWorldTransform());
                copy->setLinearVelocity(rb->getLinearVelocity());
                copy->setAngularVelocity(rb->getAngularVelocity());
                copy->setCcdMotionThreshold(rb->getCcdMotionThreshold());
                copy->setCcdSweptSphereRadius(rb->getCcdSweptSphereRadius());
                // A motion threshold above zero is what marks a limb here. A box given continuous
                // collision detection would be put in the limb group too.
                const bool limb = rb->getCcdMotionThreshold() > 0;
                if (limb) {
                    // The mask clears the limbs' own bit, so a limb pair is filtered out while
                    // limbs still meet boxes and floor. Bit 6 lies above the groups Bullet defines
                    // itself.
                    world.addRigidBody(copy.get(), limb_group,
                                       btBroadphaseProxy::AllFilter & ~limb_group);
                } else {
                    world.addRigidBody(copy.get());
                }
                copies[rb] = copy.get();
                objects.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(o->getCollisionShape());
                copy->setWorldTransform(o->getWorldTransform());
                copy->setCollisionFlags(o->getCollisionFlags());
                // The static group with a mask that leaves out static objects is what Bullet gives
                // static bodies by default. It keeps two static objects from being paired.
                world.addCollisionObject(
                    copy.get(), btBroadphaseProxy::StaticFilter,
                    btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
                objects.push_back(std::move(copy));
            }
        }
        for (int i = 0; i < src.getNumConstraints(); ++i) {
            btTypedConstraint* c = src.getConstraint(i);
            // Both bodies must have been copied by the loop above; at() throws for one that was
            // not.
            btRigidBody* a = copies.at(&c->getRigidBodyA());
            btRigidBody* b = copies.at(&c->getRigidBodyB());
            if (auto* cone = dynamic_cast<btConeTwistConstraint*>(c)) {
                auto copy = std::make_unique<btConeTwistConstraint>(*a, *b, cone->getAFrame(),
                                                                    cone->getBFrame());
                copy->setLimit(cone->getSwingSpan1(), cone->getSwingSpan2(), cone->getTwistSpan());
                constraints.push_back(std::move(copy));
            } else if (auto* hinge = dynamic_cast<btHingeConstraint*>(c)) {
                auto copy = std::make_unique<btHingeConstraint>(*a, *b, hinge->getAFrame(),
                                                                hinge->getBFrame());
                // The last three arguments are Bullet's softness, bias and relaxation factors for
                // the limit.
                copy->setLimit(hinge->getLowerLimit(), hinge->getUpperLimit(), 0.9f, 0.3f, 0.0f);
                constraints.push_back(std::move(copy));
            }
            // The flag turns off collisions between the two bodies that the constraint joins.
            world.addConstraint(constraints.back().get(), true);
        }
    }
    // The copies are destroyed before the world, being declared after it, so it must let go of
    // them first. Constraints go before bodies because removing one still touches both of its
    // bodies.
    ~Raw_world() {
        for (auto& c : constraints) world.removeConstraint(c.get());
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

// Every iteration starts from a new scene, because the heap settles and a later stretch would cost
// something else. Building and destroying the scene happen with the timer paused.
void BM_engine_frame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        state.ResumeTiming();
        for (int i = 0; i < k_frames; ++i) scene->engine.step_frame(k_step);
        state.PauseTiming();
        scene.reset();
        state.ResumeTiming();
    }
    // Counts frames as items, so the report also gives frames per second, while the time shown is
    // for all 100 frames.
    state.SetItemsProcessed(state.iterations() * k_frames);
}
BENCHMARK(BM_engine_frame)->Unit(benchmark::kMillisecond);

void BM_raw_bullet_step(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto scene = std::make_unique<Scene>();
        auto raw = std::make_unique<Raw_world>(scene->physics->impl());
        state.ResumeTiming();
        // With zero substeps allowed, Bullet takes one step of exactly the time passed, with no
        // accumulator or interpolation.
        for (int i = 0; i < k_frames; ++i) raw->world.stepSimulation(k_step, 0, k_step);
        state.PauseTiming();
        // The raw world uses shapes that belong to the scene, so it has to go first.
        raw.reset();
        scene.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * k_frames);
}
BENCHMARK(BM_raw_bullet_step)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so that the ratio can be printed at the end.
class Ratio_reporter : public benchmark::ConsoleReporter {
  public:
    // Aggregate rows are skipped, and with repetitions the last one overwrites those before it.
    // The adjusted time is in the benchmark's own display unit, so both benchmarks must keep the
    // same unit for the ratio to mean anything.
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration)
                seconds_[r.run_name.function_name] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The ratio is printed only when both benchmarks ran, which a command-line filter can prevent.
    // Times of 60 and 40 would print 1.50.
    void Finalize() override {
        ConsoleReporter::Finalize();
        auto engine = seconds_.find("BM_engine_frame");
        auto raw = seconds_.find("BM_raw_bullet_step");
        if (engine != seconds_.end() && raw != seconds_.end() && raw->second > 0)
            std::printf("engine frame / raw Bullet step: %.2f\n", engine->second / raw->second);
    }

  private:
    // Time per iteration by function name, in the unit the benchmark reports: milliseconds for
    // both here.
    std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    Ratio_reporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
