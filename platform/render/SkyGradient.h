#pragma once
// The sky behind the scene: the camera's background colour overhead, turning into the fog colour
// at the horizon, so fogged ground meets the sky without a seam. Without fog, or looking straight
// up or down, the sky is the background colour alone.
//
// OpenGL 3.3 core; construct, draw and destroy only while the window's context is current.

#include <memory>

namespace Engine {

class Camera;
class ShaderProgram;
struct RenderSettings;

class SkyGradient {
public:
    // Throws std::runtime_error when the shaders do not build on this GL.
    SkyGradient();
    ~SkyGradient();
    SkyGradient(const SkyGradient&) = delete;
    SkyGradient& operator=(const SkyGradient&) = delete;

    // Clears the bound framebuffer to the sky; returns the draw calls made.
    int Draw(const Camera& camera, float aspect, const RenderSettings& look);

private:
    std::unique_ptr<ShaderProgram> program;
    unsigned vertexArray = 0;
    unsigned vertexBuffer = 0;
};

}  // namespace Engine
