#include "platform/render/Renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>
#include <optional>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/ParticleDrawer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"
#include "platform/render/SkyGradient.h"

namespace Engine {

namespace {

constexpr std::array<PrimitiveMesh, PrimitiveMeshCount> AllMeshes{
    PrimitiveMesh::Box,      PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
    PrimitiveMesh::Cylinder, PrimitiveMesh::Plane,  PrimitiveMesh::Cone};

size_t MeshIndex(PrimitiveMesh mesh, MeshDetail detail) {
    return static_cast<size_t>(mesh) * MeshDetailCount + static_cast<size_t>(detail);
}

constexpr std::array<MeshDetail, MeshDetailCount> AllDetails{MeshDetail::Full, MeshDetail::Coarse,
                                                             MeshDetail::Tiny};

// The radius of a primitive's round outline, placed by `model`: around its Y axis, and for a
// sphere across it as well. Boxes and planes have none.
float RoundRadius(PrimitiveMesh mesh, const glm::mat4& model, const glm::vec3& size) {
    if (mesh == PrimitiveMesh::Box || mesh == PrimitiveMesh::Plane) return 0.0f;
    float widest =
        std::max(glm::length(glm::vec3(model[0])) * size.x, glm::length(glm::vec3(model[2])) * size.z);
    if (mesh == PrimitiveMesh::Sphere) widest = std::max(widest, glm::length(glm::vec3(model[1])) * size.y);
    return 0.5f * widest;
}

// An object scaled to nothing in some axis draws nothing and has no normal matrix.
constexpr float DegenerateDeterminant = 1e-12f;

// The space a world-to-clip matrix keeps (a camera's frustum, the shadow map's box), as the six
// planes its clip space is bounded by. What lies wholly outside would only be clipped away after
// its vertices were shaded.
class ClipVolume {
public:
    explicit ClipVolume(const glm::mat4& worldToClip) {
        const glm::mat4 rows = glm::transpose(worldToClip);
        for (int axis = 0; axis < 3; ++axis) {
            planes[2 * static_cast<size_t>(axis)] = rows[3] + rows[axis];
            planes[2 * static_cast<size_t>(axis) + 1] = rows[3] - rows[axis];
        }
        // Unit normals, so that a plane's value at a point is its distance.
        for (glm::vec4& plane : planes) plane /= glm::length(glm::vec3(plane));
    }
    bool Reaches(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& plane : planes) {
            if (glm::dot(glm::vec3(plane), centre) + plane.w < -radius) return false;
        }
        return true;
    }

private:
    std::array<glm::vec4, 6> planes{};
};

}  // namespace

DirectionalLight DirectionalLight::Sun() {
    DirectionalLight light;
    light.Direction = EulerToQuat({50.0f, -30.0f, 0.0f}) * glm::vec3(0.0f, 0.0f, 1.0f);
    return light;
}

