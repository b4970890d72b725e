#pragma once
// An enemy standing on a platform: it chases the character while the character is near, kills it
// on touch (the character's side of that contact tests the tag "Enemy") and dies to a thrown
// object that enters its trigger faster than KillSpeed.
//
// The chase decision is the EnemyHandler's to call, once per frame from the first GameStart. A
// killed enemy is limp (thrown along the blow, so it falls at once), grey and out of the tracker
// before EnemyKill is raised, so every listener sees it dead; its object is deactivated
// DeactivateDelay seconds later unless the component is disabled first. Death is final: later
// hits and chase decisions are ignored. Once the level is lost (GameLost) the enemy plays its win
// animation and no hit kills it, so nothing the dying character threw still pays, opens a bridge
// or counts.
//
// Platforms list their enemies when the level is authored, so an enemy authored under its
// platform leaves that parent on its first frame: its navigation agent only walks an object that
// stands free.

#include <vector>

#include "framework/events/GameEvents.h"
#include "gameplay/animation/AnimationController.h"
#include "gameplay/ragdoll/RagdollController.h"
#include "platform/core/Component.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"

namespace GameAssets::Scripts {

class Enemy final : public Engine::Component {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.Enemy")

    // Strictly faster than this kills.
    static constexpr float KillSpeed = 2.0f;
    static constexpr double DeactivateDelay = 3.0;
    static constexpr float HitEffectHeight = 2.0f;
    // How hard a killed enemy is thrown along the blow (metres a second, at its top) and up.
    static constexpr float ToppleSpeed = 5.0f;
    static constexpr float ToppleLift = 1.0f;

    bool isDead = false;
    Engine::Ref<Engine::NavMeshAgent> navMeshAgent;
    Engine::Ref<AnimationController> animationController;
    Engine::Ref<RagdollController> ragdollController;
    // The renderers of the visible body; each gets the grey material at death.
    std::vector<Engine::Ref<Engine::MeshRenderer>> bodyMesh;
    Engine::Ref<Engine::Collider> coll;
    Engine::Ref<Engine::SceneObject> playerPos;
    // A teaching level's first enemy: it stands, however near the player comes, until the
    // character has thrown something once, so a new player's first throw has a target that waits.
    bool waitsForFirstThrow = false;
    // Told of the death with the enemy's own object, after EnemyKill (floating text, coins); may
    // stay empty.
    Engine::Ref<Tessel::GameObjectGameEvent> onKilled;

    // Chases while the player is strictly nearer than GameConfig.FollowDistance, else stands.
    void CheckDistance();
    // Kills the enemy; `rb`, the body that hit it, gets the counter impulse (−p, −p, −p) in world
    // axes, p = GameConfig.CounterForcePower, whatever the direction of the throw.
    void OnEnemyDie(Engine::RigidBody& rb);
    void WinAnimation();

    void OnEnable() override;
    void OnFirstFrame() override;
    void OnTriggerBegin(Engine::Collider& other) override;

private:
    // Standing stops the enemy where it stands on the first frame it stands; until it chases
    // again that destination holds. Asked anew each frame for wherever the crowd's nudges had
    // put it, it would keep replanning, and close neighbours would push each other apart.
    void SetDestination(bool follow);
    void OnGameLost();

    bool levelLost = false;
    bool standing = false;
};

}  // namespace GameAssets::Scripts
