/*
 * Draws ImGui's lists as indexed triangles, choosing a shader program for each command by its
 * texture id. The constructor uploads the font coverage and records the vertex layout in a vertex
 * array, which Render binds again for each frame's lists. Render saves the GL state it is about to
 * change, sets the projection in the three programs, then streams each list through one vertex
 * buffer and one index buffer and issues its commands in order. The saved state goes back when
 * Render returns, through SavedState's destructor.
 */
#include "platform/ui/UiGlBackend.h"

#include <imgui.h>

#include <cstddef>
#include <cstdint>

#include "platform/render/Gl.h"
#include "platform/render/Shaders.h"
#include "platform/render/TextureUpload.h"

namespace Engine {

namespace {

// The UI is flat: its attributes are interpolated in screen space, which spares a software
// renderer the per-pixel perspective divide.
constexpr const char* VertexShader =
    "layout(location = 0) in vec2 aPosition;\n"
    "layout(location = 1) in vec2 aUv;\n"
    "layout(location = 2) in vec4 aColor;\n"
    "uniform mat4 uProjection;\n"
    "NOPERSPECTIVE out vec2 vUv;\n"
    "NOPERSPECTIVE out vec4 vColor;\n"
    "void main() {\n"
    "    vUv = aUv;\n"
    "    vColor = aColor;\n"
    "    gl_Position = uProjection * vec4(aPosition, 0.0, 1.0);\n"
    "}\n";

// The font texture reads as white with the coverage as its opacity, so the product is the vertex
// colour with its alpha scaled by the glyph's coverage.
constexpr const char* TexturedFragmentShader =
    "NOPERSPECTIVE in vec2 vUv;\n"
    "NOPERSPECTIVE in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vColor * texture(uTexture, vUv); }\n";

// Text over its rim and shadow from TextRimAtlas's texels, composited at the vertex opacity as
// the layers would be one over the other, so a fading text looks as its layers would.
constexpr const char* RimmedTextFragmentShader =
    "NOPERSPECTIVE in vec2 vUv;\n"
    "NOPERSPECTIVE in vec4 vColor;\n"
    "uniform sampler2D uTexture;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    vec4 texel = texture(uTexture, vUv);\n"
    "    float fill = vColor.a * texel.r;\n"
    "    float alpha = 1.0 - (1.0 - fill) * (1.0 - vColor.a * texel.g);\n"
    "    float shade = fill + (1.0 - fill) * vColor.a * texel.b;\n"
    "    fragColor = vec4(alpha > 0.0 ? vColor.rgb * (shade / alpha) : vec3(0.0), alpha);\n"
    "}\n";

constexpr const char* SolidFragmentShader =
    "NOPERSPECTIVE in vec4 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vColor; }\n";

// Its address is the solid texture id: no GL texture name is a pointer into this program.
constexpr char SolidTag = 0;

// The GL state Render changes, as it was before.
struct SavedState {
    // GL names and enums are kept as GLint because glGetIntegerv writes that type; the destructor
    // casts them back.
    GLint program, texture, activeTexture, arrayBuffer, vertexArray;
    GLint viewport[4], scissorBox[4];
    GLint blendSrcRgb, blendDstRgb, blendSrcAlpha, blendDstAlpha, blendEquationRgb, blendEquationAlpha;
    GLboolean blend, cullFace, depthTest, stencilTest, scissorTest;

