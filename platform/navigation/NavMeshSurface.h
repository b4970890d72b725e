#pragma once
// Marks level geometry for the navigation mesh. The colliders of the marked object and of its
// descendants (solid ones, enabled, on active objects) are baked when the navigation mesh is
// built; changing them afterwards changes nothing until the next build.
//
// A walkable surface contributes floors agents may stand on (any face no steeper than the
// mesh's slope limit). A non-walkable one only blocks: agents keep their radius away from it and
// never stand on top of it. A collider follows the nearest enabled surface at or above its
// object, so a wall under a walkable floor can be marked non-walkable on its own.

#include "platform/core/Component.h"

namespace Engine {

class NavMeshSurface final : public Component {
public:
    OVERHEAD_TYPE("Engine.NavMeshSurface")

    bool Walkable = true;
};

}  // namespace Engine
