/*
 * Holds the editable description of a state machine: states, parameters and transitions that refer
 * to each other by name. The Add functions append without checking and return the controller, so
 * calls can be chained and a transition may be added before the states it names. Validate then
 * checks the whole and throws at the first problem, and the animator runs it before turning names
 * into indices.
 */
#include "platform/animation/AnimatorController.h"

#include <stdexcept>
#include <utility>

namespace Engine {

namespace {

[[noreturn]] void Invalid(const AnimatorController& controller, const std::string& problem) {
    // A controller without a path, such as one built in code, is identified by its name instead.
    const std::string& label = controller.Path().empty() ? controller.Name() : controller.Path();
    throw std::invalid_argument("Animator controller '" + label + "': " + problem);
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

}  // namespace

AnimatorController& AnimatorController::AddState(std::string name, Engine::Pose pose, bool loop,
                                                 float duration) {
    states.push_back({std::move(name), pose, loop, duration});
    return *this;
}

AnimatorController& AnimatorController::AddBool(std::string name, bool defaultValue) {
    parameters.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue});
    return *this;
}

AnimatorController& AnimatorController::AddTrigger(std::string name) {
    parameters.push_back({std::move(name), AnimatorParameterType::Trigger, false});
    return *this;
}

AnimatorController& AnimatorController::AddTransition(AnimatorTransition transition) {
    transitions.push_back(std::move(transition));
    return *this;
}

// Returns the first match or -1. Validate relies on getting the first one to detect duplicates.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

int AnimatorController::DefaultStateIndex() const {
    // An empty default name selects the first state; -1 means there are no states or the name is
    // unknown.
    if (defaultState.empty()) return states.empty() ? -1 : 0;
    return FindState(defaultState);
}

void AnimatorController::Validate() const {
    if (states.empty()) Invalid(*this, "it has no states");
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& state = states[i];
        if (state.name.empty()) Invalid(*this, "state " + std::to_string(i) + " has no name");
        // The name is reserved: as a transition's source it stands for every state, so a real
        // state of that name could not be told apart.
        if (state.name == AnyState) Invalid(*this, "no state may be called " + Quoted(AnyState));
        // For two states of one name at 0 and 2, the lookup at 2 returns 0 and the mismatch
        // reveals the duplicate.
        if (FindState(state.name) != static_cast<int>(i))
            Invalid(*this, "two states are called " + Quoted(state.name));
        // Negating the comparison also rejects NaN, which a test for zero or less would let
        // through.
        if (!(state.duration > 0.0f))
            Invalid(*this, "state " + Quoted(state.name) + " needs a positive duration");
    }
    for (size_t i = 0; i < parameters.size(); ++i) {
        const AnimatorParameter& parameter = parameters[i];
        if (parameter.name.empty()) Invalid(*this, "parameter " + std::to_string(i) + " has no name");
        if (FindParameter(parameter.name) != static_cast<int>(i)) {
            Invalid(*this, "two parameters are called " + Quoted(parameter.name));
        }
    }
    if (DefaultStateIndex() < 0)
        Invalid(*this, "the default state " + Quoted(defaultState) + " does not exist");

    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string label = "transition " + std::to_string(i) + " (" + t.from + " -> " + t.to + ")";
        if (t.from != AnyState && FindState(t.from) < 0) Invalid(*this, label + " leaves an unknown state");
        // AnyState is not accepted as a target, since no state can bear that name.
        if (FindState(t.to) < 0) Invalid(*this, label + " enters an unknown state");
        for (const AnimatorCondition& condition : t.conditions) {
            const int p = FindParameter(condition.parameter);
            if (p < 0) Invalid(*this, label + " tests the unknown parameter " + Quoted(condition.parameter));
            if (parameters[static_cast<size_t>(p)].type == AnimatorParameterType::Trigger &&
                !condition.value) {
                Invalid(*this, label + " tests the trigger " + Quoted(condition.parameter) + " for false");
            }
        }
        // There is no upper limit: an exit time above 1 waits for more than one length of the
        // state.
        if (t.hasExitTime && t.exitTime < 0.0f) Invalid(*this, label + " has a negative exit time");
        if (t.duration < 0.0f) Invalid(*this, label + " has a negative crossfade");
        // Such a transition would hold at once and leave its state on the first pass that tried
        // it.
        if (t.conditions.empty() && !t.hasExitTime)
            Invalid(*this, label + " has neither a condition nor an exit time");
    }
}

}  // namespace Engine
