/*
 * Turns Bullet's contact manifolds and sweep hits into begin, stay and end hooks on components.
 * Gather moves the last step's records to previous and builds a sorted, duplicate-free current;
 * Dispatch merges the two lists into events and tells both sides of each pair. Drop and SendEnds
 * end the pairs of a collider that leaves, even in the middle of a dispatch. The merge and the
 * binary searches depend on the lists staying sorted by key. New records refer to Bullet's
 * manifolds until StorePoints copies their points, so Dispatch must run while those manifolds
 * still hold them.
 */
#include "platform/physics/ContactPairs.h"

#include <algorithm>

#include "platform/core/Errors.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/ContactDispatcher.h"
#include "platform/physics/PhysicsProxy.h"
#include "platform/physics/RigidBody.h"

namespace Engine {

namespace {

// Slot in the high half, generation in the low: slot 2, generation 5 packs to 0x0000000200000005,
// so a reused slot with a new generation makes a different key.
uint64_t PackId(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.generation; }

// The second key carries the trigger flag in its lowest bit, so the same two colliders touching as
// solids and as a trigger count as two different pairs.
template <typename Record>
bool KeyLess(const Record& a, const Record& b) {
    return a.firstKey != b.firstKey ? a.firstKey < b.firstKey : a.secondKey < b.secondKey;
}

template <typename Record>
bool SameKey(const Record& a, const Record& b) {
    return a.firstKey == b.firstKey && a.secondKey == b.secondKey;
}

template <typename Call>
void Deliver(SceneObject& object, const char* where, const Call& call) {
    // Components of a scene being unloaded hear nothing, ends included.
    if (object.GetScene().IsUnloading()) return;
    // Index walk: a hook may add components while we go.
    const auto& list = object.Components();
    for (size_t i = 0; i < list.size(); ++i) {
        Component& component = *list[i];
        // Tested just before each call, because a hook that ran earlier in this walk may have
        // disabled or destroyed the component.
        if (!component.IsActiveAndEnabled() || component.IsDestroyPending()) continue;
        Contain(where, [&] { call(component); });
    }
}

}  // namespace

// --- the set -------------------------------------------------------------------------------------

void ContactPairs::Add(Collider* c0, Collider* c1, const btPersistentManifold& manifold, int firstPoint,
                       int pointCount, bool resting) {
    // The lower id goes first, so a pair has the same key in each step whichever way round Bullet
    // lists its bodies. The flag is kept because the normals have to turn with the order.
    const bool swapped = PackId(c1->Id()) < PackId(c0->Id());
    Collider* a = swapped ? c1 : c0;
    Collider* b = swapped ? c0 : c1;
    const bool trigger = a->IsTrigger() || b->IsTrigger();
    const auto first = static_cast<uint32_t>(firstPoint);
    if (!current.empty()) {
        Record& last = current.back();
        // Joins a point to the last record when it directly follows that record's range. Points 0
        // and 1 on one child become one record of two; if point 2 touches another child and point
        // 3 the first again, point 3 starts a new record, which Gather later folds away as a
        // duplicate. Without the adjacency test, a range could take in another child's points.
        if (last.first == a && last.second == b && last.trigger == trigger && last.manifold == &manifold &&
            last.firstPoint + last.pointCount == first) {
            last.pointCount += static_cast<uint32_t>(pointCount);
            return;
        }
    }
    current.push_back({PackId(a->Id()), (PackId(b->Id()) << 1) | trigger, trigger, resting, false, swapped, a,
                       b, &manifold, first, static_cast<uint32_t>(pointCount)});
}

void ContactPairs::StorePoints(Record& record) {
    // Also protects sweep records, which arrive marked as stored and have no manifold to read.
    if (record.stored) return;
    const auto start = static_cast<uint32_t>(points.size());
    for (uint32_t j = record.firstPoint; j < record.firstPoint + record.pointCount; ++j) {
        const btManifoldPoint& p = record.manifold->getContactPoint(static_cast<int>(j));
        // Bullet's normal points from the manifold's second object towards its first.
        const glm::vec3 normal = ToGlm(p.m_normalWorldOnB);
        // The position is halfway between the two surfaces' points, and the normal is turned where
        // needed to point from the record's second collider towards its first.
        points.push_back({(ToGlm(p.getPositionWorldOnA()) + ToGlm(p.getPositionWorldOnB())) * 0.5f,
                          record.swapped ? -normal : normal, p.getDistance(), p.getAppliedImpulse()});
    }
    // From here on firstPoint indexes points and no longer the manifold, which is why stored must
    // be set with it.
    record.firstPoint = start;
    record.stored = true;
}

void ContactPairs::Gather(ContactDispatcher& dispatcher, std::span<const SweepHit> sweeps) {
    // Records that move to previous keep outdated point indexes and manifold pointers once points
    // is cleared. Only their keys, colliders and trigger flag are still used, and ends are sent
    // without points.
    previous.swap(current);
    current.clear();
    points.clear();
    // Has to come before the first NextHeard, so that components added since the last step are
    // taken into account.
    dispatcher.Refresh();
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = dispatcher.NextHeard(0); i < manifolds; i = dispatcher.NextHeard(i + 1)) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const int count = m->getNumContacts();
        // Bullet also keeps manifolds for pairs that are merely near each other; without points
        // there is no touch.
        if (count == 0) continue;
        const PhysicsProxy* p0 = ProxyOf(m->getBody0());
        const PhysicsProxy* p1 = ProxyOf(m->getBody1());
        if (!p0 || !p1) continue;
        // A side without a body counts as still, so a sleeping crate on static ground is resting,
        // while one awake body on either side makes the pair not resting.
        const bool resting =
            !(p0->body && p0->body->body->isActive()) && !(p1->body && p1->body->body->isActive());
        // Between two single colliders, the dispatcher has judged this very pair heard.
        if (p0->collider && p1->collider) {
            Add(p0->collider, p1->collider, *m, 0, count, resting);
            continue;
        }
        // A compound body: each point names the child it touched, which may go unheard.
        for (int j = 0; j < count; ++j) {
            const btManifoldPoint& point = m->getContactPoint(j);
            Collider* c0 = p0->Resolve(point.m_index0);
            Collider* c1 = p1->Resolve(point.m_index1);
            if (c0 && c1 && (HearsContacts(*c0) || HearsContacts(*c1))) Add(c0, c1, *m, j, 1, resting);
        }
    }
    // Sweep hits bring their own point, so they are stored at once with zero separation and
    // impulse. The keys must be built exactly as in Add with the trigger bit set; otherwise an
    // overlap found by both a sweep and a manifold would be reported as two pairs.
    for (const SweepHit& hit : sweeps) {
        const bool swapped = PackId(hit.trigger->Id()) < PackId(hit.mover->Id());
        Collider* a = swapped ? hit.trigger : hit.mover;
        Collider* b = swapped ? hit.mover : hit.trigger;
        const auto start = static_cast<uint32_t>(points.size());
        points.push_back({hit.point, swapped ? -hit.normal : hit.normal, 0.0f, 0.0f});
        current.push_back({PackId(a->Id()), (PackId(b->Id()) << 1) | 1u, true, false, true, swapped, a, b,
                           nullptr, start, 1});
    }
    Sort();
    // The same pair can come from several manifolds or a sweep; keep one record, its first points.
    size_t out = 0;
    // Sorting has put equal keys side by side, so comparing with the last kept record is enough:
    // keys A, A, B shrink to A, B.
    for (size_t i = 0; i < current.size(); ++i) {
        if (out > 0 && SameKey(current[out - 1], current[i])) continue;
        current[out++] = current[i];
    }
    current.resize(out);
}

