/*
 * Checks that the effect turns a camera's frame grey, and that it passes the frame through when it
 * is disabled or its shader cannot be found. Each test builds a rig of one camera with the effect,
 * hands it a small coloured frame, steps the world once and compares the output with the input.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/post_render.h"
#include "platform/render/screen.h"
#include "platform/scene/scene_manager.h"
#include "support/asset_folder.h"
#include "support/shipped_templates.h"
#include "support/test_world.h"
#include "utilities/black_white_post_processing.h"

using namespace platform;
using test_support::Test_world;

namespace {

// Red, green, blue and a half-transparent orange, side by side.
Image coloured_frame() {
    Image frame(4, 1);
    frame.at(0, 0) = {1, 0, 0, 1};
    frame.at(1, 0) = {0, 1, 0, 1};
    frame.at(2, 0) = {0, 0, 1, 1};
    frame.at(3, 0) = {1, 0.5f, 0, 0.5f};
    return frame;
}

// Keeps a reference to the world, so the world must be declared before the rig. The screen is as
// large as coloured_frame(), 4 x 1.
struct Camera_rig {
    explicit Camera_rig(Test_world& w) : world(w) {
        w.engine().subsystem<Screen>().set_size(4, 1);
        camera = &w.object("Camera").add_component<Camera>();
        effect = &camera->object().add_component<BlackWhitePostProcessing>();
    }
    // The frame the camera shows once `drawn` has passed its effects.
    Image shown(const Image& drawn) {
        auto& post = world.engine().subsystem<Post_render>();
        post.set_drawn_frame(*camera, drawn);
        world.step_frames(1);
        const Image* out = post.output(*camera);
        // A null output becomes an empty image, so a missing frame fails the comparison instead of
        // being dereferenced.
        return out ? *out : Image();
    }
    Test_world& world;
    Camera* camera = nullptr;
    BlackWhitePostProcessing* effect = nullptr;
};

TEST(BlackWhitePostProcessing, EveryPixelOfAColouredFrameComesOutGreyWithItsBrightnessAndAlpha) {
    Test_world world;
    Camera_rig rig(world);
    ASSERT_NE(rig.effect->mat, nullptr);
    EXPECT_EQ(rig.effect->mat->shader_name(), "Hidden/BlackWhiteShader");

    const Image drawn = coloured_frame();
    const Image out = rig.shown(drawn);
    ASSERT_EQ(out.width(), 4);
    // Weights for red, green and blue. The orange pixel (1, 0.5, 0) gives 0.299 + 0.2935 = 0.5925;
    // its alpha of 0.5 does not enter the sum.
    const float expected_grey[] = {0.299f, 0.587f, 0.114f, 0.299f + 0.587f * 0.5f};
    for (int x = 0; x < 4; ++x) {
        SCOPED_TRACE(x);
        Color c = out.at(x, 0);
        EXPECT_EQ(c.r, c.g);
        EXPECT_EQ(c.g, c.b);
        EXPECT_NEAR(c.r, expected_grey[x], 1e-6f) << "brightness is kept, not flattened";
        EXPECT_EQ(c.a, drawn.at(x, 0).a);
    }
}

TEST(BlackWhitePostProcessing, ADisabledEffectLeavesThePictureUntouched) {
    Test_world world;
    Camera_rig rig(world);
    rig.effect->set_enabled(false);
    const Image drawn = coloured_frame();
    EXPECT_EQ(rig.shown(drawn).pixels(), drawn.pixels());
    // Switching it back on shows that the match above came from the disabled state, not from an
    // effect that never works.
    rig.effect->set_enabled(true);
    EXPECT_NE(rig.shown(drawn).pixels(), drawn.pixels());
}

TEST(BlackWhitePostProcessing, WithoutTheShaderItSaysSoAndPassesFramesUnchanged) {
    test_support::Asset_folder folder;  // an assets folder without shaders
    folder.write_build({});
    Test_world world;
    // The asset folder must be configured before the rig adds the effect.
    world.engine().subsystem<Scene_manager>().configure(test_support::platform_registry(),
                                                        folder.paths());
    Log_capture log;
    Camera_rig rig(world);
    EXPECT_EQ(rig.effect->mat, nullptr);
    EXPECT_TRUE(log.contains("shader 'Hidden/BlackWhiteShader' not found"));
    const Image drawn = coloured_frame();
    EXPECT_EQ(rig.shown(drawn).pixels(), drawn.pixels()) << "not a black picture";
}

}  // namespace
