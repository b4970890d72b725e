#pragma once
// Listeners of a parameterless channel that answer each raise with a random choice: one of the
// designer-bound calls of a response list, or one of a set of texts. With `raiseOnce` the first
// raise is the last: the component leaves the channel and destroys its own object.

#include <optional>
#include <string>
#include <vector>

#include "framework/events/GameEventBase.h"
#include "platform/core/Component.h"
#include "platform/core/ResponseList.h"
#include "platform/ui/Label.h"

namespace VornFramework {

class RandomGameEventProxy final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.RandomGameEventProxy")

    void OnEnable() override;
    void OnDisable() override;

    // Schedules a pick `delay` seconds from now. With `raiseOnce` the pick still runs although
    // the object is destroyed at the end of this frame: it then works on a copy of the list.
    void OnEventRaised();
    // Switches one uniformly chosen designer call on and the others off, then invokes the list, so
    // exactly one designer call runs (plus the run-time calls). The switches stay until the next pick.
    void RaiseRandomResponse() { RaiseRandomResponse(onGameEventTriggered); }
    static void RaiseRandomResponse(Engine::ResponseList<>& list);

    float delay = 0.0f;
    // A designer setting that nothing reads: every raise leads to a pick.
    int32_t eventCountToTrigger = 1;
    bool raiseOnce = false;
    Engine::Ref<Tessel::GameEvent> gameEvent;
    Engine::ResponseList<> onGameEventTriggered;

private:
    Engine::Action Callback() { return Engine::Action::Bind<&RandomGameEventProxy::OnEventRaised>(this); }
};

class RandomTextEventRaiser final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.RandomTextEventRaiser")

    void OnEnable() override;
    void OnDisable() override;
    // Shows one of `randomTexts`, chosen uniformly, on each label that is set; no texts show nothing.
    void OnEventRaised();

    std::vector<std::string> randomTexts;
    Engine::Ref<Engine::RichLabel> richTextField;
    Engine::Ref<Engine::Label> plainTextField;
    bool raiseOnce = false;
    Engine::Ref<Tessel::GameEvent> gameEvent;

private:
    Engine::Action Callback() { return Engine::Action::Bind<&RandomTextEventRaiser::OnEventRaised>(this); }
};

}  // namespace VornFramework
