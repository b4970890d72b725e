#pragma once
// Small designer utilities: a delayed start, a click on the object's collider, destroying a
// component or the own object, switching to another scene, and setting a label's text.

#include <string>

#include "platform/core/Component.h"
#include "platform/core/ResponseList.h"
#include "platform/ui/Label.h"

namespace VornFramework {

// Runs its list `delay` seconds after its first frame. Neither disabling nor destroying the
// component or its object cancels the wait.
class StartAfter final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.StartAfter")
    void OnFirstFrame() override;

    float delay = 0.0f;
    Engine::ResponseList<> onDelayPassed;
};

// Runs its list when a pointer goes down on this object's collider.
class OnClick final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.OnClick")
    void OnPointerDown() override { onClicked.Invoke(); }

    Engine::ResponseList<> onClicked;
};

class DestroyComponent final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.DestroyComponent")
    // Deferred to the end of the frame, like every destroy; an unset target is an error.
    void Destroy();

    Engine::Ref<Engine::Component> componentToDestroy;
};

class DestroySceneObject final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.DestroySceneObject")
    void Destroy();
};

// Replaces every loaded scene with `sceneName` (a scene of the build) at the end of the frame:
// the way a button leaves one mode of the game for another.
class SceneSwitch final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.SceneSwitch")
    void Load();

    std::string sceneName;
};

class UiText final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.UiText")
    void SetText(int number) { text->SetText(std::to_string(number)); }
    void SetText(const std::string& value) { text->SetText(value); }

    Engine::Ref<Engine::Label> text;
};

}  // namespace VornFramework
