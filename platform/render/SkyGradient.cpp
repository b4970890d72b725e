#include "platform/render/SkyGradient.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/Gl.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Shaders.h"

namespace Engine {

namespace {

// How far above the horizon, in normalized device units, the fog colour has turned into the sky.
constexpr float BlendHeight = 0.2f;

struct SkyVertex {
    float x, y;
    float r, g, b;
};

}  // namespace

SkyGradient::SkyGradient() {
    program = std::make_unique<ShaderProgram>(SkyVertexShader, SkyFragmentShader);
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, 4 * sizeof(SkyVertex), nullptr, GL_STREAM_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(SkyVertex), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(SkyVertex),
                          reinterpret_cast<const void*>(2 * sizeof(float)));
    glBindVertexArray(0);
}

SkyGradient::~SkyGradient() {
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteBuffers(1, &vertexBuffer);
}

int SkyGradient::Draw(const Camera& camera, float aspect, const RenderSettings& look) {
    const glm::vec4 sky = camera.BackgroundColor;
    glm::vec3 level = camera.GetTransform().Forward();
    level.y = 0.0f;
    const bool gradient = look.Fog && glm::length(level) > 1e-3f;
    // Below the horizon lies ground too far to see: all fog.
    const glm::vec3 below = gradient ? glm::vec3(look.FogColor) : glm::vec3(sky);
    glClearColor(below.r, below.g, below.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!gradient) return 0;
    const glm::vec3 ahead =
        camera.GetTransform().Position() + glm::normalize(level) * (0.5f * camera.FarClip);
    const glm::vec4 clip = camera.ProjectionMatrix(aspect) * camera.ViewMatrix() * glm::vec4(ahead, 1.0f);
    if (clip.w <= 0.0f) return 0;
    const float horizon = clip.y / clip.w;
    if (horizon >= 1.0f) return 0;
    // Fog up to the horizon (the clear above), then a band turning into the sky, then the sky,
    // cleared rather than drawn: a clear costs a software renderer far less than shaded pixels.
    const float bottom = std::max(horizon, -1.0f);
    const float top = std::min(horizon + BlendHeight, 1.0f);
    const float reached = (top - horizon) / BlendHeight;
    if (top < 1.0f) {
        GLint viewport[4] = {};
        glGetIntegerv(GL_VIEWPORT, viewport);
        const auto from =
            static_cast<GLint>(std::floor((top * 0.5f + 0.5f) * static_cast<float>(viewport[3])));
        glEnable(GL_SCISSOR_TEST);
        glScissor(viewport[0], viewport[1] + from, viewport[2], viewport[3] - from);
        glClearColor(sky.r, sky.g, sky.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glDisable(GL_SCISSOR_TEST);
    }
    const glm::vec3 fog(look.FogColor);
    const glm::vec3 upper = glm::mix(fog, glm::vec3(sky), reached);
    // A little over the cleared sky, so no gap opens where the band's edge is rounded to pixels.
    const float overlap = top < 1.0f ? 1.0f / 256.0f : 0.0f;
    const std::array<SkyVertex, 4> strip{{
        {-1, bottom, fog.r, fog.g, fog.b},
        {1, bottom, fog.r, fog.g, fog.b},
        {-1, top + overlap, upper.r, upper.g, upper.b},
        {1, top + overlap, upper.r, upper.g, upper.b},
    }};
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sizeof(strip)), strip.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    program->Use();
    glDrawArrays(GL_TRIANGLE_STRIP, 0, static_cast<GLsizei>(strip.size()));
    glDepthMask(GL_TRUE);
    glBindVertexArray(0);
    return 1;
}

}  // namespace Engine
