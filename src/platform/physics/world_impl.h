#pragma once
// The Bullet world behind Physics_world. Internal to src/platform/physics/.

#include <btBulletDynamicsCommon.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "platform/physics/collider.h"
#include "platform/physics/joint.h"
#include "platform/physics/physics_types.h"
#include "platform/physics/rigid_body.h"

namespace platform {
class Engine;
class Transform;
}  // namespace platform

namespace platform::detail {

struct Body_entry;
struct Collider_entry;

// What a Bullet collision object stands for (its user pointer).
struct Bt_owner {
    Body_entry* body = nullptr;          // the body it moves with
    Collider_entry* collider = nullptr;  // set on the own objects of static and trigger colliders
};

// A collider's Bullet shape with the mesh data it points into.
struct Shape_data {
    std::unique_ptr<btCollisionShape> shape;  // null for an empty or broken mesh
    std::unique_ptr<btTriangleIndexVertexArray> arrays;
    std::vector<btScalar> vertices;
    std::vector<int> indices;
};

struct Collider_entry {
    Collider* collider = nullptr;
    std::uint64_t serial = 0;    // new for each registration; contacts are keyed by it
    Body_entry* body = nullptr;  // the body it moves with, or null when static
    bool trigger = false;
    int layer = 0;
    Shape_data shape;
    // Static and trigger colliders have an object of their own; solid colliders of a body are
    // children of the body's shape.
    std::unique_ptr<btCollisionObject> object;
    Bt_owner owner;
    std::uint64_t chain_revision = 0;
    bool in_body_shape = false;
    bool refilter = false;  // its broadphase pairs must be filtered again
};

struct Body_entry {
    Rigid_body* rb = nullptr;
    std::uint64_t serial = 0;
    std::unique_ptr<btRigidBody> body;
    std::unique_ptr<btCompoundShape> compound;  // unless one centred collider is the shape
    std::vector<Collider_entry*> attached;      // solids and riding triggers, by serial
    std::vector<Collider_entry*> shape_parts;   // collider of each compound child, or the one
    Bt_owner owner;
    bool dirty = true;  // Bullet state must be rebuilt from the component
    bool in_world = false;
    bool kinematic = false;  // as Bullet has it
    int layer = 0;
    // The root of its hierarchy when it keeps out of its own hierarchy's bodies, else null.
    const Transform* no_self_collision_root = nullptr;
    unsigned own_revision = 0;
    std::uint64_t chain_revision = 0;
    btVector3 velocity_before{0, 0, 0};
};

struct Joint_entry {
    Joint* joint = nullptr;
    std::unique_ptr<btTypedConstraint> constraint;
    Body_entry* own = nullptr;
    Body_entry* other = nullptr;
    btTransform frame_own, frame_other;
    bool frames_set = false;
};

// Collision filter groups. Broadphase pairs go through our own filter (layers, triggers, body
// kinds); the groups only keep continuous-collision sweeps of dynamic bodies to static and
// kinematic objects, so that the limbs of one figure moving together do not stop each other.
inline constexpr int k_group_fixed = 1;
inline constexpr int k_group_dynamic = 2;
inline constexpr int k_mask_all = -1;

btVector3 to_bt(Vec3 v);
btQuaternion to_bt(Quat q);
Vec3 from_bt(const btVector3& v);
Quat from_bt(const btQuaternion& q);
// World pose (unscaled) of a transform.
btTransform world_pose(const Transform& t);
// A stamp of the revisions of a transform and its ancestors: it changes whenever the world pose
// may have changed.
std::uint64_t chain_stamp(const Transform& t);

// Bullet's world with its sweep contacts in view: their points are not where the objects touch.
struct Bt_world : btDiscreteDynamicsWorld {
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    const btAlignedObjectArray<btPersistentManifold*>& predictive_manifolds() const {
        return m_predictiveManifolds;
    }
};

class World_impl {
  public:
    explicit World_impl(Engine& engine);
    ~World_impl();
    World_impl(const World_impl&) = delete;
    World_impl& operator=(const World_impl&) = delete;

