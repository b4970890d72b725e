#pragma once
// Draws Dear ImGui's draw data with OpenGL 3.3: alpha-blended triangles in pixel space, clipped
// to each command's rectangle, over whatever is in the current framebuffer.
//
// Commands whose texture is Solid() are drawn by a program that reads no texture. ImGui's shapes
// otherwise read the font atlas's white texel for every pixel they cover, which a software
// renderer pays for as much as for the blend; a shape looks the same either way.
//
// Construct, draw and destroy with the GL context current. Render leaves the GL state as it found
// it.

#include <memory>

struct ImDrawData;
struct ImFontAtlas;

namespace Engine {

class UiGlBackend {
public:
    // Uploads the built font atlas and makes it the fonts' texture; throws std::runtime_error when
    // the shaders do not build on this GL.
    explicit UiGlBackend(ImFontAtlas& fonts);
    ~UiGlBackend();
    UiGlBackend(const UiGlBackend&) = delete;
    UiGlBackend& operator=(const UiGlBackend&) = delete;

    // The texture id of untextured shapes (push it on a draw list around them).
    static void* Solid();
    // Draws the commands of `texture` as text over its rim and shadow, its texels read as
    // TextRimAtlas lays them out.
    void DrawAsRimmedText(void* texture);

    void Render(const ImDrawData& data);

private:
    struct Gl;
    std::unique_ptr<Gl> gl;
};

}  // namespace Engine
