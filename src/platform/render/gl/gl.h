#pragma once
// OpenGL 3.3 core declarations for the window's renderer, which keeps to what OpenGL ES 3.0
// shares with it so that it runs on either. The system's libGL exports every core function and
// dispatches them to ES contexts too, so no loader is needed. Only files under platform/render/gl
// and platform/app/window* include this.

// Phones have only the ES headers and library; RAGSHOT_GLES_HEADERS builds against them here.
#if defined(__APPLE__)
#include <TargetConditionals.h>
#endif
#if defined(__ANDROID__) || defined(RAGSHOT_GLES_HEADERS)
#include <GLES3/gl3.h>
#elif defined(__APPLE__) && TARGET_OS_IPHONE
#include <OpenGLES/ES3/gl.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif

#include <string>

namespace platform {

// True when the current context is OpenGL ES (3.0 or later), whose shaders take another
// version line and precisions.
bool gl_context_is_es();

// `source` ready for the current context: a leading "#version 330 core" line becomes
// "#version 300 es" with default precisions on ES; other sources are left as they are. The
// shaders keep to what GLSL 3.30 and GLSL ES 3.00 share, so this is all they need.
std::string gl_shader_for_context(const std::string& source, bool es);

}  // namespace platform
