/*
 * Runs the lock and the contact reactions of an object that can be carried. CheckLevel compares
 * objLevel with the ThrowController's CarryPower, on enable and on each CheckLevels event, and
 * moves the object once from locked to open. OnCollisionBegin splits contacts in two: the player's
 * touch hides the markers, and everything else goes to Land, which uses the object's layer to tell
 * a throw from a mere bump.
 */
#include "gameplay/throwables/ThrowableObject.h"

#include "flow/state/EventManager.h"
#include "gameplay/config/GameConfig.h"
#include "gameplay/config/Tags.h"
#include "gameplay/throwing/ThrowController.h"
#include "platform/core/Runtime.h"
#include "platform/tween/Tweens.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

namespace {

constexpr std::string_view SmokePool = "Smoke";
constexpr std::string_view UnlockPool = "Object";

const glm::vec3 SquashPunch{0.35f, -0.35f, 0.35f};
constexpr float SquashSeconds = 0.35f;

// Turns an effect's forward axis straight up.
glm::quat PointingUp() { return Engine::EulerToQuat({270.0f, 0.0f, 0.0f}); }

}  // namespace

void ThrowableObject::OnEnable() {
    EventManager& events = EventManager::Require();
    events.SubscribeEvent(GameEventType::CheckLevels,
                          Engine::Action::Bind<&ThrowableObject::CheckLevel>(this));
    events.SubscribeEvent(GameEventType::GameStart,
                          Engine::Action::FromFunction([this] { levelStarted = true; }, this));
    // The events only report later changes, so the state at enable has to be worked out here.
    CheckLevel();
}

void ThrowableObject::CheckLevel() {
    if (isOpen) return;
    // Equal levels are enough: an objLevel of 3 stays locked at a carry level of 2 and opens at 3.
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
    // Reached with the flag unset only if the very first check opens the object, which then stays
    // silent. An object seen locked has set the flag above and goes on to the effect, the trace
    // line and onUnlocked.
    if (!skipOnStart) {
        skipOnStart = true;
        return;
    }
    const glm::vec3 above = GetTransform().Position() + glm::vec3(0.0f, UnlockEffectHeight, 0.0f);
    PoolManager::Require().GetFromPool(UnlockPool, above, PointingUp());
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    if (trace.IsOn()) trace.Record("unlock", {{"object", Owner().Path()}, {"level", objLevel}});
    if (onUnlocked) onUnlocked->Raise();
}

void ThrowableObject::PaintBadge(bool liftable) {
    levelBackground->Color = liftable ? LiftableBadge : LockedBadge;
    if (lockIcon) lockIcon->SetActive(!liftable);
}

void ThrowableObject::ShowMaterial(const Engine::Ref<Engine::Material>& material) {
    for (const Engine::Ref<Engine::MeshRenderer>& renderer : meshRenderers)
        renderer->SharedMaterial = material;
}

void ThrowableObject::Land(const Engine::Collision& collision) {
    // Must be read before the next line resets the layer. ThrowController changes the layer at
    // pick-up, so a layer other than the default marks a throw that hasn't landed yet.
    const bool thrown = Owner().Layer() != defaultLayer;
    Owner().SetLayer(defaultLayer);
    const float impact = glm::length(collision.RelativeVelocity);
    // An impact of 2 raises dust only once the level has started, an impact of 5 in either case,
    // and one of 0.5 in neither.
    if (impact >= DustSpeed && (levelStarted || impact >= FallDustSpeed)) {
        // A collision may carry no contact points; the object's own position then stands in.
        const glm::vec3 point =
            collision.ContactCount > 0 ? collision.Contacts[0].Point : GetTransform().Position();
        PoolManager::Require().GetFromPool(SmokePool, point, PointingUp());
    }
    if (!thrown || meshRenderers.empty() || !meshRenderers.front()) return;
    // A prop's one visual squashes; a character's limbs are left to its ragdoll.
    Engine::SceneObject& visual = meshRenderers.front()->Owner();
    // The visual must be a direct child, so the squash scales that child and leaves the object
    // with its body and collider at full size.
    if (visual.Parent() != &Owner() || meshRenderers.size() > 1) return;
    // Flattened on the blow, then springing back: wide and low, not a uniform pulse.
    Engine::Tweens::Repunch(squash, visual, SquashPunch, SquashSeconds, 6, 0.6f);
}

void ThrowableObject::OnCollisionBegin(const Engine::Collision& collision) {
    const Engine::Collider* other = collision.OtherCollider.Get();
    if (!other) return;
    if (!other->Owner().CompareTag(Tags::Player)) {
        Land(collision);
        return;
    }
    // Needs the same carry level as the pick-up, so a locked object keeps its label on show.
    if (ThrowController::Require().CarryPower < objLevel) return;
    if (Engine::SceneObject* marker = arrow.Get()) marker->SetActive(false);
    canvas->SetActive(false);
}

}  // namespace GameAssets::Scripts