    // --- Components ---------------------------------------------------------------------
    void add_body(Rigid_body& rb);
    void remove_body(Rigid_body& rb);
    // The body's flags, mass or shape changed: rebuilt before the next step or Bullet use.
    void mark_dirty(Body_entry& b) {
        b.dirty = true;
        pending_rebuilds_ = true;
    }
    // Brings the Bullet body up to date with its component now.
    void make_current(Body_entry& b);
    void update_ccd(Body_entry& b);
    void update_gravity(Body_entry& b);

    void add_collider(Collider& c);
    void remove_collider(Collider& c);
    // Kind (solid or trigger) or size changed.
    void collider_changed(Collider& c);

    void add_joint(Joint& j);
    void remove_joint(Joint& j);
    void joint_changed(Joint& j, bool new_frame);

    void component_destroyed(Component& c);
    // Every loaded scene goes at once: drops every body, collider and joint without removing
    // them one by one (which walks Bullet's pairs for each) and starts a fresh Bullet world
    // with the same settings. Components keep their own state and no longer have entries.
    void drop_everything();

    // --- The step and queries -------------------------------------------------------------
    void step(float dt);
    std::optional<Ray_hit> ray_test(Vec3 from, Vec3 to, Layer_mask mask, Query_triggers triggers);
    std::uint64_t pose_hash() const;

    // --- Settings -------------------------------------------------------------------------
    Vec3 gravity() const { return gravity_; }
    void set_gravity(Vec3 g);
    bool queries_hit_triggers = true;
    bool layers_collide(int a, int b) const { return (matrix_[a] >> b) & 1u; }
    void set_layers_collide(int a, int b, bool on);
    int solver_iterations() const;
    void set_solver_iterations(int n);

    size_t body_count() const { return bodies_.size(); }
    size_t collider_count() const { return colliders_.size(); }
    long long steps() const { return steps_; }
    double bullet_step_seconds() const { return bullet_step_seconds_; }

    btDiscreteDynamicsWorld& bt_world();
    const btDiscreteDynamicsWorld& bt_world() const { return *world_; }

  private:
    struct Filter;
    struct Trigger_dispatcher;
    struct Pair_key {
        std::uint64_t a = 0, b = 0;  // serials, a < b
        bool operator==(const Pair_key&) const = default;
        bool operator<(const Pair_key& o) const { return a != o.a ? a < o.a : b < o.b; }
    };
    // One manifold's part in a pair of colliders: all its points, or one point of a manifold
    // between bodies made of several colliders.
    struct Pair_record {
        Pair_key key;
        Collider_entry* ea;
        Collider_entry* eb;
        const btPersistentManifold* manifold;
        int point;     // -1: every point of the manifold
        bool swapped;     // the manifold's first object is eb
        bool acting;      // a point overlaps, or the solver pushed it apart in this step
        bool predictive;  // made by a continuous-collision sweep (see copy_points)
    };
    // A contact point of a pair that began, seen from ea.
    struct Point_data {
        btVector3 on_a, on_b, normal_b_to_a;
        float distance;
    };
    enum class Report_kind { collision_enter, trigger_enter, trigger_stay, trigger_exit };
    struct Report {
        Report_kind kind;
        Pair_key key;
        size_t first_point = 0, point_count = 0;  // into points_ (collision enter only)
        // The entries of key.a and key.b when the report was made; good while no collider has
        // left the world since (entries_dropped_ is unchanged).
        Collider_entry* ea = nullptr;
        Collider_entry* eb = nullptr;
    };
    // Makes the Bullet world and its parts, empty.
    void make_bullet_world();

