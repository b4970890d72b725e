#pragma once
// Vertex data of the primitive meshes, built once on the CPU and shared by every renderer.
//
// Every primitive fits the unit cube centred on the origin (a unit box, a sphere of diameter 1, a
// cylinder, cone and capsule of diameter 1 and height 1 standing along +Y, a plane of 1x1 facing
// +Y at y = 0), so a mesh renderer's Size is the size it is drawn at. Outward faces wind
// counter-clockwise by the right-hand rule on raw coordinates: cross(b - a, c - a) points out.
//
// A capsule keeps round ends when its Size is not uniform: its vertices carry the hemisphere they
// belong to, and PlaceVertex stretches only the straight part between the hemispheres. The vertex
// shader applies the same rule (see Shaders.cpp); PlaceVertex is the reference for it.

#include <cstdint>
#include <glm/glm.hpp>
#include <vector>

#include "platform/render/MeshRenderer.h"

namespace Engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    // +1 upper hemisphere of a capsule, −1 lower one, 0 for every other vertex.
    float cap = 0.0f;
};

struct MeshData {
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // triangles
};

inline constexpr int PrimitiveMeshCount = 6;

// Full for what is drawn large; coarse (half the segments around and from pole to pole) and tiny
// (a third around, a third from pole to pole) for what is small on screen. Boxes and planes are
// the same in all.
enum class MeshDetail { Full, Coarse, Tiny };
inline constexpr int MeshDetailCount = 3;

// The coarsest detail at which a round primitive whose radius spans `radiusPixels` on screen
// strays from its true outline by under a pixel. On a software renderer every triangle of a
// small shape costs about what its pixels do, so far shapes take as few as their outline allows.
MeshDetail DetailForRadius(float radiusPixels);

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh, MeshDetail detail = MeshDetail::Full);

// Where a vertex of a primitive drawn at `size` lies, and the per-axis factor its normal is
// divided by before it is renormalised.
glm::vec3 PlaceVertex(const MeshVertex& vertex, const glm::vec3& size);
glm::vec3 NormalScale(const MeshVertex& vertex, const glm::vec3& size);

}  // namespace Engine
