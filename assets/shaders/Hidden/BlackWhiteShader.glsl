#version 330 core
// Full-screen pass that turns the picture into grey tones: each pixel's luma (ITU-R BT.601
// weights) in all three channels, alpha kept. The engine's CPU form of this shader (used
// without a window) applies the same weights.

#ifdef VERTEX
out vec2 uv;

void main() {
    // One triangle covering the screen, made from the vertex index alone (no vertex buffer).
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
#endif

#ifdef FRAGMENT
in vec2 uv;
uniform sampler2D main_texture;
out vec4 frag_color;

void main() {
    vec4 c = texture(main_texture, uv);
    float grey = dot(c.rgb, vec3(0.299, 0.587, 0.114));
    frag_color = vec4(grey, grey, grey, c.a);
}
#endif
