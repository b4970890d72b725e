/*
 * Makes the pool types readable from content files by tying field names to members.
 */
#include "services/pools/PoolTypes.h"

#include "services/pools/PoolManager.h"
#include "services/pools/PooledObject.h"

namespace GameAssets::Scripts {

void RegisterPoolTypes(Engine::TypeRegistry& registry) {
    // These strings are the keys that scene files write, so renaming one breaks the content that
    // uses it.
    registry.Record<Pool>("GameAssets.Scripts.Pool")
        .Field("Name", &Pool::Name)
        .Field("Size", &Pool::Size)
        .Field("Template", &Pool::Template);
    registry.Component<PoolManager>()
        .Field("pools", &PoolManager::pools)
        .Field("defaultPoolAmount", &PoolManager::defaultPoolAmount);
    registry.Component<PooledObject>()
        .Field("lifeTime", &PooledObject::lifeTime)
        .Operation("Kill", &PooledObject::Kill);
}

}  // namespace GameAssets::Scripts
