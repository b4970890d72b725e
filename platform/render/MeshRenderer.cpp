#include "platform/render/MeshRenderer.h"

#include <array>
#include <stdexcept>
#include <string>
#include <utility>

namespace Engine {

PrimitiveMesh ParsePrimitiveMesh(std::string_view name) {
    static constexpr std::array<std::pair<std::string_view, PrimitiveMesh>, 6> meshes{{
        {"Box", PrimitiveMesh::Box},
        {"Sphere", PrimitiveMesh::Sphere},
        {"Capsule", PrimitiveMesh::Capsule},
        {"Cylinder", PrimitiveMesh::Cylinder},
        {"Plane", PrimitiveMesh::Plane},
        {"Cone", PrimitiveMesh::Cone},
    }};
    for (const auto& [meshName, mesh] : meshes) {
        if (meshName == name) return mesh;
    }
    throw std::invalid_argument("Unknown primitive mesh '" + std::string(name) + "'");
}

}  // namespace Engine
