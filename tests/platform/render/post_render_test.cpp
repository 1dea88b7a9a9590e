/*
 * Checks the image effects that run on a camera's finished frame, and the plain blit between
 * textures. The fixture sets up a 3 by 2 screen and a camera with a flat background, so the colour
 * expected after the effects can be worked out by hand. The tests add effect components, step one
 * frame and read a pixel of the output that Post_render holds for the camera. The blit test works
 * on images alone, without the fixture.
 */
#include <gtest/gtest.h>

#include "platform/base/log.h"
#include "platform/render/camera.h"
#include "platform/render/material.h"
#include "platform/render/post_render.h"
#include "platform/render/screen.h"
#include "platform/scene/behaviour.h"
#include "support/test_world.h"

using namespace platform;
using test_support::Test_world;

namespace {

// Writes each pixel of the source plus `add` into the destination.
class Add_effect : public Behaviour {
  public:
    float add = 0;
    void on_render_image(const Render_texture& src, const Render_texture& dst) override {
        for (int y = 0; y < src.image->height(); ++y)
            for (int x = 0; x < src.image->width(); ++x) {
                Color c = src.image->at(x, y);
                // `add` goes to red alone; green, blue and alpha pass through.
                dst.image->at(x, y) = {c.r + add, c.g, c.b, c.a};
            }
    }
};

// Doubles red.
class Double_effect : public Behaviour {
  public:
    void on_render_image(const Render_texture& src, const Render_texture& dst) override {
        Color c = src.image->at(0, 0);
        // One source pixel fills the whole destination, so this suits frames of a single colour,
        // as all those in these tests are.
        dst.image->fill({c.r * 2, c.g, c.b, c.a});
    }
};

class Post_render_test : public ::testing::Test {
  protected:
    void SetUp() override {
        world.engine().subsystem<Screen>().set_size(3, 2);
        camera = &world.object("Camera").add_component<Camera>();
        camera->background_color = {0.25f, 0, 0, 1};
    }
    // Steps one frame, then reads the last pixel of the 3 by 2 output. It gives -1 if the camera
    // has no output, a value no colour here reaches.
    float red_shown() {
        world.step_frames(1);
        const Image* shown = post.output(*camera);
        return shown ? shown->at(2, 1).r : -1;
    }

    Test_world world;
    // This reference is taken from `world`, which must therefore be declared first.
    Post_render& post = world.engine().subsystem<Post_render>();
    Camera* camera = nullptr;
};

TEST_F(Post_render_test, EffectsOfACameraRunInComponentOrderEachReadingTheOneBefore) {
    EXPECT_EQ(red_shown(), 0.25f) << "no effects: the drawn frame (the background here)";
    EXPECT_EQ(post.output(*camera)->width(), 3);

    auto& add = camera->object().add_component<Add_effect>();
    add.add = 0.25f;
    camera->object().add_component<Double_effect>();
    // Quarters and halves are exact as floats, so plain equality works; the 0.1 used further down
    // is not, and needs EXPECT_FLOAT_EQ.
    EXPECT_EQ(red_shown(), 1.0f) << "(0.25 + 0.25) * 2, not 0.25 * 2 + 0.25";

    add.set_enabled(false);
    EXPECT_EQ(red_shown(), 0.5f) << "a disabled effect is skipped";

    Image drawn(3, 2, {0.1f, 0, 0, 1});
    // Double_effect still runs on the frame handed in, giving 0.1 * 2 = 0.2. The next frame starts
    // from the background again: 0.25 * 2 = 0.5.
    post.set_drawn_frame(*camera, drawn);
    EXPECT_FLOAT_EQ(red_shown(), 0.2f) << "a frame handed in is used once";
    EXPECT_EQ(red_shown(), 0.5f);

    camera->object().set_active(false);
    world.step_frames(1);
    EXPECT_EQ(post.output(*camera), nullptr) << "an inactive camera draws nothing";
}

TEST_F(Post_render_test, BlitStretchesToTheDestinationAndAShaderThatIsNotFoundCopiesPlainly) {
    Image src(2, 1);
    src.at(0, 0) = {1, 0, 0, 1};
    src.at(1, 0) = {0, 0, 1, 1};
    Image dst(4, 2);
    // Twice the size both ways: columns 0 and 1 come from source column 0, columns 2 and 3 from
    // column 1. The two pixels checked sit on either side of that border and show no blending.
    blit(Render_texture{&src}, Render_texture{&dst});
    EXPECT_EQ(dst.at(1, 1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(dst.at(2, 0), (Color{0, 0, 1, 1}));

    Image fresh;
    Material unknown("M", "Standard");  // no such shader in the shipped assets
    Log_capture log;
    blit(Render_texture{&src}, Render_texture{&fresh}, &unknown);
    // The second call must copy just as well but log nothing new, hence the count of 1 below.
    blit(Render_texture{&src}, Render_texture{&fresh}, &unknown);
    EXPECT_EQ(fresh.width(), 2) << "an empty destination takes the source's size";
    EXPECT_EQ(fresh.at(1, 0), (Color{0, 0, 1, 1}));
    EXPECT_EQ(log.count("shader 'Standard' not found"), 1u);
}

}  // namespace
