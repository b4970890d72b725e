#include "services/pools/PooledObject.h"

#include "platform/core/SceneObject.h"
#include "platform/core/TimeStreams.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

void PooledObject::Kill() {
    if (PoolManager* manager = PoolManager::Instance()) manager->ReturnToPool(Owner(), 0.0f);
}

void PooledObject::OnEnable() {
    if (lifeTime <= 0.0f) return;
    // Ends with the next disable, so a copy handed back early is not switched off again by the
    // timer of its previous use.
    Engine::Streams::TakeUntilDisable(Engine::Streams::Timer(lifeTime), *this)
        .Subscribe([this](const Engine::Unit&) { Owner().SetActive(false); });
}

}  // namespace GameAssets::Scripts
