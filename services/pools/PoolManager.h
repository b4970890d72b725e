#pragma once
// The scene's named pools of template copies, made in advance so that play rarely creates
// anything.
//
// Contracts:
// - Filling happens when the component is created: one list per entry of `pools`, in that order,
//   each holding Size copies (defaultPoolAmount when Size is 0 or less). Copies live under the
//   pool manager's object and are switched off before any of their components starts.
// - A copy is free while it is not active in the hierarchy, in use otherwise; a copy switched on
//   under a switched-off parent therefore counts as free.
// - GetFromPool uses the first pool with the exact name (later namesakes are never used), hands
//   out its first free copy and grows the pool by one copy when none is free. An unknown name
//   yields nullptr and nothing else.
// - A pool grows to GrowthFactor times the copies it made in advance (room for a stack runner's
//   whole stack from a small pool), and never past
//   MaxPoolCopies: content that takes a copy for each copy it takes (an effect that brings a
//   throwable whose contacts bring the effect) must not grow it without end. A pool at its limit
//   with every copy in use yields nullptr, and says so once (a warning in the log and the trace).
// - Copies are never destroyed by the pools and the lists never shrink. A copy destroyed by
//   someone else (with a parent it was handed out under) is skipped from then on.
// - ReturnToPool always goes through a timer, so even a duration of 0 takes effect on a later
//   frame; the timer is dropped when the pool manager's object is destroyed first. A return
//   started before the copy was handed out again is dropped, so that it cannot switch off the
//   copy's next use.

#include <cstddef>
#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <map>
#include <string_view>
#include <vector>

#include "framework/singletons/MonoSingleton.h"
#include "platform/core/SceneObject.h"
#include "services/pools/Pool.h"

namespace GameAssets::Scripts {

class PoolManager final : public VornFramework::MonoSingleton<PoolManager> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.PoolManager")

    static constexpr size_t GrowthFactor = 100;

    std::vector<Pool> pools;
    int32_t defaultPoolAmount = 10;

    // The variant without a position leaves the copy where it last was. Placement is applied in
    // world space in the order position, rotation, parent (keeping that world placement), and the
    // copy is switched on last. A null parent makes the copy a root of the pool manager's scene.
    // Throws std::invalid_argument when the pool must grow and its template is unset or unknown.
    Engine::SceneObject* GetFromPool(std::string_view name);
    Engine::SceneObject* GetFromPool(std::string_view name, const glm::vec3& position);
    Engine::SceneObject* GetFromPool(std::string_view name, const glm::vec3& position,
                                     const glm::quat& rotation);
    Engine::SceneObject* GetFromPool(std::string_view name, const glm::vec3& position,
                                     const glm::quat& rotation, Engine::SceneObject* parent);

    // After `duration` seconds: switches the object off and moves it back under the pool
    // manager's object, keeping its world placement. Any object may be handed in, not only copies.
    void ReturnToPool(Engine::SceneObject& object, float duration);

    // One list per entry of `pools`, in that order; empty until the component is created.
    const std::vector<std::vector<Engine::Ref<Engine::SceneObject>>>& PooledItems() const {
        return pooledItems;
    }

    void OnCreate() override;

private:
    struct Placement {
        const glm::vec3* position = nullptr;
        const glm::quat* rotation = nullptr;
        bool reparent = false;
        Engine::SceneObject* parent = nullptr;
    };

    Engine::SceneObject* Take(std::string_view name, const Placement& placement);
    // Appends a new, switched-off copy under the pool manager's object; `holder` is switched off.
    Engine::SceneObject& AddCopy(const Pool& pool, std::vector<Engine::Ref<Engine::SceneObject>>& list,
                                 Engine::SceneObject& holder);
    uint64_t HandOutsOf(Engine::ObjectId copy) const;
    size_t StartCount(const Pool& pool) const;
    size_t GrowthLimit(const Pool& pool) const;
    void SayFull(size_t index);

    std::vector<std::vector<Engine::Ref<Engine::SceneObject>>> pooledItems;
    // How often each copy has been handed out; a return remembers the count it was started at.
    std::map<Engine::ObjectId, uint64_t> handOuts;
    std::vector<bool> saidFull;  // per pool: its limit has been told
};

}  // namespace GameAssets::Scripts