    SavedState() {
        glGetIntegerv(GL_CURRENT_PROGRAM, &program);
        glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
        // Texture bindings belong to a unit, so the caller's active unit is read first and unit 0
        // selected before its binding is read. That is the binding Render replaces.
        glActiveTexture(GL_TEXTURE0);
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
        glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &arrayBuffer);
        // The element buffer binding is part of the vertex array's state, so it needs no field of
        // its own: binding the old vertex array brings it back.
        glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vertexArray);
        glGetIntegerv(GL_VIEWPORT, viewport);
        glGetIntegerv(GL_SCISSOR_BOX, scissorBox);
        glGetIntegerv(GL_BLEND_SRC_RGB, &blendSrcRgb);
        glGetIntegerv(GL_BLEND_DST_RGB, &blendDstRgb);
        glGetIntegerv(GL_BLEND_SRC_ALPHA, &blendSrcAlpha);
        glGetIntegerv(GL_BLEND_DST_ALPHA, &blendDstAlpha);
        glGetIntegerv(GL_BLEND_EQUATION_RGB, &blendEquationRgb);
        glGetIntegerv(GL_BLEND_EQUATION_ALPHA, &blendEquationAlpha);
        blend = glIsEnabled(GL_BLEND);
        cullFace = glIsEnabled(GL_CULL_FACE);
        depthTest = glIsEnabled(GL_DEPTH_TEST);
        stencilTest = glIsEnabled(GL_STENCIL_TEST);
        scissorTest = glIsEnabled(GL_SCISSOR_TEST);
    }
    // A copy would put the state back a second time when it was destroyed, perhaps over later
    // changes.
    SavedState(const SavedState&) = delete;
    SavedState& operator=(const SavedState&) = delete;

    ~SavedState() {
        const auto set = [](GLenum capability, GLboolean on) {
            on ? glEnable(capability) : glDisable(capability);
        };
        glUseProgram(static_cast<GLuint>(program));
        // Unit 0 is still active here, so the texture returns to the unit it was read from.
        // Selecting the caller's unit first would bind it to the wrong one.
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
        glActiveTexture(static_cast<GLenum>(activeTexture));
        glBindVertexArray(static_cast<GLuint>(vertexArray));
        glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(arrayBuffer));
        glBlendEquationSeparate(static_cast<GLenum>(blendEquationRgb),
                                static_cast<GLenum>(blendEquationAlpha));
        glBlendFuncSeparate(static_cast<GLenum>(blendSrcRgb), static_cast<GLenum>(blendDstRgb),
                            static_cast<GLenum>(blendSrcAlpha), static_cast<GLenum>(blendDstAlpha));
        set(GL_BLEND, blend);
        set(GL_CULL_FACE, cullFace);
        set(GL_DEPTH_TEST, depthTest);
        set(GL_STENCIL_TEST, stencilTest);
        set(GL_SCISSOR_TEST, scissorTest);
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        glScissor(scissorBox[0], scissorBox[1], scissorBox[2], scissorBox[3]);
    }
};

}  // namespace

// The programs are built as this struct is constructed, before the constructor generates any GL
// name, so a shader that fails to build leaves no buffer or texture behind.
struct UiGlBackend::Gl {
    ShaderProgram textured{VertexShader, TexturedFragmentShader};
    ShaderProgram solid{VertexShader, SolidFragmentShader};
    ShaderProgram rimmedText{VertexShader, RimmedTextFragmentShader};
    // Set by DrawAsRimmedText and compared with each command's texture id. It is borrowed: the
    // destructor deletes the font texture but not this one.
    void* rimmedTexture = nullptr;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    GLuint fonts = 0;
};

