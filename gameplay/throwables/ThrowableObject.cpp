#include "gameplay/throwables/ThrowableObject.h"

#include "flow/state/EventManager.h"
#include "gameplay/config/GameConfig.h"
#include "gameplay/config/Tags.h"
#include "gameplay/throwing/ThrowController.h"
#include "platform/core/Runtime.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

namespace {

constexpr std::string_view SmokePool = "Smoke";
constexpr std::string_view UnlockPool = "Object";

// Turns an effect's forward axis straight up.
glm::quat PointingUp() { return Engine::EulerToQuat({270.0f, 0.0f, 0.0f}); }

}  // namespace

void ThrowableObject::OnEnable() {
    EventManager::Require().SubscribeEvent(GameEventType::CheckLevels,
                                           Engine::Action::Bind<&ThrowableObject::CheckLevel>(this));
    CheckLevel();
}

void ThrowableObject::CheckLevel() {
    if (isOpen) return;
    if (ThrowController::Require().CarryPower < objLevel) {
        ShowMaterial(GameConfig::Require().greyMat);
        PaintBadge(false);
        // Any later unlock is one the player earned, worth the effect.
        skipOnStart = true;
        return;
    }
    isOpen = true;
    canvas->SetActive(false);
    ShowMaterial(originalMaterial);
    if (!skipOnStart) {
        skipOnStart = true;
        return;
    }
    const glm::vec3 above = GetTransform().Position() + glm::vec3(0.0f, UnlockEffectHeight, 0.0f);
    PoolManager::Require().GetFromPool(UnlockPool, above, PointingUp());
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record("unlock", {{"object", Owner().Path()}, {"level", objLevel}});
}

void ThrowableObject::PaintBadge(bool liftable) {
    levelBackground->Color = liftable ? LiftableBadge : LockedBadge;
    if (lockIcon) lockIcon->SetActive(!liftable);
}

void ThrowableObject::ShowMaterial(const Engine::Ref<Engine::Material>& material) {
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : meshRenderers) renderer->SharedMaterial = material;
}

void ThrowableObject::OnCollisionBegin(const Engine::Collision& collision) {
    const Engine::Collider* other = collision.OtherCollider.Get();
    if (!other) return;
    if (!other->Owner().CompareTag(Tags::Player)) {
        const glm::vec3 point =
            collision.ContactCount > 0 ? collision.Contacts[0].Point : GetTransform().Position();
        PoolManager::Require().GetFromPool(SmokePool, point, PointingUp());
        Owner().SetLayer(defaultLayer);
        return;
    }
    if (ThrowController::Require().CarryPower < objLevel) return;
    if (Engine::SceneObject* marker = arrow.Get()) marker->SetActive(false);
    canvas->SetActive(false);
}

}  // namespace GameAssets::Scripts
