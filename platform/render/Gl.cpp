/*
 * Settles the differences between desktop OpenGL and the browser's OpenGL ES at compile time, so
 * callers use one set of calls on both. On the desktop LoadFunctions has to succeed first, because
 * the other GL calls here go through the pointers it fills. The texture and framebuffer helpers
 * act on whatever is bound when they are called and bind nothing themselves.
 */
#include "platform/render/Gl.h"

#include <vector>

namespace Engine::Gl {

std::string ShaderPreamble() {
    if constexpr (Es) {
        // The shadow comparison sampler has no default precision in GLSL ES.
        return "#version 300 es\n"
               "precision highp float;\n"
               "precision highp int;\n"
               "precision highp sampler2DShadow;\n"
               "#define NOPERSPECTIVE\n";
    } else {
        return "#version 330 core\n"
               "#define NOPERSPECTIVE noperspective\n";
    }
}

#ifdef __EMSCRIPTEN__
SingleSampled::SingleSampled() = default;
SingleSampled::~SingleSampled() = default;
#else
// Remembers whether multisampling was on, so a nested use, which finds it off, leaves it off for
// the outer one to restore.
SingleSampled::SingleSampled() : wasOn(glIsEnabled(GL_MULTISAMPLE) == GL_TRUE) {
    if (wasOn) glDisable(GL_MULTISAMPLE);
}
SingleSampled::~SingleSampled() {
    if (wasOn) glEnable(GL_MULTISAMPLE);
}
#endif

DepthTextureFormat DepthTexture24() {
    // ES takes depth texels as unsigned integers only; desktop GL converts floats.
    if constexpr (Es) return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT};
    return {GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_FLOAT};
}

void SetDepthClip(bool on) {
#ifdef __EMSCRIPTEN__
    (void)on;
#else
    on ? glEnable(GL_CLIP_DISTANCE0) : glDisable(GL_CLIP_DISTANCE0);
#endif
}

void TexImageCoverage(int width, int height, const unsigned char* coverage) {
#ifdef __EMSCRIPTEN__
    std::vector<unsigned char> texels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 255);
    // Only each fourth byte changes: texel 2 keeps 255 in bytes 8 to 10 and takes coverage[2] in
    // byte 11.
    for (size_t i = 0; i * 4 < texels.size(); ++i) texels[i * 4 + 3] = coverage[i];
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
#else
    const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
    glTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_RGBA, swizzle);
    // Rows are read under the current GL_UNPACK_ALIGNMENT: at GL's default of 4, rows 5 texels
    // wide are read 8 bytes apart, so tightly packed coverage needs an alignment of 1.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, coverage);
#endif
}

#ifndef __EMSCRIPTEN__
namespace {

template <typename Function>
bool Load(FunctionLookup lookup, const char* name, Function& function, std::string& reason) {
    function = reinterpret_cast<Function>(lookup(name));
    if (!function) reason = std::string("cannot load OpenGL: the driver lacks ") + name;
    return function != nullptr;
}

}  // namespace
#endif

bool LoadFunctions(FunctionLookup lookup, std::string& reason) {
#ifdef __EMSCRIPTEN__
    (void)lookup;
    (void)reason;
#else
#define OVERHEAD_GL_LOAD(type, name) \
    if (!Load(lookup, #name, name, reason)) return false;
    OVERHEAD_GL_FUNCTIONS(OVERHEAD_GL_LOAD)
#undef OVERHEAD_GL_LOAD
#endif
    return true;
}

void DrawNoColor() {
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    // Desktop GL 3.3 also counts a framebuffer incomplete when its read buffer names a missing
    // attachment.
    glReadBuffer(GL_NONE);
}

}  // namespace Engine::Gl
