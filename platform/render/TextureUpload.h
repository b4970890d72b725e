#pragma once
// While it lives, texture uploads on the current GL context read tightly packed rows of bytes;
// the 2D texture binding and the unpack alignment and row length it found are put back when it
// goes, so code drawn after an upload sees the state it set itself.

#include "platform/render/Gl.h"

namespace Engine {

class TextureUpload {
public:
    TextureUpload() {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &boundTexture);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glGetIntegerv(GL_UNPACK_ROW_LENGTH, &rowLength);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }
    ~TextureUpload() {
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glPixelStorei(GL_UNPACK_ROW_LENGTH, rowLength);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(boundTexture));
    }
    TextureUpload(const TextureUpload&) = delete;
    TextureUpload& operator=(const TextureUpload&) = delete;

private:
    GLint boundTexture = 0;
    GLint alignment = 0;
    GLint rowLength = 0;
};

}  // namespace Engine
