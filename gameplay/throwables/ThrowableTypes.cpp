/*
 * Makes the throwable and the scooter available to content files, tying each field name to its
 * member.
 */
#include "gameplay/throwables/ThrowableTypes.h"

#include "gameplay/throwables/ScooterEvent.h"
#include "gameplay/throwables/ThrowableObject.h"

namespace GameAssets::Scripts {

void RegisterThrowableTypes(Engine::TypeRegistry& registry) {
    // CheckLevel and PaintBadge use `canvas` and `levelBackground` without a null check, so
    // content has to set both. The arrow and the padlock are tested before use and may stay unset.
    registry.Component<ThrowableObject>()
        .Field("objLevel", &ThrowableObject::objLevel)
        .Field("canvas", &ThrowableObject::canvas)
        .Field("levelBackground", &ThrowableObject::levelBackground)
        .Field("meshRenderers", &ThrowableObject::meshRenderers)
        .Field("originalMaterial", &ThrowableObject::originalMaterial)
        .Field("arrow", &ThrowableObject::arrow)
        .Field("lockIcon", &ThrowableObject::lockIcon)
        .Field("onUnlocked", &ThrowableObject::onUnlocked)
        .Required({"canvas", "levelBackground"})
        .Operation("CheckLevel", &ThrowableObject::CheckLevel);
    registry.Component<ScooterEvent>().Field("ragdollController", &ScooterEvent::ragdollController);
}

}  // namespace GameAssets::Scripts