Renderer::Renderer(RendererSettings value) : settings(value) {
    sceneProgram = std::make_unique<ShaderProgram>(SceneVertexShader, SceneFragmentShader(true));
    unshadowedProgram = std::make_unique<ShaderProgram>(SceneVertexShader, SceneFragmentShader(false));
    shadowProgram = std::make_unique<ShaderProgram>(ShadowVertexShader, ShadowFragmentShader);
    particles = std::make_unique<ParticleDrawer>();
    sky = std::make_unique<SkyGradient>();

    glGenBuffers(1, &instanceBuffer);
    for (size_t index = 0; index < meshes.size(); ++index) {
        const PrimitiveMesh kind = AllMeshes[index / MeshDetailCount];
        const MeshData data = BuildPrimitiveMesh(kind, AllDetails[index % MeshDetailCount]);
        GpuMesh& mesh = meshes[index];
        mesh.indexCount = static_cast<int>(data.indices.size());
        glGenVertexArrays(1, &mesh.vertexArray);
        glGenBuffers(1, &mesh.vertexBuffer);
        glGenBuffers(1, &mesh.indexBuffer);
        glBindVertexArray(mesh.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertexBuffer);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(MeshVertex)),
                     data.vertices.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indexBuffer);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                     data.indices.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(sizeof(MeshVertex));
        glEnableVertexAttribArray(MeshVertexLayout::Position);
        glVertexAttribPointer(MeshVertexLayout::Position, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
        glEnableVertexAttribArray(MeshVertexLayout::Normal);
        glVertexAttribPointer(MeshVertexLayout::Normal, 3, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
        glEnableVertexAttribArray(MeshVertexLayout::Cap);
        glVertexAttribPointer(MeshVertexLayout::Cap, 1, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(offsetof(MeshVertex, cap)));
        for (unsigned location = InstanceLayout::Model; location <= InstanceLayout::Color; ++location) {
            glEnableVertexAttribArray(location);
            glVertexAttribDivisor(location, 1);
        }
    }
    glBindVertexArray(0);

    if (settings.Shadows) {
        glGenTextures(1, &shadowTexture);
        glBindTexture(GL_TEXTURE_2D, shadowTexture);
        const Gl::DepthTextureFormat depth = Gl::DepthTexture24();
        glTexImage2D(GL_TEXTURE_2D, 0, depth.internalFormat, settings.ShadowMapSize, settings.ShadowMapSize,
                     0, depth.format, depth.type, nullptr);
        // Linear filtering of a depth comparison gives 2x2 percentage-closer filtering per tap.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
        glBindTexture(GL_TEXTURE_2D, 0);
        glGenFramebuffers(1, &shadowFramebuffer);
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowTexture, 0);
        Gl::DrawNoColor();
        const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        if (!complete) {
            // Shadows are an extra; a GL that cannot render depth to a texture draws without them.
            glDeleteFramebuffers(1, &shadowFramebuffer);
            glDeleteTextures(1, &shadowTexture);
            shadowFramebuffer = shadowTexture = 0;
            settings.Shadows = false;
        }
    }

    for (PrimitiveMesh mesh : AllMeshes) {
        for (MeshDetail detail : AllDetails) {
            for (bool mirrored : {false, true}) {
                for (bool receives : {false, true}) {
                    for (bool smooth : {false, true}) {
                        const DrawKind kind{mesh, detail, mirrored, receives, smooth};
                        batches[BatchIndex(kind)].kind = kind;
                    }
                }
            }
        }
    }
}

size_t Renderer::BatchIndex(const DrawKind& kind) {
    return ((MeshIndex(kind.mesh, kind.detail) * 2 + (kind.mirrored ? 1 : 0)) * 2 + (kind.receives ? 1 : 0)) *
               2 +
           (kind.smooth ? 1 : 0);
}

Renderer::~Renderer() {
    for (GpuMesh& mesh : meshes) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        glDeleteBuffers(1, &mesh.vertexBuffer);
        glDeleteBuffers(1, &mesh.indexBuffer);
    }
    glDeleteBuffers(1, &instanceBuffer);
    if (shadowFramebuffer != 0) glDeleteFramebuffers(1, &shadowFramebuffer);
    if (shadowTexture != 0) glDeleteTextures(1, &shadowTexture);
}

std::pair<size_t, size_t> Renderer::Batch::Run(Slice from, Slice to) const {
    size_t start = first;
    for (size_t slice = 0; slice < from; ++slice) start += slices[slice].size();
    size_t count = 0;
    for (size_t slice = from; slice < to; ++slice) count += slices[slice].size();
    return {start, count};
}

