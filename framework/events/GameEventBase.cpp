/*
 * Carries out a parameterless raise and writes its trace line. The two notify steps are separate
 * so that a typed channel can run its own lists between them.
 */
#include "framework/events/GameEventBase.h"

#include "platform/core/Runtime.h"

namespace Tessel {

void GameEventBase::WriteRaise(const char* shape) const {
    Engine::Trace& trace = Engine::Runtime::Current().Trace();
    nlohmann::json fields{{"channel", Path()}, {"shape", shape}};
    if (traceEventType) fields["event"] = *traceEventType;
    trace.Record("raise", fields);
}

void GameEventBase::NotifyListenerObjects() {
    _listeners.WalkBackward([](const auto& entry) { entry.listener->OnEventRaised(); });
}

void GameEventBase::NotifyCallbacks() {
    _actions.WalkBackward([](const Action& callback) { callback(); });
}

void GameEventBase::Raise() {
    // Traced first, so the line is written even if a listener throws.
    TraceRaise("unit");
    NotifyListenerObjects();
    NotifyCallbacks();
    subject.OnNext(Unit{});
}

}  // namespace Tessel
