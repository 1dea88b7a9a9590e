#pragma once
// A camera effect: every frame the camera draws is passed through a full-screen material of the
// shader "Hidden/BlackWhiteShader", which turns the picture into grey tones.

#include <memory>

#include "platform/render/material.h"
#include "platform/scene/behaviour.h"

class BlackWhitePostProcessing : public platform::Behaviour {
  public:
    static constexpr const char* k_shader_name = "Hidden/BlackWhiteShader";

    // Made when the behaviour is created; null when the shader cannot be found (logged), and
    // then frames pass unchanged.
    std::shared_ptr<platform::Material> mat;

    void on_create() override;
    void on_render_image(const platform::Render_texture& source,
                         const platform::Render_texture& destination) override;
};
