/*
 * Looks a primitive's name up in the header's name table and yields its enum value.
 */
#include "platform/render/MeshRenderer.h"

#include <optional>
#include <stdexcept>
#include <string>

namespace Engine {

PrimitiveMesh ParsePrimitiveMesh(std::string_view name) {
    if (const std::optional<PrimitiveMesh> mesh = ValueOf(PrimitiveMeshNames, name)) return *mesh;
    // An unlisted name throws instead of falling back to a default shape.
    throw std::invalid_argument("Unknown primitive mesh '" + std::string(name) + "'");
}

}  // namespace Engine
