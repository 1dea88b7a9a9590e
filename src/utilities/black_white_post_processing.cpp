#include "utilities/black_white_post_processing.h"

#include "platform/render/post_render.h"
#include "platform/render/shader_library.h"

void BlackWhitePostProcessing::on_create() {
    // The library logs a missing or broken shader, naming the files it looked for.
    if (!engine().subsystem<platform::Shader_library>().find(k_shader_name)) return;
    mat = std::make_shared<platform::Material>("BlackWhitePostProcessing", k_shader_name);
}

void BlackWhitePostProcessing::on_render_image(const platform::Render_texture& source,
                                               const platform::Render_texture& destination) {
    platform::blit(source, destination, mat.get());
}
