#include "platform/render/MultisampledTarget.h"

#include <array>

#include "platform/render/Gl.h"

namespace Engine {

MultisampledTarget::~MultisampledTarget() { Release(); }

void MultisampledTarget::Release() {
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    const std::array<GLuint, 2> buffers{color, depth};
    glDeleteRenderbuffers(static_cast<GLsizei>(buffers.size()), buffers.data());
    framebuffer = color = depth = 0;
}

unsigned MultisampledTarget::Framebuffer(const glm::ivec2& wanted) {
    if (framebuffer != 0 && wanted == size) return framebuffer;
    Release();
    size = wanted;
    const auto storage = [this](GLuint& buffer, GLenum format) {
        glGenRenderbuffers(1, &buffer);
        glBindRenderbuffer(GL_RENDERBUFFER, buffer);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, format, size.x, size.y);
    };
    // The window's format, which a resolving copy must match: the window asks for no alpha.
    storage(color, GL_RGB8);
    storage(depth, GL_DEPTH_COMPONENT24);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return framebuffer;
}

void MultisampledTarget::ResolveToWindow() {
    glDisable(GL_SCISSOR_TEST);  // it would cut the copy
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    // Nothing of the samples is read again: a tiled or software renderer need not keep them.
    // (OpenGL 3.3 has no call to say so.)
#ifdef __EMSCRIPTEN__
    const std::array<GLenum, 2> attachments{GL_COLOR_ATTACHMENT0, GL_DEPTH_ATTACHMENT};
    glInvalidateFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLsizei>(attachments.size()),
                            attachments.data());
#endif
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace Engine
