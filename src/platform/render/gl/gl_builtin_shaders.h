#pragma once
// The renderer's own GLSL 330 programs: lit meshes with a shadow map, the shadow pass, particles,
// UI quads and text, and helper lines. Post effects come from the assets' shaders instead.

namespace platform::gl_shaders {

// Every object drawn is an instance: its model and normal matrices and its colour come with it
// (Gl_instance), so that the repeated pieces of a course share one draw.
inline constexpr const char* k_lit_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
layout(location = 7) in vec3 a_normal0;
layout(location = 8) in vec3 a_normal1;
layout(location = 9) in vec3 a_normal2;
layout(location = 10) in vec4 a_color;
uniform mat4 u_view_projection;
uniform mat4 u_light_view_projection;
out vec3 v_world;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_light_clip;
out vec4 v_color;
void main() {
    vec4 world = mat4(a_model0, a_model1, a_model2, a_model3) * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = mat3(a_normal0, a_normal1, a_normal2) * a_normal;
    v_uv = a_uv;
    v_color = a_color;
    v_light_clip = u_light_view_projection * world;
    gl_Position = u_view_projection * world;
}
)";

// Hemisphere ambient, one directional light with a filtered shadow map, a little specular
// and distance fog toward the camera's background colour, which together read as depth.
inline constexpr const char* k_lit_fragment = R"(#version 330 core
in vec3 v_world;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_light_clip;
in vec4 v_color;
uniform vec3 u_to_light;
uniform vec3 u_light_color;
uniform vec3 u_sky;
uniform vec3 u_ground;
uniform sampler2DShadow u_shadow_map;
uniform float u_shadow_strength;
uniform vec3 u_camera_position;
uniform vec3 u_fog_color;
uniform float u_fog_density;
uniform sampler2D u_main_texture;
uniform int u_textured;
out vec4 frag_color;

float lit_share(vec3 n) {
    vec3 p = v_light_clip.xyz / v_light_clip.w * 0.5 + 0.5;
    if (p.x < 0.0 || p.y < 0.0 || p.x > 1.0 || p.y > 1.0 || p.z > 1.0) return 1.0;
    float bias = mix(0.003, 0.0008, clamp(dot(n, u_to_light), 0.0, 1.0));
    // Four filtered taps (each compares 2x2 texels) soften the edge over about three texels.
    vec2 texel = 1.0 / vec2(textureSize(u_shadow_map, 0));
    float sum = texture(u_shadow_map, vec3(p.xy + vec2(-0.5, -0.5) * texel, p.z - bias)) +
                texture(u_shadow_map, vec3(p.xy + vec2(0.5, -0.5) * texel, p.z - bias)) +
                texture(u_shadow_map, vec3(p.xy + vec2(-0.5, 0.5) * texel, p.z - bias)) +
                texture(u_shadow_map, vec3(p.xy + vec2(0.5, 0.5) * texel, p.z - bias));
    return sum * 0.25;
}

void main() {
    vec3 n = normalize(v_normal);
    if (!gl_FrontFacing) n = -n;
    vec4 base = v_color;
    if (u_textured != 0) base *= texture(u_main_texture, v_uv);
    float diffuse = max(dot(n, u_to_light), 0.0);
    float shadow = mix(1.0, lit_share(n), u_shadow_strength * step(0.0001, diffuse));
    vec3 ambient = mix(u_ground, u_sky, n.y * 0.5 + 0.5);
    vec3 to_eye = normalize(u_camera_position - v_world);
    float specular = pow(max(dot(n, normalize(to_eye + u_to_light)), 0.0), 32.0) * 0.18;
    vec3 color = base.rgb * (ambient + u_light_color * diffuse * shadow) +
                 u_light_color * specular * shadow;
    float fog = 1.0 - exp(-u_fog_density * length(u_camera_position - v_world));
    frag_color = vec4(mix(color, u_fog_color, clamp(fog, 0.0, 1.0)), base.a);
}
)";

