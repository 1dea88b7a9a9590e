/*
 * Checks renderers with their materials, and the meshes they draw. The renderer tests show when a
 * renderer shares a material asset and when it gets its own copy, and how its object's state and
 * transform decide visibility and bounds. The mesh tests run one geometric check over the built-in
 * shapes, using a table of expected bounds and volumes, and then feed Mesh::make lists that break
 * one rule at a time.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/renderer.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

constexpr Color k_red{1, 0, 0, 1};
constexpr Color k_green{0, 1, 0, 1};
constexpr Color k_blue{0, 0, 1, 1};

// The three renderers start from one asset. Calling material() gives a renderer its own copy,
// while color() merely reads, so the order of the calls below decides who still follows the asset.
TEST(Renderer, OwnMaterialChangesOnlyThisRenderer) {
    Test_world world;
    auto body = world.engine().subsystem<Material_library>().add("Body", "Standard", k_red);
    auto& a = world.object("A").add_component<Renderer>(Mesh::cube(), body);
    auto& b = world.object("B").add_component<Renderer>(Mesh::cube(), body);
    auto& c = world.object("C").add_component<Renderer>(Mesh::cube(), body);

    EXPECT_EQ(a.color(), k_red);
    EXPECT_FALSE(a.has_own_material()) << "reading the colour copies nothing";

    a.material().set_color(k_blue);
    EXPECT_EQ(a.color(), k_blue);
    EXPECT_EQ(b.color(), k_red);
    EXPECT_EQ(body->color(), k_red) << "the shared asset is untouched";
    EXPECT_EQ(a.material().name(), "Body (Instance)");
    EXPECT_EQ(&a.material(), &a.material()) << "one instance per renderer";

    // b reads its instance before the asset changes: from then on it keeps its own colour.
    EXPECT_EQ(b.material().color(), k_red);
    // By now `a` and `b` have their own copies, so the change to the asset reaches `c` alone.
    body->set_color(k_green);
    EXPECT_EQ(b.color(), k_red);
    EXPECT_EQ(a.color(), k_blue);
    EXPECT_EQ(c.color(), k_green) << "a renderer without an instance follows its asset";

    // Even setting the same asset again counts: the blue copy goes, and `a` shows the green the
    // asset has by now.
    a.set_shared_material(body);
    EXPECT_FALSE(a.has_own_material());
    EXPECT_EQ(a.color(), k_green) << "a new shared material drops the own instance";

    // Without a material the colour reads as white while nothing is drawn with. Setting a colour
    // then creates an own material with the "Standard" shader.
    auto& bare = world.object("D").add_component<Renderer>();
    EXPECT_EQ(bare.color(), Color::white());
    EXPECT_EQ(bare.drawn_material(), nullptr);
    bare.set_color(k_blue);
    EXPECT_EQ(bare.color(), k_blue);
    EXPECT_EQ(bare.material().shader_name(), "Standard");
}

TEST(Renderer, MaterialLibraryHandsOutOneAssetPerName) {
    Test_world world;
    auto& lib = world.engine().subsystem<Material_library>();
    EXPECT_EQ(lib.find("Skin"), nullptr);
    // get() creates a white material when the name is new, where find() returns null and adds
    // nothing.
    auto skin = lib.get("Skin");
    EXPECT_EQ(lib.get("Skin"), skin);
    EXPECT_EQ(lib.find("Skin"), skin);
    EXPECT_EQ(skin->color(), Color::white());
    lib.add("Post", "Hidden/BlackWhiteShader", k_red);
    EXPECT_EQ(lib.find("Post")->shader_name(), "Hidden/BlackWhiteShader");
    // "Skin" and "Post": neither the failed find() nor the repeated get() added an entry.
    EXPECT_EQ(lib.size(), 2u);
}

// A renderer is visible while it is enabled, its object is active and it has a mesh; the test
// takes these away one at a time.
TEST(Renderer, VisibleAndWorldBounds) {
    Test_world world;
    auto& o = world.object();
    auto& r = o.add_component<Renderer>(Mesh::cube());
    EXPECT_TRUE(r.visible());
    r.set_enabled(false);
    EXPECT_FALSE(r.visible());
    r.set_enabled(true);
    o.set_active(false);
    EXPECT_FALSE(r.visible());
    o.set_active(true);

    o.transform().set_position({1, 2, 3});
    o.transform().set_local_scale({2, 1, 1});
    o.transform().set_euler_angles({0, 90, 0});
    // The unit cube has half sizes of 0.5. The scale makes x 1.0, and the quarter turn about y
    // swaps x and z, leaving (0.5, 0.5, 1.0).
    Bounds b = r.world_bounds();
    EXPECT_NEAR(b.center.x, 1, 1e-5f);
    EXPECT_NEAR(b.center.y, 2, 1e-5f);
    EXPECT_NEAR(b.center.z, 3, 1e-5f);
    EXPECT_NEAR(b.extents.x, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    EXPECT_NEAR(b.extents.z, 1.0f, 1e-5f) << "the long side turned from x to z";

    r.set_mesh(nullptr);
    EXPECT_FALSE(r.visible());
    EXPECT_EQ(r.world_bounds().extents, Vec3::zero());
}

// What a built-in shape must measure. Open shapes such as the plane enclose nothing, so their
// volume fields are 0 and go unused.
struct Primitive_case {
    const char* name;
    Vec3 min, max;
    bool closed;
    float volume;  // of the ideal shape; the mesh is a little smaller where it is round
    float volume_tolerance;
};

class Primitive : public ::testing::TestWithParam<Primitive_case> {};

TEST_P(Primitive, IsAWellFormedMeshOfItsShape) {
    const auto& c = GetParam();
    auto mesh = Mesh::primitive(c.name);
    ASSERT_NE(mesh, nullptr);
    EXPECT_EQ(mesh->name(), c.name);
    // Compares pointers, not contents: asking twice must give the same mesh object.
    EXPECT_EQ(Mesh::primitive(c.name), mesh) << "built once, then shared";

    const auto& v = mesh->vertices();
    ASSERT_GT(mesh->triangle_count(), 0u);
    ASSERT_EQ(mesh->normals().size(), v.size());
    ASSERT_EQ(mesh->uvs().size(), v.size());
    for (size_t i = 0; i < v.size(); ++i) {
        EXPECT_NEAR(mesh->normals()[i].length(), 1, 1e-4f) << "vertex " << i;
        // The outermost vertices lie exactly on the box, so contains() has to count its surface as
        // inside.
        EXPECT_TRUE(mesh->bounds().contains(v[i]));
    }
    for (int axis = 0; axis < 3; ++axis) {
        auto get = [axis](Vec3 p) { return axis == 0 ? p.x : axis == 1 ? p.y : p.z; };
        EXPECT_NEAR(get(mesh->bounds().min()), get(c.min), 1e-5f) << "axis " << axis;
        EXPECT_NEAR(get(mesh->bounds().max()), get(c.max), 1e-5f) << "axis " << axis;
    }

    // Each triangle faces where its vertices' normals point, and none is degenerate.
    const auto& idx = mesh->indices();
    // Summed in double so that rounding over many small triangles stays well below the tolerance.
    double volume = 0;
    for (size_t t = 0; t < idx.size(); t += 3) {
        Vec3 a = v[idx[t]], b = v[idx[t + 1]], cc = v[idx[t + 2]];
        Vec3 n = cross(b - a, cc - a);
        // This must come before the normal is normalized below, as a triangle without area has no
        // direction to compare.
        ASSERT_GT(n.length(), 1e-7f) << "triangle " << t / 3;
        for (int k = 0; k < 3; ++k) {
            ASSERT_GT(dot(n.normalized(), mesh->normals()[idx[t + k]]), 0.0f)
                << "triangle " << t / 3;
        }
        // The signed volume of the tetrahedron from the origin to this triangle. Over a closed
        // mesh wound outwards these add up to the enclosed volume, and a triangle wound inwards
        // subtracts. Half a face of the unit cube gives 0.5 * 0.5 / 3 = 1/12, and twelve of them
        // make 1.
        volume += dot(a, cross(b, cc)) / 6.0;
    }
    // For an open mesh the sum depends on where the origin lies, so it says nothing about the
    // shape.
    if (c.closed) {
        EXPECT_NEAR(volume, c.volume, c.volume_tolerance);
    }
}

// About 0.524. The capsule adds a cylinder of radius 0.5 and height 1, 0.785 more, for about
// 1.309. The cylinder on its own is 2 high, so its volume is pi * 0.25 * 2, about 1.571.
constexpr float k_ball = 4.0f / 3.0f * k_pi * 0.125f;  // radius 0.5
// The lambda names each run after its shape. GoogleTest wants such names unique and made of
// letters and digits, which a new entry has to respect.
INSTANTIATE_TEST_SUITE_P(
    Mesh, Primitive,
    ::testing::Values(
        Primitive_case{"Cube", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, 1, 1e-5f},
        Primitive_case{"Sphere", {-0.5f, -0.5f, -0.5f}, {0.5f, 0.5f, 0.5f}, true, k_ball, 0.02f},
        Primitive_case{
            "Capsule", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, k_ball + k_pi * 0.25f, 0.03f},
        Primitive_case{"Cylinder", {-0.5f, -1, -0.5f}, {0.5f, 1, 0.5f}, true, k_pi * 0.5f, 0.03f},
        Primitive_case{"Plane", {-5, 0, -5}, {5, 0, 5}, false, 0, 0},
        Primitive_case{"Quad", {-0.5f, -0.5f, 0}, {0.5f, 0.5f, 0}, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Mesh, PrimitivesByNameAndTheirShorthands) {
    EXPECT_EQ(Mesh::cube(), Mesh::primitive("Cube"));
    EXPECT_EQ(Mesh::quad(), Mesh::primitive("Quad"));
    EXPECT_EQ(Mesh::primitive("cube"), nullptr) << "names are exact";
    // A new primitive changes this count and also needs a row in the table above, or its geometry
    // goes unchecked.
    EXPECT_EQ(Mesh::primitive_names().size(), 6u);
    // The plane faces up along +y, while the quad faces -z.
    EXPECT_NEAR(Mesh::plane()->normals()[0].y, 1, 1e-6f);
    EXPECT_NEAR(Mesh::quad()->normals()[0].z, -1, 1e-6f);
}

// Each case breaks one rule and keeps the others, so the message shows which check refused it.
// Texture coordinates may be left out, but if given there must be one per vertex.
TEST(Mesh, MakeRefusesListsThatDoNotFit) {
    const std::vector<Vec3> tri{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    const std::vector<Vec3> up(3, Vec3{0, 0, 1});
    struct Case {
        std::vector<Vec3> vertices, normals;
        std::vector<std::uint32_t> indices;
        std::vector<Vec2> uvs;
        const char* message;
    };
    const float inf = INFINITY;
    const Case cases[] = {
        {tri, {up[0]}, {0, 1, 2}, {}, "1 normals for 3 vertices"},
        {tri, up, {0, 1}, {}, "2 indices do not make whole triangles"},
        {tri, up, {0, 1, 3}, {}, "index 2 names vertex 3 of 3"},
        {tri, up, {0, 1, 2}, {{0, 0}}, "1 texture coordinates for 3 vertices"},
        {{{0, 0, 0}, {inf, 0, 0}, {0, 1, 0}}, up, {0, 1, 2}, {}, "vertex 1 is not a finite number"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_EQ(Mesh::make("Bad", c.vertices, c.normals, c.indices, c.uvs, &error), nullptr);
        EXPECT_EQ(error, std::string("mesh 'Bad': ") + c.message);
    }
    std::string error;
    // The normals are passed with length 2 to show that make() rescales them instead of refusing
    // them.
    auto good = Mesh::make("Tri", tri, {{0, 0, 2}, {0, 0, 2}, {0, 0, 2}}, {0, 1, 2}, {}, &error);
    ASSERT_NE(good, nullptr) << error;
    // A flat triangle gives a box with no depth, and that is accepted.
    EXPECT_EQ(good->bounds(), Bounds::from_min_max({0, 0, 0}, {1, 1, 0}));
    EXPECT_EQ(good->normals()[0], (Vec3{0, 0, 1})) << "normals are stored as unit vectors";
}

}  // namespace
