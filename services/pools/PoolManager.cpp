/*
 * Hands out switched-off copies of templates by pool name and takes them back after a delay.
 * OnCreate fills the pools, and Take reuses the first free copy or grows the pool up to a limit. A
 * copy's active state is what marks it as in use; there is no separate free list. Each hand-out is
 * counted per copy, which lets a delayed return recognise that its copy has since been given to
 * someone else.
 */
#include "services/pools/PoolManager.h"

#include <algorithm>
#include <string>

#include "platform/content/TemplateLibrary.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"
#include "services/pools/PoolRules.h"

namespace GameAssets::Scripts {

using Engine::Ref;
using Engine::SceneObject;

namespace {

// A switched-off root that new copies are built under, so that none of a copy's components starts
// before the copy itself is switched off. Being a root at the origin, it leaves a copy where its
// template places it in the world.
class CopyHolder {
public:
    explicit CopyHolder(Engine::Scene& scene) : object(scene.CreateObject("(pool copies)")) {
        object.SetActive(false);
    }
    ~CopyHolder() { Engine::Runtime::Current().Destroy(object); }
    CopyHolder(const CopyHolder&) = delete;
    CopyHolder& operator=(const CopyHolder&) = delete;

    SceneObject& object;
};

}  // namespace

void PoolManager::OnCreate() {
    // Both lists run parallel to `pools` by index, so `pools` must keep its order and length from
    // here on.
    pooledItems.assign(pools.size(), {});
    saidFull.assign(pools.size(), false);
    if (pools.empty()) return;
    CopyHolder holder(Owner().GetScene());
    for (size_t i = 0; i < pools.size(); ++i) {
        const size_t count = std::min(StartCount(pools[i]), static_cast<size_t>(MaxPoolCopies));
        for (size_t n = 0; n < count; ++n) AddCopy(pools[i], pooledItems[i], holder.object);
    }
}

// A Size of 0 with a default of 5 gives 5; if the default is 0 too, the result is 1. The floor
// also keeps a negative number from reaching the unsigned cast.
size_t PoolManager::StartCount(const Pool& pool) const {
    return static_cast<size_t>(std::max(pool.Size >= 1 ? pool.Size : defaultPoolAmount, 1));
}

// The cap applies after the multiplication, so a pool that already starts with MaxPoolCopies never
// grows.
size_t PoolManager::GrowthLimit(const Pool& pool) const {
    return std::min(StartCount(pool) * GrowthFactor, static_cast<size_t>(MaxPoolCopies));
}

void PoolManager::SayFull(size_t index) {
    // One warning per pool is enough, as a full pool may be asked again and again.
    if (saidFull[index]) return;
    saidFull[index] = true;
    const Pool& pool = pools[index];
    const std::string message = "The pool '" + pool.Name + "' has grown to its limit of " +
                                std::to_string(pooledItems[index].size()) +
                                " copies, all in use; it hands out none until one comes back";
    Engine::Log::Warning(message);
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record("warning", {{"message", message}});
}

SceneObject& PoolManager::AddCopy(const Pool& pool, std::vector<Ref<SceneObject>>& list,
                                  SceneObject& holder) {
    SceneObject& copy = Engine::Runtime::Current().Service<Engine::TemplateLibrary>().Instantiate(
        pool.Template, holder.GetScene(), &holder);
    copy.SetActive(false);
    // The copy must leave the holder before the holder is destroyed at the end of the caller's
    // scope.
    copy.SetParent(&Owner(), true);
    list.emplace_back(copy);
    return copy;
}

SceneObject* PoolManager::Take(std::string_view name, const Placement& placement) {
    // With duplicate names the first pool in the list answers.
    const auto pool = std::find_if(pools.begin(), pools.end(), [&](const Pool& p) { return p.Name == name; });
    if (pool == pools.end()) return nullptr;
    auto& list = pooledItems.at(static_cast<size_t>(pool - pools.begin()));

    SceneObject* result = nullptr;
    for (const Ref<SceneObject>& copy : list) {
        SceneObject* object = copy.Get();
        // Anything inactive in the hierarchy counts as free, including a copy that gameplay
        // switched off without calling ReturnToPool. An entry whose object is gone is passed over.
        if (object && !object->ActiveInHierarchy()) {
            result = object;
            break;
        }
    }
    if (!result) {
        const size_t index = static_cast<size_t>(pool - pools.begin());
        if (list.size() >= GrowthLimit(*pool)) {
            SayFull(index);
            return nullptr;
        }
        CopyHolder holder(Owner().GetScene());
        result = &AddCopy(*pool, list, holder.object);
    }

    Engine::Transform& transform = result->GetTransform();
    if (placement.position) transform.SetPosition(*placement.position);
    if (placement.rotation) transform.SetRotation(*placement.rotation);
    // The separate flag tells "leave the parent alone" from an explicit null parent.
    if (placement.reparent) result->SetParent(placement.parent, true);
    // Counted before activation, so a component that schedules its own return while starting
    // already sees the new number. Position and parent are set earlier for the same reason:
    // start-up code finds them final.
    ++handOuts[result->Id()];
    result->SetActive(true);
    return result;
}

// An object this manager never handed out has count 0, so ReturnToPool sees no change and still
// switches it off and moves it here.
uint64_t PoolManager::HandOutsOf(Engine::ObjectId copy) const {
    const auto it = handOuts.find(copy);
    return it == handOuts.end() ? 0 : it->second;
}

SceneObject* PoolManager::GetFromPool(std::string_view name) { return Take(name, {}); }

SceneObject* PoolManager::GetFromPool(std::string_view name, const glm::vec3& position) {
    return Take(name, {&position});
}

SceneObject* PoolManager::GetFromPool(std::string_view name, const glm::vec3& position,
                                      const glm::quat& rotation) {
    return Take(name, {&position, &rotation});
}

SceneObject* PoolManager::GetFromPool(std::string_view name, const glm::vec3& position,
                                      const glm::quat& rotation, SceneObject* parent) {
    return Take(name, {&position, &rotation, true, parent});
}

void PoolManager::ReturnToPool(SceneObject& object, float duration) {
    const Ref<SceneObject> target(object);
    const Ref<SceneObject> home(Owner());
    const Ref<PoolManager> self(this);
    // Remembers which hand-out this return belongs to. Say a copy on hand-out 1 is due back in 2
    // seconds, but comes back sooner and is taken again as hand-out 2: the older return then
    // compares 2 with 1 and leaves the copy to its new user.
    const uint64_t handedOutAt = HandOutsOf(object.Id());
    Engine::Runtime::Current().Scheduler().After(
        duration,
        [target, home, self, handedOutAt] {
            // Gone with a parent it was handed out under: nothing is left to hand back.
            if (!target) return;
            if (self && self->HandOutsOf(target.Id()) != handedOutAt) return;
            // Off before the move, so a copy under a switched-off parent does not start on its
            // way home.
            target->SetActive(false);
            target->SetParent(home.Get(), true);
        },
        &Owner());
}

}  // namespace GameAssets::Scripts