inline constexpr const char* k_shadow_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 3) in vec4 a_model0;
layout(location = 4) in vec4 a_model1;
layout(location = 5) in vec4 a_model2;
layout(location = 6) in vec4 a_model3;
uniform mat4 u_light_view_projection;
void main() {
    mat4 model = mat4(a_model0, a_model1, a_model2, a_model3);
    gl_Position = u_light_view_projection * model * vec4(a_position, 1.0);
}
)";

inline constexpr const char* k_shadow_fragment = R"(#version 330 core
void main() {}
)";

// Camera-facing round particles, one instance each.
inline constexpr const char* k_particle_vertex = R"(#version 330 core
layout(location = 0) in vec2 a_corner;
layout(location = 1) in vec4 a_center_size;
layout(location = 2) in vec4 a_color;
uniform mat4 u_view_projection;
uniform vec3 u_camera_right;
uniform vec3 u_camera_up;
out vec2 v_corner;
out vec4 v_color;
void main() {
    vec3 p = a_center_size.xyz + (u_camera_right * a_corner.x + u_camera_up * a_corner.y) * a_center_size.w;
    v_corner = a_corner;
    v_color = a_color;
    gl_Position = u_view_projection * vec4(p, 1.0);
}
)";

inline constexpr const char* k_particle_fragment = R"(#version 330 core
in vec2 v_corner;
in vec4 v_color;
out vec4 frag_color;
void main() {
    float d = length(v_corner) * 2.0;
    float a = 1.0 - smoothstep(0.55, 1.0, d);
    if (a <= 0.0) discard;
    frag_color = vec4(v_color.rgb, v_color.a * a);
}
)";

// UI quads and text: positions already in the projection's space, a colour per vertex and a
// texture (RGBA, or coverage in the red channel for text).
inline constexpr const char* k_ui_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform mat4 u_projection;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_projection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* k_ui_fragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_coverage;
out vec4 frag_color;
void main() {
    vec4 t = texture(u_texture, v_uv);
    frag_color = u_coverage != 0 ? vec4(v_color.rgb, v_color.a * t.r) : v_color * t;
}
)";

inline constexpr const char* k_line_vertex = R"(#version 330 core
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_color;
uniform mat4 u_view_projection;
out vec4 v_color;
void main() {
    v_color = a_color;
    gl_Position = u_view_projection * vec4(a_position, 1.0);
}
)";

inline constexpr const char* k_line_fragment = R"(#version 330 core
in vec4 v_color;
out vec4 frag_color;
void main() { frag_color = v_color; }
)";

// A plain full-screen copy: one triangle over the screen made from the vertex index.
// The sky behind everything: one full-screen triangle; each pixel's view direction (from the
// camera's axes, already scaled by the half field of view) picks its colour by its height.
inline constexpr const char* k_sky_vertex = R"(#version 330 core
out vec2 ndc;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    ndc = corner * 2.0 - 1.0;
    gl_Position = vec4(ndc, 1.0, 1.0);
}
)";

inline constexpr const char* k_sky_fragment = R"(#version 330 core
in vec2 ndc;
uniform vec3 u_forward;
uniform vec3 u_right;
uniform vec3 u_up;
uniform vec3 u_zenith;
uniform vec3 u_horizon;
uniform vec3 u_ground_haze;
out vec4 frag_color;
void main() {
    vec3 dir = normalize(u_forward + ndc.x * u_right + ndc.y * u_up);
    float up = dir.y;
    vec3 sky = mix(u_horizon, u_zenith, pow(clamp(up, 0.0, 1.0), 0.6));
    // A thin bright band just above the horizon line, then the ground haze below it.
    sky += vec3(0.08) * exp(-abs(up) * 60.0) * step(0.0, up);
    vec3 ground = mix(u_horizon, u_ground_haze, clamp(-up * 6.0, 0.0, 1.0));
    frag_color = vec4(mix(ground, sky, smoothstep(-0.002, 0.002, up)), 1.0);
}
)";

inline constexpr const char* k_copy_vertex = R"(#version 330 core
out vec2 uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

inline constexpr const char* k_copy_fragment = R"(#version 330 core
in vec2 uv;
uniform sampler2D main_texture;
out vec4 frag_color;
void main() { frag_color = texture(main_texture, uv); }
)";

}  // namespace platform::gl_shaders