UiGlBackend::UiGlBackend(ImFontAtlas& fonts) : gl(std::make_unique<Gl>()) {
    {
        const TextureUpload upload;
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        glGenTextures(1, &gl->fonts);
        glBindTexture(GL_TEXTURE_2D, gl->fonts);
        // GL's default minifying filter reads mipmaps. GL_LINEAR reads the base level alone, so
        // the texture is usable without a mipmap chain.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        // Coverage only, a byte a texel, read as white of that opacity: a quarter of the memory a
        // software renderer walks through for every glyph pixel.
        fonts.GetTexDataAsAlpha8(&pixels, &width, &height);
        Engine::Gl::TexImageCoverage(width, height, pixels);
        // The GL name itself, widened to pointer size, serves as ImGui's texture id; Render casts
        // it back before binding.
        fonts.SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(gl->fonts)));
    }

    // These two bindings are read here because the set-up below replaces them, and they are put
    // back at its end.
    GLint boundArrayBuffer = 0;
    GLint boundVertexArray = 0;
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &boundArrayBuffer);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &boundVertexArray);

    glGenVertexArrays(1, &gl->vertexArray);
    glGenBuffers(1, &gl->vertexBuffer);
    glGenBuffers(1, &gl->indexBuffer);
    glBindVertexArray(gl->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);
    // The vertex array must already be bound: it remembers this element buffer, so Render gets the
    // index buffer by binding the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gl->indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(ImDrawVert));
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    // Each attribute pointer captures the array buffer bound at the time of the call, so
    // vertexBuffer has to be bound first. Render may then refill that buffer without setting the
    // layout again.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, pos)));
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, uv)));
    // Four normalized bytes: 255 reaches the shader as 1.0 and 51 as 0.2.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(ImDrawVert, col)));

    glBindVertexArray(static_cast<GLuint>(boundVertexArray));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(boundArrayBuffer));
    // ES has no base-vertex draws, so there ImGui keeps each list's indices within 16 bits.
    if constexpr (!Engine::Gl::Es) ImGui::GetIO().BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
}

UiGlBackend::~UiGlBackend() {
    glDeleteVertexArrays(1, &gl->vertexArray);
    glDeleteBuffers(1, &gl->vertexBuffer);
    glDeleteBuffers(1, &gl->indexBuffer);
    glDeleteTextures(1, &gl->fonts);
}

// The const_cast only fits the return type. Render compares the address and does not read or write
// through it.
void* UiGlBackend::Solid() { return const_cast<char*>(&SolidTag); }

// One texture is remembered at a time, and a later call replaces it. It takes effect from the next
// Render.
void UiGlBackend::DrawAsRimmedText(void* texture) { gl->rimmedTexture = texture; }

