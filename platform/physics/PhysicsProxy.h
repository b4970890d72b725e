#pragma once
// Engine-internal: what the broadphase filter, the contact gathering and the queries need to know
// about one Bullet collision object. Every object the world adds carries a pointer to its proxy as
// its user pointer, so none of them has to look at components or Bullet flags to decide.

#include <cstdint>

class btCollisionObject;

namespace Engine {

class Collider;
class RigidBody;
class LayerCollisionMatrix;

enum class BodyKind : uint8_t { Static, Kinematic, Dynamic };

struct PhysicsProxy {
    RigidBody* body = nullptr;     // the owning body; nullptr for a static collider
    Collider* collider = nullptr;  // the one collider the object stands for; nullptr for a body
                                   // whose shape is a compound (resolve by child index)
    int layer = 0;
    BodyKind kind = BodyKind::Static;
    bool trigger = false;
    bool hasShape = true;                 // false for a body without solid colliders
    Collider* const* children = nullptr;  // a compound's colliders by child index
    int childCount = 0;

    // The collider behind a contact or hit on child `index` (-1 when not a compound).
    Collider* Resolve(int index) const {
        if (collider) return collider;
        return index >= 0 && index < childCount ? children[index] : nullptr;
    }
};

// The proxy of an object the world added; nullptr for a null object.
const PhysicsProxy* ProxyOf(const btCollisionObject* object);

// Whether two objects may ever touch, and so whether Bullet should track the pair at all.
// Pairs that could never produce a notification (static with static, solid kinematic with solid
// kinematic or static, colliders of one body) are refused here, so they cost nothing later.
bool ShouldPair(const PhysicsProxy& a, const PhysicsProxy& b, const LayerCollisionMatrix& matrix);

}  // namespace Engine