void Renderer::Gather(const Camera& camera, float aspect, float pixelsPerMetre) {
    for (Batch& batch : batches) {
        batch.casters.clear();
        for (std::vector<Instance>& slice : batch.slices) slice.clear();
    }
    translucent.clear();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    const ClipVolume view(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
    const ClipVolume shadowMap(lightMatrix);
    for (MeshRenderer* renderer : Runtime::Current().FindAll<MeshRenderer>(false)) {
        if (!renderer->IsActiveAndEnabled() || renderer->Owner().IsDestroyPending()) continue;
        const glm::mat4 model = glm::translate(renderer->GetTransform().LocalToWorld(), renderer->Offset);
        const float determinant = glm::determinant(glm::mat3(model));
        if (std::abs(determinant) < DegenerateDeterminant) continue;
        const Instance instance{model, glm::inverseTranspose(glm::mat3(model)), renderer->Size,
                                renderer->DrawColor()};
        const bool mirrored = determinant < 0.0f;
        if (instance.color.a <= 0.0f) continue;
        const float depth = glm::dot(glm::vec3(model[3]) - eye, forward);
        // Half the sum of the placed box's edges bounds the primitive; it must, since the slices
        // are clipped to their side of the shadows' end. A capsule shorter than it is wide is
        // still as tall as its round ends.
        const glm::vec3 extent =
            renderer->Mesh == PrimitiveMesh::Capsule
                ? glm::vec3(renderer->Size.x,
                            std::max(renderer->Size.y, std::min(renderer->Size.x, renderer->Size.z)),
                            renderer->Size.z)
                : renderer->Size;
        const float radius = 0.5f * (glm::length(glm::vec3(model[0]) * extent.x) +
                                     glm::length(glm::vec3(model[1]) * extent.y) +
                                     glm::length(glm::vec3(model[2]) * extent.z));
        const bool seen = view.Reaches(glm::vec3(model[3]), radius);
        // Out of view, a caster may still throw its shadow into it.
        const bool casts =
            renderer->CastShadows && settings.Shadows && shadowMap.Reaches(glm::vec3(model[3]), radius);
        if (!seen && !casts) continue;
        // Sized at the nearest its bounds come to the camera; boxes and planes are alike at every
        // detail and all go as full.
        const float round = RoundRadius(renderer->Mesh, model, renderer->Size);
        const MeshDetail detail = round > 0.0f && depth > radius
                                      ? DetailForRadius(round * pixelsPerMetre / (depth - radius))
                                      : MeshDetail::Full;
        const DrawKind kind{renderer->Mesh, detail, mirrored, renderer->ReceiveShadows,
                            renderer->SmoothEdges};
        if (instance.color.a < 1.0f) {
            if (seen) translucent.push_back({kind, depth, instance});
            continue;
        }
        Batch& batch = batches[BatchIndex(kind)];
        if (casts) batch.casters.push_back(instance);
        if (!seen) continue;
        Slice slice = BeyondShadowEnd;
        if (renderer->ReceiveShadows) {
            const float end = settings.ShadowDistance;
            slice = depth + radius <= end   ? BeforeShadowEnd
                    : depth - radius >= end ? BeyondShadowEnd
                                            : AcrossShadowEnd;
        }
        batch.slices[slice].push_back(instance);
    }
    std::stable_sort(translucent.begin(), translucent.end(),
                     [](const Translucent& a, const Translucent& b) { return a.depth > b.depth; });
}

void Renderer::Upload() {
    uploads.clear();
    size_t drawn = translucent.size();
    for (Batch& batch : batches) {
        batch.firstCaster = uploads.size();
        uploads.insert(uploads.end(), batch.casters.begin(), batch.casters.end());
        batch.first = uploads.size();
        for (const std::vector<Instance>& slice : batch.slices) {
            uploads.insert(uploads.end(), slice.begin(), slice.end());
            drawn += slice.size();
        }
    }
    for (const Translucent& item : translucent) uploads.push_back(item.instance);
    stats.Instances = static_cast<int>(drawn);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = uploads.size() * sizeof(Instance);
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    // Orphaning lets the driver keep drawing from last frame's copy while this one is written.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    if (bytes > 0) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), uploads.data());
}

void Renderer::BindInstances(const GpuMesh& mesh, size_t first) const {
    glBindVertexArray(mesh.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    const size_t base = first * sizeof(Instance);
    const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
    for (unsigned column = 0; column < 4; ++column) {
        glVertexAttribPointer(InstanceLayout::Model + column, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, model) + column * sizeof(glm::vec4)));
    }
    for (unsigned column = 0; column < 3; ++column) {
        glVertexAttribPointer(InstanceLayout::NormalMatrix + column, 3, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, normalMatrix) + column * sizeof(glm::vec3)));
    }
    glVertexAttribPointer(InstanceLayout::Size, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(Instance, size)));
    glVertexAttribPointer(InstanceLayout::Color, 4, GL_FLOAT, GL_FALSE, stride,
                          at(offsetof(Instance, color)));
}

void Renderer::Draw(const DrawKind& kind, size_t first, size_t count) {
    if (count == 0) return;
    const GpuMesh& mesh = meshes[MeshIndex(kind.mesh, kind.detail)];
    BindInstances(mesh, first);
    // The camera mirrors Z into GL's view space, so outward faces reach the screen clockwise;
    // a negative scale mirrors them back.
    glFrontFace(kind.mirrored ? GL_CCW : GL_CW);
    // One sample a pixel, written to all of its samples; such meshes are drawn first, so what is
    // drawn over them still smooths its edges.
    {
        std::optional<Gl::SingleSampled> singleSampled;
        if (!kind.smooth) singleSampled.emplace();
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(count));
    }
    ++stats.DrawCalls;
}