void UiGlBackend::Render(const ImDrawData& data) {
    const float width = data.DisplaySize.x * data.FramebufferScale.x;
    const float height = data.DisplaySize.y * data.FramebufferScale.y;
    // Leaves before any GL state is touched. A zero display size would also divide by zero in the
    // projection.
    if (width <= 0.0f || height <= 0.0f || data.CmdListsCount == 0) return;
    // Has to come before the first state change below, since it records what is current at this
    // point.
    const SavedState saved;

    glEnable(GL_BLEND);
    glBlendEquation(GL_FUNC_ADD);
    // Colours arrive with straight alpha, which is why the rimmed text shader divides its shade by
    // alpha. The alpha channel uses GL_ONE so that opacity accumulates: 0.5 drawn over 0.5 gives
    // 0.5 + 0.5 * 0.5 = 0.75.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_STENCIL_TEST);
    glEnable(GL_SCISSOR_TEST);
    glViewport(0, 0, static_cast<GLsizei>(width), static_cast<GLsizei>(height));

    // Pixel space, top left origin, onto clip space.
    const float left = data.DisplayPos.x;
    const float right = data.DisplayPos.x + data.DisplaySize.x;
    const float top = data.DisplayPos.y;
    const float bottom = data.DisplayPos.y + data.DisplaySize.y;
    // Column by column, as GL reads it. For an 800 by 600 display at (0,0), x runs from -1 at 0 to
    // 1 at 800; y is scaled by -2/600 and moved by 1, so 0 lands on 1 (the top) and 600 on -1.
    const float projection[16] = {
        2.0f / (right - left),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        2.0f / (top - bottom),
        0.0f,
        0.0f,
        0.0f,
        0.0f,
        -1.0f,
        0.0f,
        (right + left) / (left - right),
        (top + bottom) / (bottom - top),
        0.0f,
        1.0f,
    };
    // Uniform values belong to a program, so each one gets the projection while it is in use.
    // Sampler 0 is the texture unit that SavedState left active.
    for (const ShaderProgram* program : {&gl->textured, &gl->solid, &gl->rimmedText}) {
        program->Use();
        glUniformMatrix4fv(program->Uniform("uProjection"), 1, GL_FALSE, projection);
        glUniform1i(program->Uniform("uTexture"), 0);
    }
    glBindVertexArray(gl->vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, gl->vertexBuffer);

    // Starts at null so that the first command drawn selects its program, whichever one the loop
    // above left in use.
    const ShaderProgram* current = nullptr;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& list = *data.CmdLists[n];
        // Each upload replaces the previous list's vertices and indices, so a list's commands must
        // be issued before the next list is uploaded.
        glBufferData(
            GL_ARRAY_BUFFER,
            static_cast<GLsizeiptr>(list.VtxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawVert)),
            list.VtxBuffer.Data, GL_STREAM_DRAW);
        glBufferData(
            GL_ELEMENT_ARRAY_BUFFER,
            static_cast<GLsizeiptr>(list.IdxBuffer.Size) * static_cast<GLsizeiptr>(sizeof(ImDrawIdx)),
            list.IdxBuffer.Data, GL_STREAM_DRAW);
        for (const ImDrawCmd& command : list.CmdBuffer) {
            if (command.UserCallback) continue;  // the UI adds none
            // Clip rectangles are in display units, the scissor in framebuffer pixels: with the
            // display at 0 and a scale of 2, an edge at 10 becomes 20.
            const ImVec2 clipMin{(command.ClipRect.x - left) * data.FramebufferScale.x,
                                 (command.ClipRect.y - top) * data.FramebufferScale.y};
            const ImVec2 clipMax{(command.ClipRect.z - left) * data.FramebufferScale.x,
                                 (command.ClipRect.w - top) * data.FramebufferScale.y};
            // An empty rectangle shows nothing, and glScissor rejects a negative width or height.
            if (clipMax.x <= clipMin.x || clipMax.y <= clipMin.y) continue;
            // GL measures the scissor from the bottom edge. In a framebuffer 600 high, a clip from
            // y 100 to 150 starts at 600 - 150 = 450 and is 50 high.
            glScissor(static_cast<GLint>(clipMin.x), static_cast<GLint>(height - clipMax.y),
                      static_cast<GLsizei>(clipMax.x - clipMin.x),
                      static_cast<GLsizei>(clipMax.y - clipMin.y));
            const bool solid = command.GetTexID() == Solid();
            const ShaderProgram* program = solid                                     ? &gl->solid
                                           : command.GetTexID() == gl->rimmedTexture ? &gl->rimmedText
                                                                                     : &gl->textured;
            // Neighbouring commands often share a program, so it is switched only on a change.
            if (program != current) {
                program->Use();
                current = program;
            }
            if (!solid)
                glBindTexture(GL_TEXTURE_2D,
                              static_cast<GLuint>(reinterpret_cast<intptr_t>(command.GetTexID())));
            const GLenum indexType = sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT;
            // IdxOffset counts indices while GL wants a byte offset into the element buffer: 300
            // indices of 2 bytes give 600.
            const auto* indices = reinterpret_cast<const void*>(command.IdxOffset * sizeof(ImDrawIdx));
#ifdef __EMSCRIPTEN__
            // This call cannot add VtxOffset, so it relies on the offset being 0, as ImGui leaves
            // it when RendererHasVtxOffset is not set.
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType, indices);
#else
            // VtxOffset is added to each index after it is fetched, so 16-bit indices reach
            // vertices past 65535: index 10 at offset 65536 reads vertex 65546.
            glDrawElementsBaseVertex(GL_TRIANGLES, static_cast<GLsizei>(command.ElemCount), indexType,
                                     indices, static_cast<GLint>(command.VtxOffset));
#endif
        }
    }
}

}  // namespace Engine
