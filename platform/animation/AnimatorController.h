#pragma once
// The description of an animation state machine, shared by every animator that names it.
//
// States pose the skeleton (see Pose.h); bool parameters and triggers, set on each animator, decide
// which transition leaves the current state. The controller holds no per-character state: every
// Animator keeps its own current state, clock and parameter values.
//
// Transition rules, evaluated once per animator pass:
// - Transitions from AnyState are tried first, then those from the current state, each group in
//   list order; the first one whose conditions all hold fires, and at most one fires per pass.
// - A bool condition holds when the parameter equals `value`; a trigger condition holds while the
//   trigger is set. Firing resets every trigger the transition tests, so one SetTrigger moves the
//   machine at most once. A trigger no transition takes stays set.
// - With hasExitTime, a transition may fire only once the current state has played for exitTime
//   times its duration (1 = one full cycle of a looping state, the end of a one-shot state).
// - A transition from AnyState never fires into the state that is already current, so a held
//   condition does not restart that state on every pass.
// - `duration` > 0 crossfades from the skeleton as it stood when the transition fired.
//
// The controller is filled in once (by the content loader or in code) and not changed while
// animators use it; Validate is the check they rely on.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/Pose.h"
#include "platform/core/Asset.h"
#include "platform/core/EnumNames.h"

namespace Engine {

enum class AnimatorParameterType { Bool, Trigger };

inline constexpr EnumNames<AnimatorParameterType, 2> AnimatorParameterTypeNames{
    {{AnimatorParameterType::Bool, "Bool"}, {AnimatorParameterType::Trigger, "Trigger"}}};

constexpr std::string_view ToString(AnimatorParameterType type) {
    return NameOf(AnimatorParameterTypeNames, type);
}

struct AnimatorParameter {
    std::string name{};
    AnimatorParameterType type = AnimatorParameterType::Bool;
    bool defaultValue = false;  // a bool's starting value; triggers always start reset
};

struct AnimatorState {
    std::string name{};
    Engine::Pose pose = Engine::Pose::Idle;
    bool loop = true;
    float duration = 1.0f;  // seconds of one cycle, or of the whole one-shot motion
};

struct AnimatorCondition {
    std::string parameter{};
    bool value = true;  // the value a bool must have; a trigger condition must keep it true
};

struct AnimatorTransition {
    std::string from{};  // a state's name or AnyState
    std::string to{};
    std::vector<AnimatorCondition> conditions{};
    bool hasExitTime = false;
    float exitTime = 1.0f;  // in cycles of the state being left
    float duration = 0.0f;  // crossfade seconds
};

class AnimatorController : public Asset {
public:
    OVERHEAD_TYPE("Engine.AnimatorController")

    static constexpr std::string_view AnyState = "AnyState";

    std::vector<AnimatorState> states;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorTransition> transitions;
    // Where an animator starts; the first state when empty.
    std::string defaultState;

    // Building in code; each returns the controller so that calls chain.
    AnimatorController& AddState(std::string name, Engine::Pose pose, bool loop = true,
                                 float duration = 1.0f);
    AnimatorController& AddBool(std::string name, bool defaultValue = false);
    AnimatorController& AddTrigger(std::string name);
    AnimatorController& AddTransition(AnimatorTransition transition);

    // Index into `states` / `parameters`, or -1.
    int FindState(std::string_view name) const;
    int FindParameter(std::string_view name) const;
    // The index of the state an animator starts in.
    int DefaultStateIndex() const;

    // Throws std::invalid_argument naming the first problem: no states, a duplicate, empty or
    // reserved name, a non-positive duration, an unknown default state, a transition that names
    // an unknown state or parameter, a trigger condition on false, a negative exit time or
    // crossfade, or a transition with neither a condition nor an exit time (it would fire on
    // every pass).
    void Validate() const;
};

}  // namespace Engine