void Renderer::PlaceShadowMap(const Camera& camera, float aspect) {
    // Cover the slice of the view up to the shadow distance with a sphere, so the map's extent
    // does not change as the camera turns, and move it in whole texels so edges do not crawl.
    const float far = std::min(camera.FarClip, settings.ShadowDistance);
    const glm::mat4 slice = glm::perspective(glm::radians(camera.FieldOfView), camera.Aspect(aspect),
                                             camera.NearClip, std::max(far, camera.NearClip + 0.01f)) *
                            camera.ViewMatrix();
    const glm::mat4 toWorld = glm::inverse(slice);
    std::array<glm::vec3, 8> corners{};
    glm::vec3 centre{0.0f};
    for (int i = 0; i < 8; ++i) {
        const glm::vec4 ndc{(i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f, 1.0f};
        const glm::vec4 world = toWorld * ndc;
        corners[static_cast<size_t>(i)] = glm::vec3(world) / world.w;
        centre += corners[static_cast<size_t>(i)] / 8.0f;
    }
    float radius = 0.0f;
    for (const glm::vec3& corner : corners) radius = std::max(radius, glm::length(corner - centre));
    radius = std::ceil(radius);

    const glm::vec3 direction = glm::normalize(Light.Direction);
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    const glm::mat4 lightView = glm::lookAt(glm::vec3(0.0f), direction, up);
    glm::vec3 focus = glm::vec3(lightView * glm::vec4(centre, 1.0f));
    const float texel = 2.0f * radius / static_cast<float>(settings.ShadowMapSize);
    focus.x = std::floor(focus.x / texel) * texel;
    focus.y = std::floor(focus.y / texel) * texel;
    // Casters up to a slice's depth beyond the sphere, towards the sun, still throw shadows in.
    const float reach = 2.0f * radius;
    const glm::mat4 projection = glm::ortho(focus.x - radius, focus.x + radius, focus.y - radius,
                                            focus.y + radius, -focus.z - radius - reach, -focus.z + radius);
    lightMatrix = projection * lightView;
    shadowTexelMetres = texel;
}

void Renderer::DrawShadowMap(unsigned framebuffer) {
    shadowsDrawn = false;
    bool anyCaster = false;
    for (const Batch& batch : batches) anyCaster = anyCaster || !batch.casters.empty();
    if (!settings.Shadows || !anyCaster) return;

    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, settings.ShadowMapSize, settings.ShadowMapSize);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Only the faces turned to the sun: a shape's far side sits at the depth of the ground it stands
    // on and would leak light along its foot.
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    shadowProgram->Use();
    glUniformMatrix4fv(shadowProgram->Uniform("uLightMatrix"), 1, GL_FALSE, glm::value_ptr(lightMatrix));
    for (const Batch& batch : batches) {
        if (batch.casters.empty()) continue;
        // The light's view does not mirror, so outward faces keep their counter-clockwise turn.
        glFrontFace(batch.kind.mirrored ? GL_CW : GL_CCW);
        const GpuMesh& mesh = meshes[MeshIndex(batch.kind.mesh, batch.kind.detail)];
        BindInstances(mesh, batch.firstCaster);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                static_cast<GLsizei>(batch.casters.size()));
        ++stats.DrawCalls;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    shadowsDrawn = true;
}

void Renderer::SetSceneUniforms(const ShaderProgram& program, const Camera& camera, float aspect) const {
    const RenderSettings& look = Runtime::Current().Service<RenderSettings>();
    const glm::mat4 view = camera.ViewMatrix();
    const glm::mat4 viewProjection = camera.ProjectionMatrix(aspect) * view;
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
    glUniformMatrix4fv(program.Uniform("uView"), 1, GL_FALSE, glm::value_ptr(view));
    const glm::vec3 toLight = -glm::normalize(Light.Direction);
    glUniform3fv(program.Uniform("uToLight"), 1, glm::value_ptr(toLight));
    glUniform3fv(program.Uniform("uLightColor"), 1, glm::value_ptr(Light.Color));
    glUniform3f(program.Uniform("uAmbient"), look.AmbientColor.r, look.AmbientColor.g, look.AmbientColor.b);
    glUniform3f(program.Uniform("uFogColor"), look.FogColor.r, look.FogColor.g, look.FogColor.b);
    glUniform2fv(program.Uniform("uFog"), 1,
                 glm::value_ptr(look.Fog ? DepthRamp(look.FogStart, look.FogEnd) : glm::vec2(1.0f, 0.0f)));
    glUniform1f(program.Uniform("uShadowStrength"), Light.ShadowStrength);
    const glm::vec2 shadowFade = DepthRamp(settings.ShadowDistance * 0.75f, settings.ShadowDistance);
    glUniform2fv(program.Uniform("uShadowFade"), 1,
                 glm::value_ptr(shadowsDrawn ? shadowFade : glm::vec2(0.0f)));
    glUniform1i(program.Uniform("uShadowMap"), 0);
    glUniformMatrix4fv(program.Uniform("uLightMatrix"), 1, GL_FALSE, glm::value_ptr(lightMatrix));
    glUniform1f(program.Uniform("uNormalOffset"), shadowTexelMetres * 1.5f);
    glUniform2f(program.Uniform("uDepthClip"), 1.0f, 0.0f);
}

