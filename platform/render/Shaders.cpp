#include "platform/render/Shaders.h"

#include <algorithm>
#include <stdexcept>

#include "platform/render/Gl.h"

namespace Engine {

namespace {

// Shared by both scene programs so the shadow caster stands exactly where it is drawn.
#define OVERHEAD_PLACE_VERTEX                                                                          \
    "layout(location = 0) in vec3 aPosition;\n"                                                        \
    "layout(location = 1) in vec3 aNormal;\n"                                                          \
    "layout(location = 2) in float aCap;\n"                                                            \
    "layout(location = 3) in mat4 iModel;\n"                                                           \
    "layout(location = 7) in mat3 iNormalMatrix;\n"                                                    \
    "layout(location = 10) in vec3 iSize;\n"                                                           \
    "layout(location = 11) in vec4 iColor;\n"                                                          \
    "vec3 ShapeScale() {\n"                                                                            \
    "    return mix(iSize, vec3(iSize.x, min(iSize.x, iSize.z), iSize.z), abs(aCap));\n"               \
    "}\n"                                                                                              \
    "vec4 WorldPosition(vec3 scale) {\n"                                                               \
    "    vec3 local = aPosition * scale + vec3(0.0, aCap * max(0.0, iSize.y - scale.y) * 0.5, 0.0);\n" \
    "    return iModel * vec4(local, 1.0);\n"                                                          \
    "}\n"

}  // namespace

// Half-Lambert diffuse keeps the unlit sides readable instead of black; the shadow only dims the
// direct light, so shadowed colours stay the material's hue. Fog is linear in view depth.
//
// All that is linear across a face, or nearly so on the round primitives, is found per vertex:
// a software renderer pays for each instruction of the fragment shader on every pixel.
const std::string_view SceneVertexShader = OVERHEAD_PLACE_VERTEX
    "uniform mat4 uViewProjection;\n"
    "uniform mat4 uView;\n"
    "uniform vec3 uToLight;\n"
    "uniform mat4 uLightMatrix;\n"
    "uniform float uNormalOffset;\n"  // metres along the normal, against acne
    // (a, b) for a + depth * b, the distance inside the clip plane that splits the view at the
    // shadows' end: (1, 0) keeps everything.
    "uniform vec2 uDepthClip;\n"
    "out vec3 vShadow;\n"  // place in the shadow map, depth less the bias
    "out vec2 vLight;\n"   // direct light before shadowing, how much a shadow takes of it
    "flat out vec4 vColor;\n"
    "out float vDepth;\n"
    // GLSL ES has no clip distances: the fragment shader discards what lies beyond the plane.
    "#ifdef GL_ES\n"
    "out float vClip;\n"
    "#endif\n"
    "void main() {\n"
    "    vec3 scale = ShapeScale();\n"
    "    vec4 world = WorldPosition(scale);\n"
    "    vec3 normal = normalize(iNormalMatrix * (aNormal / max(abs(scale), vec3(1e-5))));\n"
    "    float facing = dot(normal, uToLight);\n"
    "    float halfLambert = facing * 0.5 + 0.5;\n"
    // Faces turned from the sun are in their own shade; the map would only add acne there.
    "    vLight = vec2(halfLambert * halfLambert, smoothstep(0.0, 0.2, facing));\n"
    "    vShadow = (uLightMatrix * vec4(world.xyz + normal * uNormalOffset, 1.0)).xyz * 0.5 + 0.5;\n"
    "    vShadow.z -= 0.002;\n"
    "    vColor = iColor;\n"
    "    vDepth = -(uView * world).z;\n"
    "#ifdef GL_ES\n"
    "    vClip = uDepthClip.x + vDepth * uDepthClip.y;\n"
    "#else\n"
    "    gl_ClipDistance[0] = uDepthClip.x + vDepth * uDepthClip.y;\n"
    "#endif\n"
    "    gl_Position = uViewProjection * world;\n"
    "}\n";

namespace {

const std::string_view SceneFragmentBody =
    "in vec3 vShadow;\n"
    "in vec2 vLight;\n"
    "flat in vec4 vColor;\n"
    "in float vDepth;\n"
    "uniform vec3 uLightColor;\n"
    "uniform vec3 uAmbient;\n"
    "uniform vec3 uFogColor;\n"
    // Both as (a, b) for clamp(a - depth * b, 0, 1): how much of the surface shows through the
    // fog, and how much of the shadow is left towards the end of the shadowed slice (fading it
    // out so no edge shows where the map stops). (1, 0) is no fog; (0, 0) no shadows.
    "uniform vec2 uFog;\n"
    "uniform vec2 uShadowFade;\n"
    "uniform sampler2DShadow uShadowMap;\n"
    "uniform float uShadowStrength;\n"
    "out vec4 fragColor;\n"
    "#ifdef GL_ES\n"
    "in float vClip;\n"
    "#endif\n"
    "void main() {\n"
    "#ifdef GL_ES\n"
    "    if (vClip < 0.0) discard;\n"
    "#endif\n"
    // Clamped, since multisampling reads the light at the pixel's centre even where that lies
    // off a thin triangle's edge, beyond the range of its vertices.
    "    vec2 light = clamp(vLight, 0.0, 1.0);\n"
    "    float direct = light.x;\n"
    "#if RECEIVE_SHADOWS\n"
    // The shadowed slice lies inside the map by construction, so the map is read unchecked.
    // One 2x2 filtered comparison: with the small map a texel is wide enough for a soft edge.
    "    float lit = texture(uShadowMap, vShadow);\n"
    "    float shade = light.y * clamp(uShadowFade.x - vDepth * uShadowFade.y, 0.0, 1.0);\n"
    "    direct *= 1.0 - uShadowStrength * shade * (1.0 - lit);\n"
    "#endif\n"
    "    vec3 color = vColor.rgb * (uAmbient + uLightColor * direct);\n"
    "    float visible = clamp(uFog.x - vDepth * uFog.y, 0.0, 1.0);\n"
    "    fragColor = vec4(mix(uFogColor, color, visible), vColor.a);\n"
    "}\n";

}  // namespace

std::string SceneFragmentShader(bool receiveShadows) {
    return std::string("#define RECEIVE_SHADOWS ") + (receiveShadows ? "1" : "0") + "\n" +
           std::string(SceneFragmentBody);
}

// Particles are unlit: sparks and puffs read as light and air, not as solids. Everything but the
// outline is found per vertex, as for the scene.
const std::string_view ParticleVertexShader =
    "layout(location = 0) in vec2 aCorner;\n"
    "layout(location = 1) in vec4 iPositionSpin;\n"
    "layout(location = 2) in vec4 iStretchSize;\n"
    "layout(location = 3) in vec4 iColor;\n"
    "uniform mat4 uView;\n"
    "uniform mat4 uProjection;\n"
    "uniform int uLook;\n"  // 0 disc, 1 spark, 2 confetti
    "uniform vec2 uFog;\n"  // as the scene's
    "uniform vec3 uFogColor;\n"
    "uniform float uAdditive;\n"  // 1 when blended by adding
    "out vec2 vCorner;\n"
    "flat out vec4 vColor;\n"
    "void main() {\n"
    "    vec4 centre = uView * vec4(iPositionSpin.xyz, 1.0);\n"
    "    float radius = iStretchSize.w * 0.5;\n"
    "    vec2 along = vec2(cos(iPositionSpin.w), sin(iPositionSpin.w));\n"
    "    vec2 extent = vec2(radius);\n"
    "    if (uLook == 1) {\n"
    "        vec2 streak = (mat3(uView) * iStretchSize.xyz).xy;\n"
    "        float length = length(streak);\n"
    "        along = length > 1e-5 ? streak / length : vec2(1.0, 0.0);\n"
    "        extent = vec2(max(radius, length * 0.5), radius * 0.5);\n"
    "    } else if (uLook == 2) {\n"
    // Turning about an axis in its plane shows a square edge-on now and then: a flutter.
    "        extent.x *= 0.2 + 0.8 * abs(cos(iPositionSpin.w * 1.7));\n"
    "    }\n"
    "    vec2 across = vec2(-along.y, along.x);\n"
    "    vec2 offset = along * (aCorner.x * extent.x) + across * (aCorner.y * extent.y);\n"
    "    gl_Position = uProjection * (centre + vec4(offset, 0.0, 0.0));\n"
    "    vCorner = aCorner;\n"
    "    float visible = clamp(uFog.x + centre.z * uFog.y, 0.0, 1.0);\n"
    // Added light fades into the fog; covering colour turns to the fog's.
    "    vec3 color = mix(mix(uFogColor, iColor.rgb, visible), iColor.rgb * visible, uAdditive);\n"
    "    vColor = vec4(color, iColor.a);\n"
    "}\n";

const std::string_view ParticleFragmentShader =
    "in vec2 vCorner;\n"
    "flat in vec4 vColor;\n"
    "uniform int uLook;\n"
    "out vec4 fragColor;\n"
    "void main() {\n"
    "    float shape = 1.0;\n"
    "    if (uLook == 0) {\n"
    "        shape = 1.0 - smoothstep(0.45, 1.0, length(vCorner));\n"
    "    } else if (uLook == 1) {\n"
    "        shape = (1.0 - smoothstep(0.5, 1.0, abs(vCorner.x))) * (1.0 - smoothstep(0.2, 1.0, "
    "abs(vCorner.y)));\n"
    "    }\n"
    "    float alpha = vColor.a * shape;\n"
    "    if (alpha <= 0.004) discard;\n"
    "    fragColor = vec4(vColor.rgb, alpha);\n"
    "}\n";

const std::string_view SkyVertexShader =
    "layout(location = 0) in vec2 aPosition;\n"
    "layout(location = 1) in vec3 aColor;\n"
    "out vec3 vColor;\n"
    "void main() {\n"
    "    vColor = aColor;\n"
    "    gl_Position = vec4(aPosition, 0.0, 1.0);\n"
    "}\n";

const std::string_view SkyFragmentShader =
    "in vec3 vColor;\n"
    "out vec4 fragColor;\n"
    "void main() { fragColor = vec4(vColor, 1.0); }\n";

const std::string_view ShadowVertexShader = OVERHEAD_PLACE_VERTEX
    "uniform mat4 uLightMatrix;\n"
    "void main() {\n"
    "    gl_Position = uLightMatrix * WorldPosition(ShapeScale());\n"
    "}\n";

const std::string_view ShadowFragmentShader = "void main() {}\n";

#undef OVERHEAD_PLACE_VERTEX

namespace {

GLuint Compile(GLenum stage, std::string_view source) {
    const GLuint shader = glCreateShader(stage);
    const std::string preamble = Gl::ShaderPreamble();
    const GLchar* texts[] = {preamble.data(), source.data()};
    const GLint lengths[] = {static_cast<GLint>(preamble.size()), static_cast<GLint>(source.size())};
    glShaderSource(shader, 2, texts, lengths);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    GLint logLength = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
    glGetShaderInfoLog(shader, logLength, nullptr, log.data());
    glDeleteShader(shader);
    throw std::runtime_error(std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             " shader does not compile: " + log.c_str());
}

}  // namespace

ShaderProgram::ShaderProgram(std::string_view vertexSource, std::string_view fragmentSource) {
    const GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = 0;
    try {
        fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    } catch (...) {
        glDeleteShader(vertex);
        throw;
    }
    program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok == GL_TRUE) return;
    GLint logLength = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    std::string log(static_cast<size_t>(std::max(logLength, 1)), '\0');
    glGetProgramInfoLog(program, logLength, nullptr, log.data());
    glDeleteProgram(program);
    throw std::runtime_error(std::string("shader program does not link: ") + log.c_str());
}

ShaderProgram::~ShaderProgram() { glDeleteProgram(program); }

void ShaderProgram::Use() const { glUseProgram(program); }

int ShaderProgram::Uniform(const char* name) const { return glGetUniformLocation(program, name); }

}  // namespace Engine
