/*
 * Keeps one byte per contact manifold, 1 when it may be heard, in a vector that runs parallel to
 * Bullet's own manifold array. Creation appends, release repeats Bullet's swap with the last
 * entry, and Refresh rewrites the bytes in place. NextHeard is only right while both arrays have
 * the same order and length.
 */
#include "platform/physics/ContactDispatcher.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <cstring>

#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/RigidBody.h"

namespace Engine {

namespace {

// Whether a collider the object stands for, or its body, hears contacts.
bool MayBeHeard(const btCollisionObject* object) {
    // An object without a proxy goes unheard; for a compound body, one hearing child is enough.
    const PhysicsProxy* proxy = ProxyOf(object);
    if (!proxy) return false;
    if (proxy->collider) return HearsContacts(*proxy->collider);
    return std::any_of(proxy->children, proxy->children + proxy->childCount,
                       [](const Collider* c) { return HearsContacts(*c); });
}

}  // namespace

bool HearsContacts(const Collider& c) {
    const RigidBody* body = c.AttachedRigidBody();
    return (c.Owner().OverriddenHooks() & ContactHooks) ||
           (body && (body->Owner().OverriddenHooks() & ContactHooks));
}

bool ContactDispatcher::MayBeHeard(const btPersistentManifold& manifold) {
    // The qualification is needed: inside the class, the plain name finds only the member taking a
    // manifold.
    return Engine::MayBeHeard(manifold.getBody0()) || Engine::MayBeHeard(manifold.getBody1());
}

btPersistentManifold* ContactDispatcher::getNewManifold(const btCollisionObject* b0,
                                                        const btCollisionObject* b1) {
    // The base call comes first: it appends the manifold, so the push_back below lands on the same
    // index.
    btPersistentManifold* manifold = btCollisionDispatcher::getNewManifold(b0, b1);
    heard.push_back(MayBeHeard(*manifold));
    return manifold;
}

void ContactDispatcher::releaseManifold(btPersistentManifold* manifold) {
    // Bullet moves its last manifold into the place of the one it lets go of; so does this.
    const auto index = static_cast<size_t>(manifold->m_index1a);
    // With bytes {1, 0, 1}, releasing index 0 leaves {1, 0}. The index is read and used before the
    // base call, which gives the manifold up.
    heard[index] = heard.back();
    heard.pop_back();
    btCollisionDispatcher::releaseManifold(manifold);
}

int ContactDispatcher::NextHeard(int from) const {
    // A caller stepping past the last manifold gets the count back, which ends its loop.
    if (static_cast<size_t>(from) >= heard.size()) return static_cast<int>(heard.size());
    // Most manifolds go unheard; a byte search skips them many at a time.
    const uint8_t* start = heard.data() + from;
    // Searching for exactly 1 works because the stored values come from a bool.
    const auto* found =
        static_cast<const uint8_t*>(std::memchr(start, 1, heard.size() - static_cast<size_t>(from)));
    return found ? static_cast<int>(found - heard.data()) : static_cast<int>(heard.size());
}

void ContactDispatcher::Refresh() {
    if (judgedStructure == SceneObject::StructureVersion()) return;
    judgedStructure = SceneObject::StructureVersion();
    for (int i = 0; i < getNumManifolds(); ++i)
        heard[static_cast<size_t>(i)] = MayBeHeard(*getManifoldByIndexInternal(i));
}

}  // namespace Engine
