/*
 * Moves one enemy between standing, chasing and dead. Chase decisions enter through CheckDistance
 * and end in SetDestination, which keeps the navigation agent and the run animation in step; a hit
 * goes from OnTriggerBegin to OnEnemyDie. Both paths read isDead, which closes them for good,
 * while levelLost closes only the path to death. OnEnable has to find the player before the first
 * decision, since distance and destination are both taken from it.
 */
#include "gameplay/enemies/Enemy.h"

#include <string>

#include "flow/state/EventManager.h"
#include "gameplay/config/GameConfig.h"
#include "gameplay/config/SceneSearch.h"
#include "gameplay/config/Tags.h"
#include "gameplay/enemies/EnemyHandler.h"
#include "gameplay/throwing/ThrowController.h"
#include "platform/core/Errors.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TimeStreams.h"
#include "platform/core/Transform.h"
#include "services/pools/PoolManager.h"

namespace GameAssets::Scripts {

namespace {
constexpr std::string_view HitPool = "Hit";
const glm::vec3 HitEffectAngles{270.0f, 0.0f, 0.0f};
}  // namespace

void Enemy::OnEnable() {
    navMeshAgent->SetSpeed(GameConfig::Require().EnemySpeed);
    playerPos = FindWithTag(Tags::Player);
    EventManager::Require().SubscribeEvent(GameEventType::GameLost,
                                           Engine::Action::Bind<&Enemy::OnGameLost>(this));
}

void Enemy::OnFirstFrame() {
    if (Owner().Parent()) Owner().SetParent(nullptr, true);
}

void Enemy::OnTriggerBegin(Engine::Collider& other) {
    Engine::SceneObject& object = other.Owner();
    if (!object.CompareTag(Tags::Throwable)) return;
    Engine::RigidBody* body = object.GetComponent<Engine::RigidBody>();
    // The tag promises a body to measure; an object that breaks the promise is reported as a
    // content error, not passed over.
    if (!body)
        throw Engine::MissingReferenceError("'" + object.Path() +
                                            "' is tagged Throwable but has no RigidBody");
    const float speed = glm::length(body->Velocity());
    if (speed > KillSpeed && !isDead && !levelLost) OnEnemyDie(*body);
}

void Enemy::OnEnemyDie(Engine::RigidBody& rb) {
    // Set before anything else, so a hit or decision that arrives during the steps below already
    // finds the enemy dead.
    isDead = true;
    coll->SetEnabled(false);
    const GameConfig& config = GameConfig::Require();
    // The blow's way along the ground, read before the counter impulse turns the body.
    glm::vec3 blow = rb.Velocity();
    blow.y = 0.0f;
    // A velocity of (3, −4, 4) flattens to (3, 0, 4), length 5, and becomes (0.6, 0, 0.8), so the
    // topple is (3, 1, 4). A blow straight down leaves no length to divide by; the enemy then
    // falls backwards.
    blow = glm::length(blow) > 1e-3f ? glm::normalize(blow) : -GetTransform().Forward();
    rb.AddForce(glm::vec3(-config.CounterForcePower), Engine::ForceMode::Impulse);
    ragdollController->WakeUp();
    ragdollController->Topple(blow * ToppleSpeed + glm::vec3(0.0f, ToppleLift, 0.0f));
    const glm::vec3 position = GetTransform().Position();
    PoolManager::Require().GetFromPool(HitPool, position + glm::vec3(0.0f, HitEffectHeight, 0.0f),
                                       Engine::EulerToQuat(HitEffectAngles));
    for (const auto& mesh : bodyMesh) mesh->SharedMaterial = config.greyMat;
    animationController->RunAnimation(false);
    navMeshAgent->Stop();
    navMeshAgent->SetEnabled(false);
    RecordMoment("enemy_kill",
                 {{"enemy", Owner().Path()}, {"by", rb.Owner().Path()}, {"at", TraceVector(position)}});
    // Comes before the event: when this was the last enemy, the player already has the end speed
    // as EnemyKill is raised.
    EnemyHandler::Require().RemoveFromList(*this);
    EventManager::Require().RaiseEvent(GameEventType::EnemyKill);
    if (onKilled) onKilled->Raise(Engine::Ref<Engine::SceneObject>(Owner()));
    Engine::Streams::TakeUntilDisable(Engine::Streams::Timer(DeactivateDelay), *this)
        .Subscribe([this](const Engine::Unit&) { Owner().SetActive(false); });
}

void Enemy::CheckDistance() {
    if (isDead) return;
    // While waiting, the distance is not even measured; from the first throw on, the enemy decides
    // like any other.
    if (waitsForFirstThrow && !ThrowController::Require().HasThrown()) {
        SetDestination(false);
        return;
    }
    // Height counts too: a player 3 away along the ground and 4 above is 5 away.
    const float d = glm::distance(GetTransform().Position(), playerPos->GetTransform().Position());
    SetDestination(d < GameConfig::Require().FollowDistance);
}

void Enemy::SetDestination(bool follow) {
    if (isDead) return;
    if (follow) {
        navMeshAgent->SetDestination(playerPos->GetTransform().Position());
        animationController->RunAnimation(true);
    } else {
        // standing starts out false, so an enemy that has never chased also gets one order to its
        // own spot.
        if (!standing) navMeshAgent->SetDestination(GetTransform().Position());
        animationController->RunAnimation(false);
    }
    standing = !follow;
}

void Enemy::WinAnimation() { animationController->WinAnimation(); }

void Enemy::OnGameLost() {
    levelLost = true;
    WinAnimation();
}

}  // namespace GameAssets::Scripts
