#pragma once
// Draws one primitive mesh with a colour material at its object's placement.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/render/Material.h"

namespace Engine {

enum class PrimitiveMesh { Box, Sphere, Capsule, Cylinder, Plane, Cone };

inline constexpr EnumNames<PrimitiveMesh, 6> PrimitiveMeshNames{{
    {PrimitiveMesh::Box, "Box"},
    {PrimitiveMesh::Sphere, "Sphere"},
    {PrimitiveMesh::Capsule, "Capsule"},
    {PrimitiveMesh::Cylinder, "Cylinder"},
    {PrimitiveMesh::Plane, "Plane"},
    {PrimitiveMesh::Cone, "Cone"},
}};

class MeshRenderer final : public Component {
public:
    OVERHEAD_TYPE("Engine.MeshRenderer")

    PrimitiveMesh Mesh = PrimitiveMesh::Box;
    Ref<Material> SharedMaterial;
    // Size of the primitive before the object's scale (a unit box, a sphere of diameter 1, …).
    glm::vec3 Size{1.0f};
    glm::vec3 Offset{0.0f};
    bool CastShadows = true;
    // Whether shadows fall on it. Off for far scenery that nothing stands over: it is then drawn
    // without reading the shadow map, which a software renderer pays for on every pixel.
    bool ReceiveShadows = true;
    // Whether its outline is smoothed (multisampled). Off for a ground, whose outline lies under
    // the far ground or in the fog: a software renderer then pays about half as much for each
    // pixel it covers. The edges of what stands on it stay smooth either way.
    bool SmoothEdges = true;

    // The colour it draws with: its material's main colour, white without one.
    glm::vec4 DrawColor() const { return SharedMaterial ? SharedMaterial->Color : glm::vec4(1.0f); }
};

}  // namespace Engine