void Renderer::Render(const glm::ivec2& drawableSize, unsigned framebuffer) {
    stats = {};
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, drawableSize.x, drawableSize.y);
    const Camera* camera = Camera::Main();
    if (!camera || drawableSize.x <= 0 || drawableSize.y <= 0) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        return;
    }
    stats.HadCamera = true;
    const float aspect = static_cast<float>(drawableSize.x) / static_cast<float>(drawableSize.y);
    // The larger side over the vertical field of view: never less than the picture's own scale.
    const float pixelsPerMetre = static_cast<float>(std::max(drawableSize.x, drawableSize.y)) * 0.5f /
                                 std::tan(glm::radians(camera->FieldOfView) * 0.5f);
    if (settings.Shadows) PlaceShadowMap(*camera, aspect);
    Gather(*camera, aspect, pixelsPerMetre);
    Upload();
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glDepthMask(GL_TRUE);
    DrawShadowMap(framebuffer);

    glViewport(0, 0, drawableSize.x, drawableSize.y);
    stats.DrawCalls += sky->Draw(*camera, aspect, Runtime::Current().Service<RenderSettings>());
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);

    SetSceneUniforms(*sceneProgram, *camera, aspect);
    SetSceneUniforms(*unshadowedProgram, *camera, aspect);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowTexture);

    const auto drawBatches = [this](bool smooth, bool receivers, Slice from, Slice to) {
        for (const Batch& batch : batches) {
            if (batch.kind.smooth != smooth || batch.kind.receives != receivers) continue;
            const auto [first, count] = batch.Run(from, to);
            Draw(batch.kind, first, count);
        }
    };
    const auto clip = [](const ShaderProgram& program, glm::vec2 distance) {
        glUniform2fv(program.Uniform("uDepthClip"), 1, glm::value_ptr(distance));
    };
    Gl::SetDepthClip(true);
    // What is drawn with one sample a pixel goes first: it writes all of a pixel's samples, and
    // would cut the smoothed edge of whatever was drawn there before it.
    for (const bool smooth : {false, true}) {
        if (shadowsDrawn) {
            // Past the shadows' end receivers need no shadow map read, so those across it are
            // drawn in two parts split by a plane at that depth. The parts' clipped edges meet
            // exactly: their distances to the plane are each other's negatives.
            const float end = settings.ShadowDistance;
            sceneProgram->Use();
            clip(*sceneProgram, {end, -1.0f});
            drawBatches(smooth, true, BeforeShadowEnd, BeyondShadowEnd);
            unshadowedProgram->Use();
            clip(*unshadowedProgram, {-end, 1.0f});
            drawBatches(smooth, true, AcrossShadowEnd, SliceCount);
            clip(*unshadowedProgram, {1.0f, 0.0f});
        } else {
            unshadowedProgram->Use();
            drawBatches(smooth, true, BeforeShadowEnd, SliceCount);
        }
        drawBatches(smooth, false, BeforeShadowEnd, SliceCount);
    }
    Gl::SetDepthClip(false);

    const ShaderProgram* current = unshadowedProgram.get();
    const auto use = [&](bool receives) {
        const ShaderProgram* program =
            receives && shadowsDrawn ? sceneProgram.get() : unshadowedProgram.get();
        if (program != current) program->Use();
        current = program;
    };
    if (!translucent.empty()) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        size_t first = uploads.size() - translucent.size();
        // Runs of the same mesh stay one draw; order between runs is what blending needs.
        for (size_t i = 0; i < translucent.size();) {
            size_t end = i + 1;
            const Translucent& run = translucent[i];
            while (end < translucent.size() && translucent[end].kind == run.kind) ++end;
            use(run.kind.receives);
            Draw(run.kind, first + i, end - i);
            i = end;
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    stats.DrawCalls += particles->Draw(*camera, aspect, Runtime::Current().Service<RenderSettings>());
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
    // Leave the state an overlay drawn after us expects to find.
    glDisable(GL_CULL_FACE);
    glDisable(GL_DEPTH_TEST);
    glFrontFace(GL_CCW);
}

}  // namespace Engine
