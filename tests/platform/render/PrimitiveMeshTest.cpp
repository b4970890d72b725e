// The primitive meshes' geometry: what the renderer's face culling and sizes rely on.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "platform/render/Meshes.h"

using namespace Engine;

namespace {

const PrimitiveMesh AllMeshes[] = {PrimitiveMesh::Box,      PrimitiveMesh::Sphere, PrimitiveMesh::Capsule,
                                   PrimitiveMesh::Cylinder, PrimitiveMesh::Plane,  PrimitiveMesh::Cone};

std::string Name(PrimitiveMesh mesh) {
    const char* names[] = {"Box", "Sphere", "Capsule", "Cylinder", "Plane", "Cone"};
    return names[static_cast<int>(mesh)];
}

const MeshDetail AllDetails[] = {MeshDetail::Full, MeshDetail::Coarse, MeshDetail::Tiny};

// Every mesh kind at every detail.
std::vector<std::pair<PrimitiveMesh, MeshDetail>> AllShapes() {
    std::vector<std::pair<PrimitiveMesh, MeshDetail>> shapes;
    for (PrimitiveMesh kind : AllMeshes) {
        for (MeshDetail detail : AllDetails) shapes.emplace_back(kind, detail);
    }
    return shapes;
}

std::string Name(PrimitiveMesh mesh, MeshDetail detail) {
    const char* details[] = {" (full)", " (coarse)", " (tiny)"};
    return Name(mesh) + details[static_cast<int>(detail)];
}

glm::vec3 PlacedNormal(const MeshVertex& vertex, const glm::vec3& size) {
    return glm::normalize(vertex.normal / NormalScale(vertex, size));
}

// Outward faces must wind the same way for back-face culling to keep them; checked where the
// shape is drawn stretched, since that is where the capsule's straight part has any area.
TEST(PrimitiveMesh, EveryTriangleWindsOutwardEvenWhenStretched) {
    for (const glm::vec3 size : {glm::vec3(1.0f), glm::vec3(0.6f, 2.5f, 1.4f)}) {
        for (const auto& [kind, detail] : AllShapes()) {
            const MeshData mesh = BuildPrimitiveMesh(kind, detail);
            ASSERT_FALSE(mesh.indices.empty()) << Name(kind, detail);
            ASSERT_EQ(mesh.indices.size() % 3, 0u) << Name(kind, detail);
            int inward = 0, degenerate = 0;
            for (size_t i = 0; i < mesh.indices.size(); i += 3) {
                const MeshVertex& a = mesh.vertices.at(mesh.indices[i]);
                const MeshVertex& b = mesh.vertices.at(mesh.indices[i + 1]);
                const MeshVertex& c = mesh.vertices.at(mesh.indices[i + 2]);
                const glm::vec3 face = glm::cross(PlaceVertex(b, size) - PlaceVertex(a, size),
                                                  PlaceVertex(c, size) - PlaceVertex(a, size));
                if (glm::length(face) < 1e-7f) {
                    ++degenerate;
                    continue;
                }
                const glm::vec3 normals =
                    PlacedNormal(a, size) + PlacedNormal(b, size) + PlacedNormal(c, size);
                if (glm::dot(face, normals) <= 0.0f) ++inward;
            }
            EXPECT_EQ(inward, 0) << Name(kind, detail) << " at " << size.x << "x" << size.y << "x" << size.z;
            // Unstretched, the capsule's straight part is flat by design.
            if (size != glm::vec3(1.0f)) {
                EXPECT_EQ(degenerate, 0) << Name(kind, detail);
            }
        }
    }
}

// Size is the drawn size: every shape spans exactly it (a plane is flat).
TEST(PrimitiveMesh, EachShapeFillsItsSize) {
    const glm::vec3 size{2.0f, 3.0f, 2.0f};
    for (const auto& [kind, detail] : AllShapes()) {
        const MeshData mesh = BuildPrimitiveMesh(kind, detail);
        glm::vec3 low(1e9f), high(-1e9f);
        for (const MeshVertex& vertex : mesh.vertices) {
            low = glm::min(low, PlaceVertex(vertex, size));
            high = glm::max(high, PlaceVertex(vertex, size));
        }
        const glm::vec3 expected = kind == PrimitiveMesh::Plane ? glm::vec3(2.0f, 0.0f, 2.0f) : size;
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_NEAR(high[axis] - low[axis], expected[axis], 1e-4f)
                << Name(kind, detail) << " axis " << axis;
            EXPECT_NEAR(high[axis] + low[axis], 0.0f, 1e-4f)
                << Name(kind, detail) << " is centred on axis " << axis;
        }
    }
}

TEST(PrimitiveMesh, AStretchedCapsuleKeepsRoundEnds) {
    const glm::vec3 size{1.0f, 3.0f, 1.0f};
    for (MeshDetail detail : AllDetails) {
        for (const MeshVertex& vertex : BuildPrimitiveMesh(PrimitiveMesh::Capsule, detail).vertices) {
            const glm::vec3 p = PlaceVertex(vertex, size);
            // Every point lies 0.5 from the segment between the two end centres at y = ±1.
            const glm::vec3 nearest{0.0f, glm::clamp(p.y, -1.0f, 1.0f), 0.0f};
            EXPECT_NEAR(glm::length(p - nearest), 0.5f, 1e-4f) << Name(PrimitiveMesh::Capsule, detail);
        }
    }
}

// The detail picked for a round shape of each size on screen keeps every edge of its outline
// within a pixel of the true surface, and a larger shape never gets a coarser cut.
TEST(PrimitiveMesh, TheDetailForASizeOnScreenKeepsTheOutlineWithinAPixel) {
    const auto strayShare = [](PrimitiveMesh kind, MeshDetail detail) {
        const MeshData mesh = BuildPrimitiveMesh(kind, detail);
        float stray = 0.0f;
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            for (size_t corner = 0; corner < 3; ++corner) {
                const glm::vec3 a = mesh.vertices[mesh.indices[i + corner]].position;
                const glm::vec3 b = mesh.vertices[mesh.indices[i + (corner + 1) % 3]].position;
                // Only edges on the round surface: a disc's spokes and a cone's slant run inside it.
                if (std::abs(glm::length(a) - 0.5f) > 1e-4f || std::abs(glm::length(b) - 0.5f) > 1e-4f)
                    continue;
                stray = std::max(stray, 1.0f - glm::length(0.5f * (a + b)) / 0.5f);
            }
        }
        return stray;
    };
    int previous = static_cast<int>(MeshDetail::Tiny);
    for (float radius = 0.5f; radius <= 50.0f; radius += 0.5f) {
        const MeshDetail detail = DetailForRadius(radius);
        EXPECT_LT(radius * strayShare(PrimitiveMesh::Sphere, detail), 1.0f)
            << radius << " px" << Name(PrimitiveMesh::Sphere, detail);
        EXPECT_LE(static_cast<int>(detail), previous) << radius << " px";
        previous = static_cast<int>(detail);
    }
    EXPECT_EQ(DetailForRadius(2.0f), MeshDetail::Tiny);
    EXPECT_EQ(DetailForRadius(10.0f), MeshDetail::Coarse);
    EXPECT_EQ(DetailForRadius(30.0f), MeshDetail::Full);
}

}  // namespace