// Bullet keeps its manifolds in the same order from step to step while nothing changes, so the
// order that sorted the last step's records most likely sorts this step's too: try it, and sort
// afresh only when it fails.
void ContactPairs::Sort() {
    auto keyLess = [&](uint32_t a, uint32_t b) { return KeyLess(current[a], current[b]); };
    // The sizes must match before the old order is tried, since otherwise it could index past the
    // end or leave records out. Both are counts taken before Gather removes duplicates, so that
    // removal does not spoil the next comparison.
    bool sorted = sortOrder.size() == current.size();
    // Equal neighbours pass, as duplicates are still present here.
    for (size_t i = 1; sorted && i < sortOrder.size(); ++i) sorted = !keyLess(sortOrder[i], sortOrder[i - 1]);
    if (!sorted) {
        sortOrder.resize(current.size());
        for (size_t i = 0; i < sortOrder.size(); ++i) sortOrder[i] = static_cast<uint32_t>(i);
        std::sort(sortOrder.begin(), sortOrder.end(), keyLess);
    }
    sortScratch.clear();
    // The order refers to positions as gathered, so the records are copied out through it into a
    // second buffer, not moved about in place.
    for (const uint32_t i : sortOrder) sortScratch.push_back(current[i]);
    current.swap(sortScratch);
}

