#pragma once
// Engine-internal: the physics world's set of touching collider pairs and the begin / stay / end
// notifications that follow from it (the order and delivery rules are those of PhysicsWorld.h).
//
// After each step the world hands over what Bullet and its own path sweeps found (Gather), then
// has the changes told (Dispatch). A collider that leaves the world is taken out of the set first
// (Drop) and its pairs' ends are sent only once the world has let go of it (SendEnds), so that
// nobody told of the end can still reach the collider through a pair. Both may happen from inside
// a notification; an end caused while a pair's event is being delivered reaches that pair's
// sides only after both have had the event.
//
// The set holds only pairs a side of which has a component that hears contacts (HearsContacts in
// ContactDispatcher.h); one added to an object whose pairs touch already hears them begin at the
// next step.
//
// The records hold plain pointers to colliders: a collider is alive while it is in the set,
// because one that leaves the world takes its pairs with it.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <vector>

class btPersistentManifold;

namespace Engine {

class Collider;
class ContactDispatcher;
class RigidBody;
class Scene;

class ContactPairs {
public:
    // A trigger that a fast body's swept path crossed in the step, found by the world.
    struct SweepHit {
        Collider* mover;
        Collider* trigger;
        glm::vec3 point;
        glm::vec3 normal;  // towards the mover
    };

    // A touching pair. `first` has the lower id.
    struct Record {
        // The key: the ids (slot, generation) of both colliders packed so that the pair order is
        // the order of the ids; the trigger flag rides in the lowest bit of the second.
        uint64_t firstKey = 0;
        uint64_t secondKey = 0;
        bool trigger = false;
        bool resting = false;  // neither side has an awake body: nothing about the contact changed
        // Whether firstPoint indexes the stored points; until then the points are read from the
        // manifold (they are copied only for a pair someone is told of).
        bool stored = false;
        bool swapped = false;  // `first` is the manifold's second object
        Collider* first = nullptr;
        Collider* second = nullptr;
        const btPersistentManifold* manifold = nullptr;
        uint32_t firstPoint = 0;
        uint32_t pointCount = 0;
    };

    // Number of touching pairs after the last gather.
    size_t Count() const { return current.size(); }

    // Replaces the set with the pairs whose manifolds hold a point after the step, and the
    // sweeps' trigger crossings; the last set is kept for Dispatch to compare with.
    void Gather(ContactDispatcher& dispatcher, std::span<const SweepHit> sweeps);
    // Sends the begins, stays and ends between the last two gathers, in pair order.
    void Dispatch();

    // Takes the collider's pairs out of the set, telling nobody yet; returns them.
    std::vector<Record> Drop(const Collider& collider);
    // Sends the ends of pairs that Drop took out for `removed` (whose body was `removedBody`).
    void SendEnds(const std::vector<Record>& ended, Collider& removed, RigidBody* removedBody);
    // Takes the pairs of an unloading scene out of the set silently.
    void DropScene(const Scene& scene);

private:
    enum class Phase : uint8_t { Begin, Stay, End };
    struct StoredPoint {
        glm::vec3 point;
        glm::vec3 normal;  // towards `first`
        float separation;
        float impulse;
    };
    struct Event {
        Phase phase;
        Record record;
    };
    struct DeferredEnd {
        Record record;
        Collider* removed;
        RigidBody* removedBody;
    };

    // Adds a touching pair that someone hears (HearsContacts of a side).
    void Add(Collider* a, Collider* b, const btPersistentManifold& manifold, int firstPoint, int pointCount,
             bool resting);
    void Sort();
    // Copies a record's contact points out of its manifold (valid until the next step).
    void StorePoints(Record& record);
    bool IsTouching(const Record& record) const;
    // Whether an object told of the pair has a component that overrides its stay hook.
    static bool HearsStay(const Record& record);
    void SendEnd(const Record& record, Collider& removed, RigidBody* removedBody);
    void Notify(Phase phase, const Record& record, Collider& self, RigidBody* selfBody, Collider& other,
                RigidBody* otherBody, bool selfIsFirst, bool withPoints);

    // Sorted by key; reused from step to step to avoid allocations.
    std::vector<Record> current;
    std::vector<Record> previous;
    std::vector<uint32_t> sortOrder;  // the permutation that sorted the last gathered records
    std::vector<Record> sortScratch;
    std::vector<StoredPoint> points;
    std::vector<Event> events;
    // While notifications run: the event being delivered, and the ends of its pair that a
    // collider leaving during its delivery caused (sent once both sides have had the event).
    bool dispatching = false;
    size_t dispatchCursor = 0;
    bool pairsEndedDuringDispatch = false;  // only then can an event have gone stale
    std::vector<DeferredEnd> deferredEnds;
};

}  // namespace Engine