    Collider_entry* make_collider_entry(Collider& c, Body_entry* body);
    // `rebuild`: rebuild the body that carries it (false when that body goes too).
    void drop_collider_entry(Collider_entry* e, bool rebuild);
    Shape_data build_shape(const Collider& c) const;
    // The Bullet object of a static or trigger collider.
    void make_own_object(Collider_entry& e);
    void place_own_object(Collider_entry& e);
    Body_entry* body_for(const Collider& c) const;
    void reattach_colliders_under(Scene_object& root);
    void rebuild_body(Body_entry& b);
    void remove_body_from_world(Body_entry& b);
    void add_body_to_world(Body_entry& b);
    void relink_joints();
    void link_joint(Joint_entry& j);
    void unlink_joint(Joint_entry& j);

    void flush();
    void sync_from_transforms();
    void write_back();
    void collect_contacts();
    void deliver_reports();
    bool reportable(const Collider_entry* e) const;
    Collider_entry* find(std::uint64_t serial) const;
    Collider_entry* collider_of_point(const btCollisionObject* o, int index) const;

    Engine* engine_;
    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btDbvtBroadphase> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<Bt_world> world_;
    std::unique_ptr<Filter> filter_;
    std::unique_ptr<btRigidBody> fixed_body_;

    std::vector<std::unique_ptr<Body_entry>> bodies_;         // by serial
    std::vector<std::unique_ptr<Collider_entry>> colliders_;  // by serial
    std::vector<std::unique_ptr<Joint_entry>> joints_;        // in the order added
    std::unordered_map<std::uint64_t, Collider_entry*> by_serial_;
    // Bumped whenever a collider entry goes, so that pointers to entries can be checked cheaply.
    std::uint64_t entries_dropped_ = 0;
    std::uint64_t next_serial_ = 1;

    std::array<std::uint32_t, k_layer_count> matrix_;
    Vec3 gravity_{0, -9.81f, 0};
    long long steps_ = 0;
    // Some body is dirty or some collider must be filtered again (flush() has work).
    bool pending_rebuilds_ = false;
    std::uint64_t layer_changes_seen_ = 0;  // Engine::layer_changes() at the last flush
    double bullet_step_seconds_ = 0;
    float step_ = 0;

    // Contacts: the pairs touching after the last step (sorted), and this step's reports.
    struct Pair_state {
        Pair_key key;
        bool trigger;
        long long last_touch = 0;  // step at which Bullet last had a point of it
        bool operator<(const Pair_state& o) const { return key < o.key; }
    };
    std::vector<Pair_state> touching_;
    std::vector<Pair_state> touching_next_;  // made by each step, then swapped with touching_
    std::vector<Pair_record> records_;
    // A record's key beside its index, so that sorting compares without reaching into
    // records_ (with thousands of pairs those reads missed the cache).
    struct Record_order {
        Pair_key key;
        std::uint32_t index;
        bool operator<(const Record_order& o) const {
            return key < o.key || (key == o.key && index < o.index);
        }
    };
    std::vector<Record_order> order_;  // records_ by key, then as made
    std::vector<const btPersistentManifold*> predictive_;  // this step's, sorted

    // Bumped whenever an object enters or leaves Bullet's world or its layers or parts change:
    // the objects a line cast may hit are then gathered again.
    std::uint64_t membership_revision_ = 0;
    struct Cast_candidates {
        std::uint64_t revision = ~0ull;
        Layer_mask mask = 0;
        bool triggers = false;
        bool few = false;  // cast against these one by one instead of walking the whole tree
        std::vector<btCollisionObject*> objects;
    };
    Cast_candidates cast_candidates_;
    // Transform::changes_on_this_thread() and membership_revision_ at the last transform sync.
    std::uint64_t synced_changes_ = ~0ull;
    std::uint64_t synced_membership_ = ~0ull;
    const Cast_candidates& cast_candidates(Layer_mask mask, bool triggers);
    std::vector<Point_data> points_;
    std::vector<Report> reports_;
};

}  // namespace platform::detail
