#pragma once
// Draws the loaded scenes as the main camera sees them: every enabled mesh renderer on an active
// object, lit by one directional light with soft shadows, with the render settings' ambient
// light and fog, under a sky that turns from the camera's background colour overhead into the
// fog colour at the horizon (SkyGradient).
//
// OpenGL 3.3 core; construct, render and destroy only while the window's context is current. One
// instanced draw per primitive kind and detail (round shapes small on screen are drawn with fewer
// triangles, which a software renderer pays for one by one), per winding for objects mirrored
// by a negative scale, and for receivers and non-receivers of shadows;
// translucent colours (alpha below 1) are drawn after the opaque ones, far to near, without
// writing depth and without casting shadows; the particle emitters' particles come last
// (ParticleDrawer).
//
// The projection is the camera's own (Camera::ProjectionMatrix(width / height) and ViewMatrix),
// so a world point lands on the pixel that Camera::WorldToScreenPoint gives for the drawable size,
// with and without a window.

#include <array>
#include <glm/glm.hpp>
#include <memory>
#include <utility>
#include <vector>

#include "platform/render/MeshRenderer.h"
#include "platform/render/Meshes.h"

namespace Engine {

class Camera;
class ParticleDrawer;
class ShaderProgram;
class SkyGradient;

struct DirectionalLight {
    // The way the light travels (from the sun into the scene), world space; need not be unit.
    glm::vec3 Direction{0.0f, -1.0f, 0.0f};
    glm::vec3 Color{0.62f, 0.6f, 0.56f};
    // How much of the direct light a shadow takes away (0 none, 1 all).
    float ShadowStrength = 0.55f;

    // A sun high behind the default camera's right shoulder: sides and tops read apart, and
    // shadows fall away from the viewer.
    static DirectionalLight Sun();
};

struct RendererSettings {
    bool Shadows = true;
    // Spent on the near part of the view only (see ShadowDistance), where the character and what
    // it throws are: a texel there is a few centimetres.
    int ShadowMapSize = 512;
    // Shadows cover the view up to this distance from the camera, fading out over its last
    // quarter; beyond it the fog has begun to take the ground.
    float ShadowDistance = 30.0f;
};

struct RenderStats {
    int DrawCalls = 0;
    int Instances = 0;
    bool HadCamera = false;
};

class Renderer {
public:
    // Throws std::runtime_error when the shaders do not build on this GL.
    explicit Renderer(RendererSettings settings = {});
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    DirectionalLight Light = DirectionalLight::Sun();

    // Draws into `framebuffer` (0: the window's) of `drawableSize` pixels, and leaves it bound.
    // Without a main camera it only clears to black. Needs a current runtime.
    void Render(const glm::ivec2& drawableSize, unsigned framebuffer = 0);
    const RenderStats& LastFrame() const { return stats; }

private:
    struct Instance {
        glm::mat4 model;
        glm::mat3 normalMatrix;
        glm::vec3 size;
        glm::vec4 color;
    };
    static_assert(sizeof(Instance) == 32 * sizeof(float), "instances are uploaded as packed floats");

    // Where a receiver lies against the depth at which shadows end: the colour pass reads the
    // shadow map for those before it, not for those beyond it, and draws those across it twice,
    // clipped, once each way. Non-receivers all count as beyond.
    enum Slice : size_t { BeforeShadowEnd, AcrossShadowEnd, BeyondShadowEnd, SliceCount };

    // What the instances drawn together share.
    struct DrawKind {
        PrimitiveMesh mesh = PrimitiveMesh::Box;
        MeshDetail detail = MeshDetail::Full;
        bool mirrored = false;
        bool receives = true;  // shadows fall on them
        bool smooth = true;    // their edges are multisampled
        bool operator==(const DrawKind&) const = default;
    };
    static constexpr size_t DrawKindCount = 8 * PrimitiveMeshCount * MeshDetailCount;
    static size_t BatchIndex(const DrawKind& kind);

    // The instances of one kind: the casters for the shadow pass, and all of them by slice, in
    // slice order, for the colour pass.
    struct Batch {
        DrawKind kind;
        std::vector<Instance> casters;
        std::array<std::vector<Instance>, SliceCount> slices;
        size_t firstCaster = 0;  // positions in the frame's instance buffer
        size_t first = 0;
        // The run of slices [from, to) in the instance buffer, as (first, count).
        std::pair<size_t, size_t> Run(Slice from, Slice to) const;
    };
    struct Translucent {
        DrawKind kind;
        float depth;
        Instance instance;
    };
    struct GpuMesh {
        unsigned vertexArray = 0;
        unsigned vertexBuffer = 0;
        unsigned indexBuffer = 0;
        int indexCount = 0;
    };

    // `pixelsPerMetre`: how many pixels a metre spans one metre in front of the camera. Leaves out
    // what neither the view nor, for casters, the shadow map reaches (placed first).
    void Gather(const Camera& camera, float aspect, float pixelsPerMetre);
    void Upload();
    // Where the shadow map lies this frame (lightMatrix), and drawing it.
    void PlaceShadowMap(const Camera& camera, float aspect);
    // Leaves `framebuffer` bound.
    void DrawShadowMap(unsigned framebuffer);
    void BindInstances(const GpuMesh& mesh, size_t first) const;
    void Draw(const DrawKind& kind, size_t first, size_t count);
    // Leaves `program` current, with this frame's camera, light, look and shadow map.
    void SetSceneUniforms(const ShaderProgram& program, const Camera& camera, float aspect) const;

    RendererSettings settings;
    std::unique_ptr<ShaderProgram> sceneProgram;       // shadows fall on what it draws
    std::unique_ptr<ShaderProgram> unshadowedProgram;  // they do not
    std::unique_ptr<ShaderProgram> shadowProgram;
    std::unique_ptr<ParticleDrawer> particles;
    std::unique_ptr<SkyGradient> sky;
    std::array<GpuMesh, PrimitiveMeshCount * MeshDetailCount> meshes{};
    unsigned instanceBuffer = 0;
    size_t instanceCapacity = 0;
    unsigned shadowTexture = 0;
    unsigned shadowFramebuffer = 0;
    glm::mat4 lightMatrix{1.0f};
    float shadowTexelMetres = 0.0f;
    bool shadowsDrawn = false;

    std::array<Batch, DrawKindCount> batches;
    std::vector<Translucent> translucent;
    std::vector<Instance> uploads;
    RenderStats stats;
};

}  // namespace Engine
