#pragma once
// The gameplay tuning asset: every number that shapes running, picking up, throwing, enemies and
// camera shake, plus the grey material for things the player cannot use or has used up.
//
// Exactly one lies in the resources folder. Users go through Instance() at every use and read the
// field they need then; nothing caches the asset, and no code writes it. The initialisers are the
// values a newly created asset holds.
//
// The field names are content keys: the tuning file spells them this way (`PlayerEndSped`,
// `ShakeAmounth`), so correcting one in code breaks the loading of the shipped content.

#include "framework/singletons/SingletonAsset.h"
#include "platform/render/Material.h"

namespace GameAssets::Scripts {

class GameConfig final : public VornFramework::SingletonAsset<GameConfig> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.GameConfig")

    // --- Player Settings
    // World units per second per unit of joystick deflection; copied by the movement component
    // when it is enabled, so a change shows from the next level or restart on.
    float PlayerSpeed = 5.0f;
    // Fraction of the way to the facing direction turned per second; at 1 or more per frame the
    // character faces its direction of travel at once.
    float RotateSpeed = 5.0f;
    // Running speed once the level's last enemy has died.
    float PlayerEndSped = 12.0f;

    // --- Throw Settings
    // Height of the jump that carries a picked-up object onto the head (and the finish object to
    // the character).
    float PickUpPower = 2.0f;
    // Enters a throw impulse squared (forward × ThrowPower × frame time × ThrowPower), so
    // doubling it makes throws four times as strong.
    float ThrowPower = 2.0f;
    // Seconds the pick-up jump takes.
    float PickUpSpeed = 0.2f;
    // Torque about the character's right axis that makes a thrown object tumble forward.
    float TorquePower = 10.0f;

    // --- Enemy Settings
    // An enemy chases while the character is closer than this.
    float FollowDistance = 10.0f;
    // Navigation speed an enemy takes when it is enabled.
    float EnemySpeed = 2.0f;
    // Shown on locked throwables, thrown people, dead enemies and hit finish enemies.
    Engine::Ref<Engine::Material> greyMat;
    // Size of the counter-impulse when a thrown object kills an enemy or hits a finish enemy.
    float CounterForcePower = 10.0f;
    // Experience added per enemy killed.
    float XPAmount = 100.0f;

    // --- ScreenShake Settings
    // Noise amplitude of the virtual camera while it shakes.
    float ShakeAmounth = 1.0f;
    // Seconds a shake lasts before the amplitude returns to 0.
    float ShakeDuration = 0.5f;
};

}  // namespace GameAssets::Scripts