bool ContactPairs::IsTouching(const Record& record) const {
    // Relies on current being sorted; Drop and DropScene erase without reordering, so this holds
    // during a dispatch too.
    return std::binary_search(current.begin(), current.end(), record, KeyLess<Record>);
}

// Takes the collider's pairs out of current and returns copies for SendEnds. Since they are gone
// from current, the next Gather does not carry them into previous, and Dispatch does not end them
// a second time.
std::vector<ContactPairs::Record> ContactPairs::Drop(const Collider& collider) {
    std::vector<Record> ended;
    std::erase_if(current, [&](const Record& r) {
        if (r.first != &collider && r.second != &collider) return false;
        ended.push_back(r);
        return true;
    });
    if (dispatching && !ended.empty()) pairsEndedDuringDispatch = true;
    return ended;
}

// Unlike Drop, hands nothing back, so these pairs vanish without an end.
void ContactPairs::DropScene(const Scene& scene) {
    std::erase_if(current, [&](const Record& r) {
        return &r.first->Owner().GetScene() == &scene || &r.second->Owner().GetScene() == &scene;
    });
}

// --- notifications -------------------------------------------------------------------------------

bool ContactPairs::HearsStay(const Record& record) {
    const uint8_t hook = record.trigger ? TriggerStayHook : CollisionStayHook;
    auto hears = [&](const Collider& c) {
        const RigidBody* body = c.AttachedRigidBody();
        return (c.Owner().OverriddenHooks() & hook) || (body && (body->Owner().OverriddenHooks() & hook));
    };
    return hears(*record.first) || hears(*record.second);
}

// Walks both sorted lists in step. With previous {A, B} and current {B, C}, A ends, B may stay and
// C begins. Events therefore come out in key order, which the search in SendEnds needs.
void ContactPairs::Dispatch() {
    events.clear();
    size_t p = 0;
    size_t c = 0;
    while (p < previous.size() || c < current.size()) {
        if (c == current.size() || (p < previous.size() && KeyLess(previous[p], current[c]))) {
            events.push_back({Phase::End, previous[p++]});
        } else if (p == previous.size() || KeyLess(current[c], previous[p])) {
            // Must precede the copy into the event, which would otherwise hold a manifold index.
            // It also puts the points aside before any hook runs.
            StorePoints(current[c]);
            events.push_back({Phase::Begin, current[c++]});
        } else {
            // A resting pair stays as it was; telling it so each step would cost every sleeper.
            if (!current[c].resting && HearsStay(current[c])) {
                StorePoints(current[c]);
                events.push_back({Phase::Stay, current[c]});
            }
            ++c;
            ++p;
        }
    }
    dispatching = true;
    pairsEndedDuringDispatch = false;
    for (dispatchCursor = 0; dispatchCursor < events.size(); ++dispatchCursor) {
        const Record r = events[dispatchCursor].record;
        const Phase phase = events[dispatchCursor].phase;
        // Ends are exempt from the check below, because their pairs are absent from current by
        // definition.
        const bool touching = phase != Phase::End;
        // A collider that left during an earlier notification has already ended this pair.
        if (touching && pairsEndedDuringDispatch && !IsTouching(r)) continue;
        // Both sides hear the contact as it was gathered, even when the first side's handler turns
        // a collider off (which detaches it from its body).
        RigidBody* const firstBody = r.first->AttachedRigidBody();
        RigidBody* const secondBody = r.second->AttachedRigidBody();
        Notify(phase, r, *r.first, firstBody, *r.second, secondBody, true, touching);
        Notify(phase, r, *r.second, secondBody, *r.first, firstBody, false, touching);
        // A hook above may have removed a collider of this very pair. Its end waits until both
        // sides have had the current notification, so the second side cannot hear the end before
        // the begin. Each entry is taken off the list before it is sent, since the hooks it runs
        // may add more.
        while (!deferredEnds.empty()) {
            const DeferredEnd end = deferredEnds.back();
            deferredEnds.pop_back();
            SendEnd(end.record, *end.removed, end.removedBody);
        }
    }
    dispatching = false;
}

