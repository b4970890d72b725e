#include "platform/render/Meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Engine {

namespace {

// How finely the round shapes are cut, and how far, as a share of the radius, the middle of the
// longest edge (a quad's diagonal near the equator) then lies inside the round surface.
struct Tessellation {
    int segments;  // around the Y axis, a multiple of 4 so that the shape spans its full size
    int rings;     // pole to pole, even so that a capsule splits at its equator
    float stray;
};

Tessellation TessellationOf(MeshDetail detail) {
    switch (detail) {
        case MeshDetail::Full:
            return {24, 12, 0.0169f};
        case MeshDetail::Coarse:
            return {12, 6, 0.0646f};
        case MeshDetail::Tiny:
            return {8, 4, 0.134f};
    }
    return {24, 12, 0.0169f};
}
constexpr float Pi = std::numbers::pi_v<float>;

// Kept under a pixel with room to spare, so the step from one detail to the next never shows.
constexpr float MaxStrayPixels = 0.8f;

uint32_t Next(const MeshData& mesh) { return static_cast<uint32_t>(mesh.vertices.size()); }

void Triangle(MeshData& mesh, uint32_t a, uint32_t b, uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// A flat quad around `centre`; cross(u, v) is its outward normal.
void Quad(MeshData& mesh, const glm::vec3& centre, const glm::vec3& u, const glm::vec3& v) {
    const glm::vec3 normal = glm::cross(u, v);
    const uint32_t base = Next(mesh);
    for (const glm::vec2 corner : {glm::vec2(-1, -1), glm::vec2(1, -1), glm::vec2(1, 1), glm::vec2(-1, 1)}) {
        mesh.vertices.push_back({centre + 0.5f * (corner.x * u + corner.y * v), normal, 0.0f});
    }
    Triangle(mesh, base, base + 1, base + 2);
    Triangle(mesh, base, base + 2, base + 3);
}

glm::vec3 Around(float angle) { return {std::cos(angle), 0.0f, std::sin(angle)}; }

struct Ring {
    float polar;  // 0 at the top pole, π at the bottom one
    float cap;
};

// A surface of revolution through rings of a sphere of diameter 1. Consecutive rings are joined;
// two rings at the same polar angle with different caps become the capsule's straight part.
void Lathe(MeshData& mesh, const std::vector<Ring>& rings, int segments) {
    const uint32_t base = Next(mesh);
    for (const Ring& ring : rings) {
        for (int j = 0; j <= segments; ++j) {
            const glm::vec3 around = Around(2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments));
            const glm::vec3 normal{std::sin(ring.polar) * around.x, std::cos(ring.polar),
                                   std::sin(ring.polar) * around.z};
            mesh.vertices.push_back({0.5f * normal, normal, ring.cap});
        }
    }
    const auto stride = static_cast<uint32_t>(segments + 1);
    for (uint32_t i = 0; i + 1 < rings.size(); ++i) {
        const bool topPole = rings[i].polar == 0.0f;
        const bool bottomPole = rings[i + 1].polar == Pi;
        for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
            const uint32_t a = base + i * stride + j, b = a + 1, c = b + stride, d = a + stride;
            if (!topPole) Triangle(mesh, a, b, c);
            if (!bottomPole) Triangle(mesh, a, c, d);
        }
    }
}

MeshData Sphere(Tessellation cut) {
    std::vector<Ring> rings;
    for (int i = 0; i <= cut.rings; ++i)
        rings.push_back({Pi * static_cast<float>(i) / static_cast<float>(cut.rings), 0.0f});
    MeshData mesh;
    Lathe(mesh, rings, cut.segments);
    return mesh;
}

MeshData Capsule(Tessellation cut) {
    const int half = cut.rings / 2;
    std::vector<Ring> rings;
    const auto part = [half](int i) { return static_cast<float>(i) / static_cast<float>(half); };
    for (int i = 0; i <= half; ++i) rings.push_back({0.5f * Pi * part(i), 1.0f});
    for (int i = 0; i <= half; ++i) rings.push_back({0.5f * Pi * (1.0f + part(i)), -1.0f});
    MeshData mesh;
    Lathe(mesh, rings, cut.segments);
    return mesh;
}

// A flat disc of radius 0.5 at height y facing up (+1) or down (−1), laid out as a zig-zag
// across the rim rather than a fan from the centre: no sliver of it meets the others at one point,
// where a rasterizer would shade the same pixels again for each.
void Disc(MeshData& mesh, float y, float facing, int segments) {
    const uint32_t first = Next(mesh);
    const glm::vec3 normal{0.0f, facing, 0.0f};
    for (int j = 0; j < segments; ++j) {
        const float angle = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
        mesh.vertices.push_back({0.5f * Around(angle) + glm::vec3(0, y, 0), normal, 0.0f});
    }
    std::vector<uint32_t> order{0};
    for (uint32_t low = 1, high = static_cast<uint32_t>(segments) - 1; low <= high; ++low, --high) {
        order.push_back(low);
        if (low != high) order.push_back(high);
    }
    for (size_t i = 0; i + 2 < order.size(); ++i) {
        uint32_t a = first + order[i], b = first + order[i + 1], c = first + order[i + 2];
        const glm::vec3 face = glm::cross(mesh.vertices[b].position - mesh.vertices[a].position,
                                          mesh.vertices[c].position - mesh.vertices[a].position);
        if (glm::dot(face, normal) < 0.0f) std::swap(b, c);
        Triangle(mesh, a, b, c);
    }
}

