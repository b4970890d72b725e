#pragma once
// The renderer's shader programs. Needs a current GL context for every call.
//
// Sources are written without a version line: ShaderProgram puts the target's preamble
// (Gl::ShaderPreamble) before each, so one source serves GLSL 3.30 and GLSL ES 3.00 alike.
//
// The scene programs read the per-vertex attributes of a primitive mesh (MeshVertexLayout) and
// the per-instance attributes of one mesh renderer (InstanceLayout); the vertex placement rule is
// the one of PlaceVertex in Meshes.h.

#include <algorithm>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace Engine {

namespace MeshVertexLayout {
inline constexpr unsigned Position = 0;  // vec3
inline constexpr unsigned Normal = 1;    // vec3
inline constexpr unsigned Cap = 2;       // float
}  // namespace MeshVertexLayout

namespace InstanceLayout {
inline constexpr unsigned Model = 3;         // mat4, four locations
inline constexpr unsigned NormalMatrix = 7;  // mat3, three locations
inline constexpr unsigned Size = 10;         // vec3
inline constexpr unsigned Color = 11;        // vec4
}  // namespace InstanceLayout

namespace ParticleLayout {
inline constexpr unsigned Corner = 0;        // vec2, per vertex: the quad's corner in -1…1
inline constexpr unsigned PositionSpin = 1;  // vec4: world position, spin in radians
inline constexpr unsigned StretchSize = 2;   // vec4: world motion a streak spans, diameter
inline constexpr unsigned Color = 3;         // vec4
}  // namespace ParticleLayout

// Lit, fogged and shadowed colour of the scene's meshes; without `receiveShadows` the fragment
// shader leaves the shadow map unread and every face lit.
extern const std::string_view SceneVertexShader;
std::string SceneFragmentShader(bool receiveShadows);
// Camera-facing quads of the particle emitters, fogged like the scene (ParticleLayout, one
// instance a particle); uLook picks the outline, as ParticleLook numbers it.
extern const std::string_view ParticleVertexShader;
extern const std::string_view ParticleFragmentShader;
// The sky's gradient: positions already in normalized device coordinates, a colour each.
extern const std::string_view SkyVertexShader;
extern const std::string_view SkyFragmentShader;
// Depth only, from the light, for the shadow map.
extern const std::string_view ShadowVertexShader;
extern const std::string_view ShadowFragmentShader;

// (a, b) for the shaders' clamp(a - depth * b, 0, 1): 1 up to `start`, falling linearly to 0 at
// `end` (fog, the shadows' fade).
inline glm::vec2 DepthRamp(float start, float end) {
    const float span = std::max(end - start, 1e-4f);
    return {end / span, 1.0f / span};
}

class ShaderProgram {
public:
    // Throws std::runtime_error with the compiler's or linker's log.
    ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource);
    ~ShaderProgram();
    ShaderProgram(const ShaderProgram&) = delete;
    ShaderProgram& operator=(const ShaderProgram&) = delete;

    void Use() const;
    // −1 for a uniform the program does not use (the GL then ignores writes to it).
    int Uniform(const char* name) const;

private:
    unsigned program = 0;
};

}  // namespace Engine