// Expects records that Drop has already removed. With the cursor at event 2, a pair whose begin is
// event 5 gets no end, and the pair of event 2 is deferred. If event 5 is a stay, the end goes out
// now and Dispatch then skips the stay, as the pair is no longer in current. Pairs without an
// event, such as resting ones, are ended at once.
void ContactPairs::SendEnds(const std::vector<Record>& ended, Collider& removed, RigidBody* removedBody) {
    for (const Record& r : ended) {
        if (dispatching) {
            const auto it =
                std::lower_bound(events.begin(), events.end(), r,
                                 [](const Event& e, const Record& key) { return KeyLess(e.record, key); });
            if (it != events.end() && SameKey(it->record, r)) {
                const auto index = static_cast<size_t>(it - events.begin());
                // A pair that began this step but whose begin nobody has heard yet ends unheard.
                if (index > dispatchCursor && it->phase == Phase::Begin) continue;
                if (index == dispatchCursor) {
                    deferredEnds.push_back({r, &removed, removedBody});
                    continue;
                }
            }
        }
        SendEnd(r, removed, removedBody);
    }
}

// The body of the removed collider is passed in because the collider may be detached by now; the
// other side's body is looked up here.
void ContactPairs::SendEnd(const Record& r, Collider& removed, RigidBody* removedBody) {
    Collider& other = r.first == &removed ? *r.second : *r.first;
    RigidBody* const otherBody = other.AttachedRigidBody();
    Notify(Phase::End, r, removed, removedBody, other, otherBody, r.first == &removed, false);
    Notify(Phase::End, r, other, otherBody, removed, removedBody, r.first != &removed, false);
}

void ContactPairs::Notify(Phase phase, const Record& record, Collider& self, RigidBody* selfBody,
                          Collider& other, RigidBody* otherBody, bool selfIsFirst, bool withPoints) {
    SceneObject& object = self.Owner();
    // Null when the body sits on the collider's own object, so that its components are not told
    // twice.
    SceneObject* bodyObject = selfBody && &selfBody->Owner() != &object ? &selfBody->Owner() : nullptr;
    if (record.trigger) {
        static constexpr const char* names[] = {"OnTriggerBegin", "OnTriggerStay", "OnTriggerEnd"};
        // Indexed by the phase's value, so the names must follow the order of the enum, here and
        // in the collision table below.
        const char* where = names[static_cast<int>(phase)];
        auto call = [&](Component& c) {
            switch (phase) {
                case Phase::Begin:
                    c.OnTriggerBegin(other);
                    break;
                case Phase::Stay:
                    c.OnTriggerStay(other);
                    break;
                case Phase::End:
                    c.OnTriggerEnd(other);
                    break;
            }
        };
        Deliver(object, where, call);
        if (bodyObject) Deliver(*bodyObject, where, call);
        return;
    }
    Collision collision;
    collision.ThisCollider = &self;
    collision.OtherCollider = &other;
    collision.OtherRigidBody = otherBody;
    collision.OtherObject = otherBody ? &otherBody->Owner() : &other.Owner();
    auto velocityOf = [&](const RigidBody* body) {
        if (!body) return glm::vec3(0.0f);
        // The solver has already changed a dynamic body's velocity by now, so a touch uses the one
        // saved before the step. A crate landing at (0, -5, 0) on static ground reports that
        // velocity even if it has since stopped. Ends and kinematic bodies use the current
        // velocity.
        return withPoints && !body->isKinematic ? body->velocityBeforeStep : body->Velocity();
    };
    collision.RelativeVelocity = velocityOf(selfBody) - velocityOf(otherBody);
    if (withPoints) {
        collision.ContactCount =
            static_cast<int>(std::min<uint32_t>(record.pointCount, Collision::MaxContacts));
        for (int i = 0; i < collision.ContactCount; ++i) {
            const StoredPoint& s = points[record.firstPoint + static_cast<uint32_t>(i)];
            // Stored normals point towards the first collider, so the second gets them negated and
            // each side sees them pointing at itself. A normal of (0, 1, 0) with impulse 3 adds
            // (0, 3, 0) for the first and (0, -3, 0) for the second.
            const glm::vec3 normal = selfIsFirst ? s.normal : -s.normal;
            collision.Contacts[static_cast<size_t>(i)] = {s.point, normal, s.separation};
            collision.Impulse += normal * s.impulse;
        }
    }
    static constexpr const char* names[] = {"OnCollisionBegin", "OnCollisionStay", "OnCollisionEnd"};
    const char* where = names[static_cast<int>(phase)];
    auto call = [&](Component& c) {
        switch (phase) {
            case Phase::Begin:
                c.OnCollisionBegin(collision);
                break;
            case Phase::Stay:
                c.OnCollisionStay(collision);
                break;
            case Phase::End:
                c.OnCollisionEnd(collision);
                break;
        }
    };
    // The collider's own object hears first, then its body's object with the same data.
    Deliver(object, where, call);
    if (bodyObject) Deliver(*bodyObject, where, call);
}

}  // namespace Engine
