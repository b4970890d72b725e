#pragma once
// The OpenGL of the build's target: OpenGL 3.3 core on the desktop (GlFunctions.h), OpenGL ES 3.0
// (WebGL2) in the browser. Drawing code includes this header instead of a GL header and keeps
// to what both offer; where they differ, it asks the constants below.

#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include "platform/render/GlFunctions.h"
#endif

#include <string>

namespace Engine::Gl {

#ifdef __EMSCRIPTEN__
inline constexpr bool Es = true;
#else
inline constexpr bool Es = false;
#endif

// The context the window asks for: OpenGL 3.3 core, or OpenGL ES 3.0 (WebGL2).
inline constexpr int ContextMajorVersion = 3;
inline constexpr int ContextMinorVersion = Es ? 0 : 3;
inline constexpr const char* ContextName = Es ? "WebGL2 (OpenGL ES 3.0)" : "OpenGL 3.3 core";

// Finds a GL function of the current context by name; null when the driver has none.
using FunctionLookup = void* (*)(const char* name);

// Makes the GL functions of the current context callable, found through `lookup` (the window's);
// false with `reason` naming a function the driver lacks. ES's are linked and always callable.
bool LoadFunctions(FunctionLookup lookup, std::string& reason);

// What every shader source starts with: the GLSL version line and, for GLSL ES, the default
// precisions. GLSL ES has no `noperspective`, so shaders write NOPERSPECTIVE, which this defines
// as the qualifier where there is one. The rest of a source is the same on both targets; where
// it cannot be, it tests GL_ES, which GLSL ES defines.
std::string ShaderPreamble();

// While it lives, draws write one sample a pixel to all of its samples. Only desktop GL can
// switch multisampling off; ES draws into all the samples the framebuffer has, which looks the
// same at the cost of shading each sample.
class SingleSampled {
public:
    SingleSampled();
    ~SingleSampled();
    SingleSampled(const SingleSampled&) = delete;
    SingleSampled& operator=(const SingleSampled&) = delete;

private:
    [[maybe_unused]] bool wasOn = false;
};

// The internal format, format and type of a 24-bit depth texture.
struct DepthTextureFormat {
    GLint internalFormat;
    GLenum format;
    GLenum type;
};
DepthTextureFormat DepthTexture24();

// Switches the scene shaders' one clip plane (the uDepthClip distance) on or off. ES has no clip
// distances: there the shaders discard beyond the plane themselves, always.
void SetDepthClip(bool on);

// Uploads a coverage image (one byte a texel) into the bound 2D texture, read as white of that
// opacity. Desktop GL keeps it a byte a texel and swizzles; WebGL cannot swizzle, so there it
// is widened to four bytes a texel.
void TexImageCoverage(int width, int height, const unsigned char* coverage);

// Makes the bound framebuffer draw into no colour buffer (a depth-only pass).
void DrawNoColor();

}  // namespace Engine::Gl
