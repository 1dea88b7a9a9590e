#pragma once
// OpenGL 3.3 core declarations for the window's renderer. The system's libGL exports every core
// function, so no loader is needed. Only files under platform/render/gl and platform/app/window*
// include this.

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
