#pragma once
// Raisers: small components with which designers turn a moment of a scene object's life into a
// response list, without code. None is referenced by the game's code.

#include <utility>

#include "platform/core/Component.h"
#include "platform/core/ResponseList.h"
#include "platform/core/Runtime.h"

namespace VornFramework {

// Invokes `raiser`'s `list` with `args` after `seconds` of game time (0 still waits for a later
// frame). A delivery once started is not the raiser's to cancel: disabling or destroying the
// raiser, or its object, leaves it running, and a raiser that is gone by then has the list
// invoked as it stood when the wait began.
template <typename Raiser, typename... Args>
void InvokeLater(double seconds, Raiser& raiser, Engine::ResponseList<Args...> Raiser::* list, Args... args) {
    Engine::Runtime::Current().Scheduler().After(
        seconds,
        [self = Engine::Ref<Raiser>(raiser), list, orphan = raiser.*list, ... args = std::move(args)] {
            const Engine::ResponseList<Args...>& live = self ? self.Get()->*list : orphan;
            live.Invoke(args...);
        });
}

// The common base of the raisers that react to something happening to their object.
class EventRaiser : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.EventRaiser")
};

// Runs its list when a designer-wired call asks it to.
class GameEventRaiser final : public EventRaiser {
public:
    OVERHEAD_TYPE("VornFramework.GameEventRaiser")
    void Raise() { onHappened.Invoke(); }
    Engine::ResponseList<> onHappened;
};

// The lifecycle raisers: each runs its list at one moment of the component's life.
class AwakeRaiser final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.AwakeRaiser")
    void OnCreate() override { onHappened.Invoke(); }
    Engine::ResponseList<> onHappened;
};

class OnEnableRaiser final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.OnEnableRaiser")
    void OnEnable() override { onHappened.Invoke(); }
    Engine::ResponseList<> onHappened;
};

class StartRaiser final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.StartRaiser")
    void OnFirstFrame() override { onHappened.Invoke(); }
    Engine::ResponseList<> onHappened;
};

class OnDisableRaiser final : public Engine::Component {
public:
    OVERHEAD_TYPE("VornFramework.OnDisableRaiser")
    void OnDisable() override { onHappened.Invoke(); }
    Engine::ResponseList<> onHappened;
};

}  // namespace VornFramework
