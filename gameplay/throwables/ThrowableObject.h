#pragma once
// Something the character can pick up and throw: a prop, a scooter or (through PeopleMovement) a
// person. The object's tag is "Throwable" and it has a rigid body and a collider.
//
// Lock: an object whose objLevel is above the carry level looks locked (every renderer of
// meshRenderers grey, the badge grey with its padlock); CheckLevel, run on enable and on every
// CheckLevels event, unlocks it once the carry level reaches objLevel (original material, label
// holder off) and from then on ignores every check, so nothing ever relocks. An unlock after the
// object was once seen locked (a level-up's) puffs the "Object" effect 2 units above it and is
// traced; an object open from the start shows no effect.
//
// Contacts (the body starting to touch a collider): anything not tagged "Player" returns the object
// to defaultLayer (0), on every such contact, and kicks "Smoke" dust at the first contact point,
// pointing up, when the impact is at least DustSpeed and either the level has started or the
// impact is a real fall (FallDustSpeed): things settling as a level is set up raise none. The
// first such contact of a thrown object (still off the default layer) squashes its visual. The character,
// with a carry level that suffices, hides the arrow (if any) and the label holder, whether or not it picks
// the object up; a locked object ignores the touch.

#include <cstdint>
#include <vector>

#include "framework/events/GameEvents.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collision.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"

namespace GameAssets::Scripts {

class ThrowableObject : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.ThrowableObject")

    static constexpr float UnlockEffectHeight = 2.0f;
    static constexpr float DustSpeed = 1.0f;
    static constexpr float FallDustSpeed = 4.0f;

    int32_t objLevel = 1;
    Engine::Ref<Engine::SceneObject> canvas;
    Engine::Ref<Engine::Image> levelBackground;
    std::vector<Engine::Ref<Engine::MeshRenderer>> meshRenderers;
    Engine::Ref<Engine::Material> originalMaterial;
    // May stay empty.
    Engine::Ref<Engine::SceneObject> arrow;
    // May stay empty: the padlock on the badge, shown while the object can't be lifted.
    Engine::Ref<Engine::SceneObject> lockIcon;
    // Hears an unlock that shows the effect (its sound); may stay empty.
    Engine::Ref<Tessel::GameEvent> onUnlocked;
    // No code sets it: the engine's default layer.
    int32_t defaultLayer = 0;

    int32_t ReturnLevel() const { return objLevel; }
    // The lock check that CheckLevels runs (designers may wire it too).
    void CheckLevel();

    bool IsOpen() const { return isOpen; }

    // The badge's colour code, one meaning each: the player's blue for what can be lifted now,
    // grey with the padlock for what can't. Enemies' red is theirs alone.
    static constexpr glm::vec4 LiftableBadge{0.1f, 0.45f, 0.95f, 0.9f};
    static constexpr glm::vec4 LockedBadge{0.42f, 0.44f, 0.48f, 0.92f};
    void PaintBadge(bool liftable);

    void OnEnable() override;
    void OnCollisionBegin(const Engine::Collision& collision) override;

private:
    void ShowMaterial(const Engine::Ref<Engine::Material>& material);
    void Land(const Engine::Collision& collision);

    bool isOpen = false;
    // Set by the first check: the unlock of an object seen locked is one the player earned.
    bool skipOnStart = false;
    bool levelStarted = false;
    Engine::Tween squash;
};

}  // namespace GameAssets::Scripts
