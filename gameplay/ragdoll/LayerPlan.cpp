/*
 * Builds the content rule that checks the layer names, the collision matrix and the layers of
 * player objects. The rule finds the player's layer by name, tests the fixed layer pairs, then
 * walks the built roots to report misplaced player objects and collect the layers that living
 * characters collide on. Those collected layers are tested last. If the player layer is missing,
 * that is reported once and the checks that need it are skipped, while the others still run.
 */
#include "gameplay/ragdoll/LayerPlan.h"

#include <map>
#include <string>

#include "gameplay/ragdoll/RagdollController.h"
#include "platform/content/ProjectSettings.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"

namespace GameAssets::Scripts {

namespace {

constexpr std::string_view PlayerTag = "Player";
constexpr const char* ProjectFile = "project.json";

// The layer a collider is filtered by in the physics world: a solid collider belongs to the
// nearest rigid body at or above its object and collides as that body's object.
int CollidesAs(const Engine::Collider& collider) {
    // A trigger keeps its own object's layer, even below a rigid body.
    if (collider.IsTrigger()) return collider.Owner().Layer();
    // The walk starts at the collider's own object, so a body there wins over one further up. A
    // collider on layer 0 below a body on layer 9 counts as layer 9.
    for (const Engine::SceneObject* o = &collider.Owner(); o; o = o->Parent()) {
        if (o->GetComponent<Engine::RigidBody>()) return o->Layer();
    }
    return collider.Owner().Layer();
}

bool TakesPartInPhysics(const Engine::SceneObject& object) {
    return object.GetComponent<Engine::RigidBody>() || object.GetComponent<Engine::Collider>();
}

std::string LayerText(int layer) { return "layer " + std::to_string(layer); }

}  // namespace

Engine::ContentRule LayerPlanRule() {
    return [](Engine::ContentReview& review) {
        const Engine::ProjectSettings& settings = review.Settings();
        int playerLayer = -1;
        for (int layer = 0; layer < static_cast<int>(settings.LayerNames.size()); ++layer) {
            // The loop runs to the end, so of two equal names the higher index wins; -1 remains
            // when none matches.
            if (settings.LayerNames[static_cast<size_t>(layer)] == PlayerLayerName) playerLayer = layer;
        }
        if (playerLayer < 0) {
            review.Problem(
                ProjectFile, "/layers",
                "the player needs a layer of its own named '" + std::string(PlayerLayerName) + "'");
        }
        const int ragdollLayer = RagdollController::noneCollisionLayer;
        auto mustIgnore = [&](int layer, int other, const std::string& why) {
            if (settings.Layers.Collides(layer, other)) {
                review.Problem(ProjectFile, "/collisionMatrix",
                               LayerText(layer) + " must ignore " + LayerText(other) + ": " + why);
            }
        };
        for (int layer : {CarriedLayer, ragdollLayer}) {
            if (!settings.Layers.Collides(layer, 0)) {
                review.Problem(
                    ProjectFile, "/collisionMatrix",
                    LayerText(layer) + " must collide with layer 0, or nothing on it lands on the ground");
            }
        }
        if (playerLayer >= 0) {
            mustIgnore(CarriedLayer, playerLayer, "a thrown object would touch its thrower");
            mustIgnore(ragdollLayer, playerLayer, "limp parts would snag on the player");
        }
        // One problem per base-collider layer, at the first character found on it.
        std::map<int, std::string> baseLayers;
        review.ForEachBuiltRoot([&](const Engine::SceneObject& root) {
            for (const RagdollController* ragdoll : root.GetComponentsInChildren<RagdollController>(true)) {
                // A controller without a base collider adds no layer and is not reported here.
                if (const Engine::Collider* base = ragdoll->baseCollider.Get()) {
                    baseLayers.try_emplace(CollidesAs(*base), ragdoll->Owner().Path());
                }
            }
            // Comes after the base colliders are gathered, because their check against the ragdoll
            // layer does not need a player layer.
            if (playerLayer < 0) return;
            root.VisitHierarchy(true, [&](const Engine::SceneObject& object) {
                // A tagged object with neither body nor collider may stay on another layer, since
                // the collision matrix does not concern it.
                if (object.CompareTag(PlayerTag) && TakesPartInPhysics(object) &&
                    object.Layer() != playerLayer) {
                    review.Problem(
                        object, "/layer",
                        "'" + object.Path() + "' is tagged Player and belongs on " + LayerText(playerLayer));
                }
                return true;
            });
        });
        // Has to wait for the walk to finish; the map hands out the layers in ascending order, so
        // the problems come in a stable order.
        for (const auto& [layer, character] : baseLayers) {
            mustIgnore(ragdollLayer, layer, "limp parts would snag on the living '" + character + "'");
        }
    };
}

}  // namespace GameAssets::Scripts
