/*
 * Passes a designer's text on to the current spawner and traces the request.
 */
#include "ui/texts/FloatingTextCue.h"

#include "platform/core/Runtime.h"
#include "ui/texts/UIHudSpawner.h"

namespace GameAssets::Scripts {

void FloatingTextCue::Show() {
    if (!target)
        throw Engine::MissingReferenceError("The floating text '" + Owner().Path() + "' has no target");
    ShowOver(target);
}

void FloatingTextCue::ShowOver(Engine::Ref<Engine::SceneObject> over) {
    UIHudSpawner* spawner = UIHudSpawner::Instance();
    if (!over || !spawner) return;
    spawner->SpawnText(*over, offset, message, color);
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    // SpawnText reports no result, so the line is recorded even when no label was free and the
    // text was dropped.
    if (trace.IsOn()) trace.Record("floating_text", {{"text", message}, {"over", over->Path()}});
}

}  // namespace GameAssets::Scripts