MeshData Cylinder(int segments) {
    MeshData mesh;
    const uint32_t base = Next(mesh);
    for (int j = 0; j <= segments; ++j) {
        const glm::vec3 around = Around(2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments));
        mesh.vertices.push_back({0.5f * around + glm::vec3(0, 0.5f, 0), around, 0.0f});
        mesh.vertices.push_back({0.5f * around - glm::vec3(0, 0.5f, 0), around, 0.0f});
    }
    for (uint32_t j = 0; j < static_cast<uint32_t>(segments); ++j) {
        const uint32_t top = base + 2 * j, bottom = top + 1, nextTop = top + 2, nextBottom = top + 3;
        Triangle(mesh, top, nextTop, nextBottom);
        Triangle(mesh, top, nextBottom, bottom);
    }
    Disc(mesh, 0.5f, 1.0f, segments);
    Disc(mesh, -0.5f, -1.0f, segments);
    return mesh;
}

MeshData Cone(int segments) {
    MeshData mesh;
    // The side rises 1 while the radius shrinks by 0.5, so its normal leans up by that slope.
    const auto slantNormal = [](float angle) {
        const glm::vec3 around = Around(angle);
        return glm::normalize(glm::vec3(around.x, 0.5f, around.z));
    };
    for (int j = 0; j < segments; ++j) {
        const float from = 2.0f * Pi * static_cast<float>(j) / static_cast<float>(segments);
        const float to = 2.0f * Pi * static_cast<float>(j + 1) / static_cast<float>(segments);
        const uint32_t apex = Next(mesh);
        mesh.vertices.push_back({{0.0f, 0.5f, 0.0f}, slantNormal(0.5f * (from + to)), 0.0f});
        mesh.vertices.push_back({0.5f * Around(to) - glm::vec3(0, 0.5f, 0), slantNormal(to), 0.0f});
        mesh.vertices.push_back({0.5f * Around(from) - glm::vec3(0, 0.5f, 0), slantNormal(from), 0.0f});
        Triangle(mesh, apex, apex + 1, apex + 2);
    }
    Disc(mesh, -0.5f, -1.0f, segments);
    return mesh;
}

MeshData Box() {
    MeshData mesh;
    const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Quad(mesh, 0.5f * x, y, z);
    Quad(mesh, -0.5f * x, z, y);
    Quad(mesh, 0.5f * y, z, x);
    Quad(mesh, -0.5f * y, x, z);
    Quad(mesh, 0.5f * z, x, y);
    Quad(mesh, -0.5f * z, y, x);
    return mesh;
}

MeshData Plane() {
    MeshData mesh;
    Quad(mesh, glm::vec3(0.0f), {0, 0, 1}, {1, 0, 0});
    return mesh;
}

// The size a capsule vertex is scaled by: its ends stay round at the smaller horizontal diameter.
glm::vec3 CapsuleScale(const glm::vec3& size) { return {size.x, std::min(size.x, size.z), size.z}; }

}  // namespace

MeshDetail DetailForRadius(float radiusPixels) {
    for (MeshDetail detail : {MeshDetail::Tiny, MeshDetail::Coarse}) {
        if (radiusPixels * TessellationOf(detail).stray < MaxStrayPixels) return detail;
    }
    return MeshDetail::Full;
}

MeshData BuildPrimitiveMesh(PrimitiveMesh mesh, MeshDetail detail) {
    const Tessellation cut = TessellationOf(detail);
    switch (mesh) {
        case PrimitiveMesh::Box:
            return Box();
        case PrimitiveMesh::Sphere:
            return Sphere(cut);
        case PrimitiveMesh::Capsule:
            return Capsule(cut);
        case PrimitiveMesh::Cylinder:
            return Cylinder(cut.segments);
        case PrimitiveMesh::Plane:
            return Plane();
        case PrimitiveMesh::Cone:
            return Cone(cut.segments);
    }
    return Box();
}

glm::vec3 PlaceVertex(const MeshVertex& vertex, const glm::vec3& size) {
    if (vertex.cap == 0.0f) return vertex.position * size;
    const glm::vec3 scale = CapsuleScale(size);
    const float straight = std::max(0.0f, size.y - scale.y) * 0.5f;
    return vertex.position * scale + glm::vec3(0.0f, vertex.cap * straight, 0.0f);
}

glm::vec3 NormalScale(const MeshVertex& vertex, const glm::vec3& size) {
    return vertex.cap == 0.0f ? size : CapsuleScale(size);
}

}  // namespace Engine
