/*
 * Steps an animation state machine and writes the resulting pose onto a character's bones. Advance
 * drives a pass: it binds the controller if needed, takes at most one transition, moves the clocks
 * and applies the pose. Setting parameters or playing a state touches no bone; it changes the
 * shared state that the next pass reads and clears settledUntil so that the pass looks at
 * transitions again. Names are turned into indices once, at binding, and the per-frame code works
 * on those indices.
 */
#include "platform/animation/Animator.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <stdexcept>
#include <string>

#include "platform/animation/AnimatorSystem.h"
#include "platform/core/Runtime.h"
#include "platform/core/SameBits.h"
#include "platform/core/Transform.h"

namespace Engine {

namespace {

// Game time adds up frame by frame, so an exit time of exactly a whole number of frames must not
// be missed by a rounding error.
constexpr float ExitTimeTolerance = 1e-5f;

// A parameter type as a message's wording names it ("a bool"), where content spells it "Bool".
std::string Worded(AnimatorParameterType type) {
    std::string word(ToString(type));
    std::transform(word.begin(), word.end(), word.begin(),
                   [](unsigned char letter) { return static_cast<char>(std::tolower(letter)); });
    return word;
}

// Searches depth first, parent before children, so the first match in hierarchy order wins. An
// object with its own animator is skipped together with its subtree, even if its name matches.
SceneObject* FindBone(const SceneObject& parent, std::string_view name) {
    for (SceneObject* child : parent.Children()) {
        if (child->GetComponent<Animator>()) continue;  // another character's skeleton
        if (child->Name() == name) return child;
        if (SceneObject* found = FindBone(*child, name)) return found;
    }
    return nullptr;
}

}  // namespace

// --- parameters --------------------------------------------------------------------------------

const AnimatorController& Animator::Machine() const {
    const AnimatorController& controller = *Controller;
    // Binding is keyed on the controller's id, so the tables below are rebuilt when another
    // controller is assigned, not when the bound one is edited in place.
    if (controller.Id() != boundController) {
        // Validation comes before anything is cleared: if it throws, the previous binding is
        // untouched. It also guarantees that the lookups below succeed.
        controller.Validate();
        values.clear();
        for (const AnimatorParameter& p : controller.parameters) {
            // A trigger starts unset whatever default its record carries; a bool takes its
            // default.
            values.push_back({p.name, p.type, p.type == AnimatorParameterType::Bool && p.defaultValue});
        }
        transitions.clear();
        for (const AnimatorTransition& t : controller.transitions) {
            // Here -1 can only mean AnyState, because validation has already refused an unknown
            // source state.
            BoundTransition bound{t.from == AnimatorController::AnyState ? -1 : controller.FindState(t.from),
                                  controller.FindState(t.to),
                                  {}};
            for (const AnimatorCondition& condition : t.conditions) {
                bound.parameters.push_back(controller.FindParameter(condition.parameter));
            }
            transitions.push_back(std::move(bound));
        }
        candidates.assign(controller.states.size(), {});
        for (size_t state = 0; state < controller.states.size(); ++state) {
            // AnyState transitions are listed before the state's own, each group in controller
            // order. With 0: A to B, 1: AnyState to C and 2: A to C, state A gets the list 1, 0,
            // 2.
            for (const bool fromAnyState : {true, false}) {
                for (size_t i = 0; i < transitions.size(); ++i) {
                    const BoundTransition& bound = transitions[i];
                    if (bound.from != (fromAnyState ? -1 : static_cast<int>(state))) continue;
                    // A state is not re-entered through AnyState; otherwise a bool that stays true
                    // would restart it, clock and all, pass after pass.
                    if (fromAnyState && bound.to == static_cast<int>(state)) continue;
                    candidates[state].push_back(static_cast<int>(i));
                }
            }
        }
        currentState = controller.DefaultStateIndex();
        stateTime = 0.0f;
        crossfade = {};
        settledUntil = Unsettled;
        // The id is stored last, so an exception during binding makes the next call bind again
        // instead of using half-filled tables.
        boundController = controller.Id();
    }
    return controller;
}

Animator::ParameterValue& Animator::Parameter(std::string_view name, AnimatorParameterType type) const {
    // Binds first, so that a parameter set before the first pass lands in the current controller's
    // values. The returned reference points into that vector and does not outlive a rebinding.
    Machine();
    for (ParameterValue& value : values) {
        if (value.name != name) continue;
        if (value.type != type) {
            throw std::invalid_argument("Animator parameter '" + std::string(name) + "' is a " +
                                        Worded(value.type) + ", not a " + Worded(type));
        }
        return value;
    }
    throw std::invalid_argument("Animator parameter '" + std::string(name) + "' does not exist");
}

void Animator::Assign(ParameterValue& parameter, bool value) {
    // Writing the value already held keeps the settled clock, so code may set the same bool every
    // frame without forcing the transitions to be tested again.
    if (parameter.value == value) return;
    parameter.value = value;
    settledUntil = Unsettled;
}

void Animator::SetBool(std::string_view name, bool value) {
    Assign(Parameter(name, AnimatorParameterType::Bool), value);
}

bool Animator::GetBool(std::string_view name) const {
    return Parameter(name, AnimatorParameterType::Bool).value;
}

void Animator::SetTrigger(std::string_view name) {
    Assign(Parameter(name, AnimatorParameterType::Trigger), true);
}

void Animator::ResetTrigger(std::string_view name) {
    Assign(Parameter(name, AnimatorParameterType::Trigger), false);
}

bool Animator::IsTriggerSet(std::string_view name) const {
    return Parameter(name, AnimatorParameterType::Trigger).value;
}

// --- states ------------------------------------------------------------------------------------

void Animator::Play(std::string_view stateName) {
    const AnimatorController& controller = Machine();
    const int index = controller.FindState(stateName);
    // The name is checked before any state changes, so a failed Play leaves the machine as it was.
    // Parameters, including triggers already set, survive a successful one.
    if (index < 0)
        throw std::invalid_argument("Animator state '" + std::string(stateName) + "' does not exist");
    currentState = index;
    stateTime = 0.0f;
    crossfade = {};
    settledUntil = Unsettled;
}

const std::string& Animator::CurrentStateName() const {
    return Machine().states[static_cast<size_t>(currentState)].name;
}

float Animator::CurrentStateTime() const {
    Machine();
    return stateTime;
}

// All conditions must hold, so a transition without any passes at once and depends on its exit
// time alone. Conditions and bound.parameters run in parallel by index.
bool Animator::ConditionsHold(const AnimatorTransition& transition, const BoundTransition& bound) const {
    // Validation guarantees every parameter; a trigger condition always tests for true.
    for (size_t i = 0; i < transition.conditions.size(); ++i) {
        if (values[static_cast<size_t>(bound.parameters[i])].value != transition.conditions[i].value)
            return false;
    }
    return true;
}

void Animator::TakeTransition(const AnimatorTransition& transition, const BoundTransition& bound) {
    for (const int parameter : bound.parameters) {
        ParameterValue& value = values[static_cast<size_t>(parameter)];
        // Taking a transition uses up the triggers it tested, so one SetTrigger does not fire
        // twice. Bools keep their value.
        if (value.type == AnimatorParameterType::Trigger) value.value = false;
    }
    crossfade = {};
    if (transition.duration > 0.0f) {
        crossfade.duration = transition.duration;
        for (size_t i = 0; i < BoneCount; ++i) {
            SceneObject* bone = bones[i].object.Get();
            // The blend starts from where the bones are now, not from the old state's pose, so a
            // transition that interrupts a crossfade continues without a jump. A missing bone gets
            // the identity as a filler.
            crossfade.rotations[i] =
                bone ? bone->GetTransform().LocalRotation() : glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
        }
        const size_t hips = static_cast<size_t>(Bone::Hips);
        if (SceneObject* bone = bones[hips].object.Get()) {
            // Stored relative to the rest height, as the pose's own hips height is, so that the
            // two can be mixed.
            crossfade.hipsHeight = bone->GetTransform().LocalPosition().y - bones[hips].rest.y;
        }
    }
    currentState = bound.to;
    stateTime = 0.0f;
    settledUntil = Unsettled;
}

void Animator::TryTransition(const AnimatorController& controller) {
    // Unsettled is negative, so a clock of zero or more passes this test and the search runs. An
    // infinite value keeps returning here until something resets it.
    if (stateTime + ExitTimeTolerance < settledUntil) return;
    const AnimatorState& current = controller.states[static_cast<size_t>(currentState)];
    float firstDue = std::numeric_limits<float>::infinity();
    for (const int i : candidates[static_cast<size_t>(currentState)]) {
        const AnimatorTransition& transition = controller.transitions[static_cast<size_t>(i)];
        if (transition.hasExitTime) {
            // Exit time is a multiple of the state's duration: 0.75 of a 2 second state is due at
            // 1.5 seconds. The clock does not wrap when a state loops, so 1.5 means 3 seconds.
            const float due = transition.exitTime * current.duration;
            if (stateTime + ExitTimeTolerance < due) {
                firstDue = std::min(firstDue, due);
                continue;
            }
        }
        const BoundTransition& bound = transitions[static_cast<size_t>(i)];
        // A transition that is due but fails its conditions adds nothing to firstDue, since only a
        // parameter change can make it pass, and Assign resets settledUntil then.
        if (!ConditionsHold(transition, bound)) continue;
        TakeTransition(transition, bound);
        return;
    }
    settledUntil = firstDue;
}

// --- bones -------------------------------------------------------------------------------------

void Animator::Rebind() {
    for (size_t i = 0; i < BoneCount; ++i) {
        SceneObject* found = FindBone(Owner(), BoneName(static_cast<Bone>(i)));
        BoneSlot& slot = bones[i];
        // The same bone keeps its recorded rest; reading it again would take a posed position,
        // such as lowered hips, as the new rest.
        if (found == slot.object.Get()) continue;
        slot.object = Ref<SceneObject>(found);
        slot.rest = found ? found->GetTransform().LocalPosition() : glm::vec3(0.0f);
    }
}

void Animator::ApplyPose(const AnimatorState& state) {
    const BonePose pose = EvaluatePose(state.pose, stateTime, state.duration, state.loop);
    float weight = 1.0f;
    if (crossfade.duration > 0.0f) {
        weight = std::min(crossfade.elapsed / crossfade.duration, 1.0f);
        // The finished blend is cleared while weight stays 1, so the code below uses the pose
        // alone and does not read the cleared rotations.
        if (weight >= 1.0f) crossfade = {};
    }
    for (size_t i = 0; i < BoneCount; ++i) {
        BoneSlot& slot = bones[i];
        SceneObject* bone = slot.object.Get();
        if (!bone) continue;
        Transform& transform = bone->GetTransform();
        if (!slot.converted || !SameBits(slot.angles, pose.rotations[i])) {
            slot.angles = pose.rotations[i];
            slot.rotation = EulerToQuat(slot.angles);
            slot.converted = true;
        }
        const glm::quat rotation =
            weight < 1.0f ? Slerp(crossfade.rotations[i], slot.rotation, weight) : slot.rotation;
        glm::vec3 position = slot.rest;
        if (static_cast<Bone>(i) == Bone::Hips) {
            // For example, 0.1 seconds into a 0.4 second blend the weight is 0.25; going from
            // height 0 to -0.4 puts the hips 0.1 below rest.
            position.y +=
                weight < 1.0f ? glm::mix(crossfade.hipsHeight, pose.hipsHeight, weight) : pose.hipsHeight;
        }
        // A bone already in its pose is left unwritten: a write marks the bone's subtree moved,
        // and every moved transform is worked out again where physics or drawing next reads it.
        // The transform keeps a rotation normalized; compare it with what a write would keep.
        if (!SameBits(glm::normalize(rotation), transform.LocalRotation()))
            transform.SetLocalRotation(rotation);
        if (!SameBits(position, transform.LocalPosition())) transform.SetLocalPosition(position);
    }
}

void Animator::Advance(float deltaTime) {
    if (!Controller) return;
    const AnimatorController& controller = Machine();
    // Transitions are tested before the clock moves, so an exit time reached in this pass is acted
    // on in the next. A state just entered is posed at deltaTime, not at 0, and its crossfade has
    // advanced by as much.
    TryTransition(controller);
    stateTime += deltaTime;
    if (crossfade.duration > 0.0f) crossfade.elapsed += deltaTime;
    ApplyPose(controller.states[static_cast<size_t>(currentState)]);
}

// --- lifecycle ---------------------------------------------------------------------------------

void Animator::OnEnable() {
    // Bones are looked up before the animator joins the system's passes, which also picks up a
    // skeleton changed while it was disabled.
    Rebind();
    Runtime::Current().Service<AnimatorSystem>().Register(*this);
}

void Animator::OnDisable() { Runtime::Current().Service<AnimatorSystem>().Unregister(*this); }

}  // namespace Engine
