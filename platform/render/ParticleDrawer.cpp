/*
 * Turns the particles of active emitters into camera-facing draws, one instanced quad per
 * particle. The constructor sets up the program, the fixed quad corners and a vertex array whose
 * instance attributes still lack pointers. Each Draw refills two parallel lists: instances holds
 * every visible particle back to back, and runs marks each emitter's stretch of it. Sorting
 * reorders only the runs, so their first and count stay valid for the single upload that follows.
 * Each run is then drawn by pointing the instance attributes at its stretch.
 */
#include "platform/render/ParticleDrawer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <glm/gtc/type_ptr.hpp>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/particles/ParticleEmitter.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"

namespace Engine {

namespace {

// Two triangles of a quad, corners in -1…1.
constexpr std::array<float, 12> QuadCorners{-1, -1, 1, -1, 1, 1, -1, -1, 1, 1, -1, 1};

}  // namespace

ParticleDrawer::ParticleDrawer() {
    program = std::make_unique<ShaderProgram>(ParticleVertexShader, ParticleFragmentShader);
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &cornerBuffer);
    glGenBuffers(1, &instanceBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, cornerBuffer);
    glBufferData(GL_ARRAY_BUFFER, sizeof(QuadCorners), QuadCorners.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(ParticleLayout::Corner);
    glVertexAttribPointer(ParticleLayout::Corner, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    // A divisor of 1 advances these once per particle instead of once per corner. Their pointers
    // are left to Draw, since they differ for each run.
    for (unsigned location :
         {ParticleLayout::PositionSpin, ParticleLayout::StretchSize, ParticleLayout::Color}) {
        glEnableVertexAttribArray(location);
        glVertexAttribDivisor(location, 1);
    }
    glBindVertexArray(0);
}

ParticleDrawer::~ParticleDrawer() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &cornerBuffer);
    glDeleteBuffers(1, &instanceBuffer);
}

int ParticleDrawer::Draw(const Camera& camera, float aspect, const RenderSettings& look) {
    instances.clear();
    runs.clear();
    const glm::vec3 eye = camera.GetTransform().Position();
    const glm::vec3 forward = camera.GetTransform().Forward();
    for (const ParticleEmitter* emitter : Runtime::Current().FindAll<ParticleEmitter>(false)) {
        if (!emitter->IsActiveAndEnabled() || emitter->Owner().IsDestroyPending() ||
            emitter->Particles().empty()) {
            continue;
        }
        const size_t first = instances.size();
        for (const Particle& particle : emitter->Particles()) {
            const glm::vec4 color = emitter->ColorAt(particle);
            const float size = emitter->SizeAt(particle);
            if (color.a <= 0.0f || size <= 0.0f) continue;
            // Only sparks get a streak, their world velocity times the emitter's Stretch; other
            // looks pass zero.
            const glm::vec3 streak = emitter->Look == ParticleLook::Spark
                                         ? emitter->WorldVelocity(particle) * emitter->Stretch
                                         : glm::vec3(0.0f);
            instances.push_back(
                {glm::vec4(emitter->WorldPosition(particle), particle.spin), glm::vec4(streak, size), color});
        }
        // Every particle was transparent or had no size, so the emitter gets no run and no empty
        // draw call.
        if (instances.size() == first) continue;
        // Distance along the view direction to the emitter, not to its particles: within a run
        // they keep the emitter's own order.
        const float depth = glm::dot(emitter->GetTransform().Position() - eye, forward);
        runs.push_back({emitter, depth, first, instances.size() - first});
    }
    if (runs.empty()) return 0;
    std::stable_sort(runs.begin(), runs.end(), [](const Run& a, const Run& b) { return a.depth > b.depth; });

    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const size_t bytes = instances.size() * sizeof(Instance);
    // Grows at least twofold, so a slowly rising count rarely resizes. An Instance takes 48 bytes:
    // with room for 100 (4800), a 101st needs 4848 and the capacity becomes 9600.
    if (bytes > instanceCapacity) instanceCapacity = std::max(bytes, instanceCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());

    program->Use();
    glUniformMatrix4fv(program->Uniform("uView"), 1, GL_FALSE, glm::value_ptr(camera.ViewMatrix()));
    glUniformMatrix4fv(program->Uniform("uProjection"), 1, GL_FALSE,
                       glm::value_ptr(camera.ProjectionMatrix(aspect)));
    const glm::vec2 fog = look.Fog ? DepthRamp(look.FogStart, look.FogEnd) : glm::vec2(1.0f, 0.0f);
    glUniform2fv(program->Uniform("uFog"), 1, glm::value_ptr(fog));
    glUniform3f(program->Uniform("uFogColor"), look.FogColor.r, look.FogColor.g, look.FogColor.b);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    // Renderer leaves culling on and the front face as its last mesh needed it, which could drop
    // the quads.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBindVertexArray(vertexArray);
    const auto stride = static_cast<GLsizei>(sizeof(Instance));
    for (const Run& run : runs) {
        const size_t base = run.first * sizeof(Instance);
        // Instancing in OpenGL 3.3 has no first-instance argument, so the run's start goes into
        // the pointers. A run starting at instance 100 reads its colours from byte 4800 + 32 =
        // 4832. The pointers capture the buffer bound to GL_ARRAY_BUFFER, so instanceBuffer must
        // still be bound here.
        const auto at = [base](size_t offset) { return reinterpret_cast<const void*>(base + offset); };
        glVertexAttribPointer(ParticleLayout::PositionSpin, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, positionSpin)));
        glVertexAttribPointer(ParticleLayout::StretchSize, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, stretchSize)));
        glVertexAttribPointer(ParticleLayout::Color, 4, GL_FLOAT, GL_FALSE, stride,
                              at(offsetof(Instance, color)));
        const bool additive = run.emitter->Additive;
        glBlendFunc(GL_SRC_ALPHA, additive ? GL_ONE : GL_ONE_MINUS_SRC_ALPHA);
        glUniform1i(program->Uniform("uLook"), static_cast<int>(run.emitter->Look));
        glUniform1f(program->Uniform("uAdditive"), additive ? 1.0f : 0.0f);
        glDrawArraysInstanced(GL_TRIANGLES, 0, 6, static_cast<GLsizei>(run.count));
    }
    glBindVertexArray(0);
    glDisable(GL_BLEND);
    // Depth writes must come back on, because the mask also blocks glClear on the depth buffer.
    glDepthMask(GL_TRUE);
    return static_cast<int>(runs.size());
}

}  // namespace Engine
