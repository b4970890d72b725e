#pragma once
// Engine-internal: the physics world's Bullet collision dispatcher, which also keeps, beside each
// of its contact manifolds, whether a component may hear the contacts it holds, so that gathering
// the touching pairs after a step looks only at those (a crate resting on the ground among
// hundreds costs nothing there).
//
// A manifold may be heard when a collider either of its objects stands for hears contacts
// (HearsContacts). What a Bullet object stands for changes only while it is out of Bullet's world,
// which releases its manifolds, so each manifold is judged when Bullet makes it; a component that
// starts hearing later (one added to an object already touching) is caught by judging every
// manifold again once the scenes' structure has changed (Refresh).

#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>

#include <cstdint>
#include <vector>

namespace Engine {

class Collider;

// Whether a component of the collider's object, or of its body's object, hears contacts.
bool HearsContacts(const Collider& collider);

class ContactDispatcher final : public btCollisionDispatcher {
public:
    using btCollisionDispatcher::btCollisionDispatcher;

    btPersistentManifold* getNewManifold(const btCollisionObject* b0, const btCollisionObject* b1) override;
    void releaseManifold(btPersistentManifold* manifold) override;

    // Judges every manifold again if the scenes' structure changed since the last time.
    void Refresh();
    // The index (in the dispatcher's order) of the first manifold at or after `from` that may be
    // heard, or getNumManifolds() when none; as of the last Refresh for components added since a
    // manifold was made.
    int NextHeard(int from) const;

private:
    static bool MayBeHeard(const btPersistentManifold& manifold);

    std::vector<uint8_t> heard;  // by manifold index, as Bullet keeps its manifolds
    uint64_t judgedStructure = 0;
};

}  // namespace Engine
