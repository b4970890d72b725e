#pragma once
// Draws the live particles of every enabled emitter on an active object, after the scene's
// opaque and translucent meshes: one instanced draw per emitter, emitters far to near, blended
// (over or adding light) with the depth test on and depth left unwritten, so meshes in front hide
// particles and particles never hide one another.
//
// OpenGL 3.3 core; construct, draw and destroy only while the window's context is current.

#include <glm/glm.hpp>
#include <memory>
#include <vector>

namespace Engine {

class Camera;
class ParticleEmitter;
class ShaderProgram;
struct RenderSettings;

class ParticleDrawer {
public:
    // Throws std::runtime_error when the shaders do not build on this GL.
    ParticleDrawer();
    ~ParticleDrawer();
    ParticleDrawer(const ParticleDrawer&) = delete;
    ParticleDrawer& operator=(const ParticleDrawer&) = delete;

    // Draws into the bound framebuffer with the camera's view at `aspect`; returns the draw calls made.
    int Draw(const Camera& camera, float aspect, const RenderSettings& look);

private:
    struct Instance {
        glm::vec4 positionSpin;
        glm::vec4 stretchSize;
        glm::vec4 color;
    };
    struct Run {
        const ParticleEmitter* emitter;
        float depth;
        size_t first;
        size_t count;
    };

    std::unique_ptr<ShaderProgram> program;
    unsigned vertexArray = 0;
    unsigned cornerBuffer = 0;
    unsigned instanceBuffer = 0;
    size_t instanceCapacity = 0;
    std::vector<Instance> instances;
    std::vector<Run> runs;
};

}  // namespace Engine
