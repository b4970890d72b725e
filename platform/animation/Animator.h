#pragma once
// Runs an AnimatorController for one character and poses its skeleton.
//
// The bones are the descendants of the animator's object named after Bone (Pose.h), found in
// hierarchy order when the animator is enabled or asked to Rebind. The search does not enter
// objects that carry an animator of their own, so a character carried overhead keeps its bones.
// A missing bone is simply not posed.
//
// While enabled, the AnimatorSystem advances the machine once per frame in the frame's animator
// pass: first at most one transition, then the state's clock, then the bones take the state's
// pose (every posed bone gets its local rotation, and its local position back at its rest place,
// the hips raised or lowered by the pose). While disabled nothing is advanced or written: the
// bones stay exactly where they are, for physics or a frozen pose to keep. Parameters can still
// be set and states played then; they take effect once the animator is enabled again, from the
// state and clock it had.
//
// The machine binds to Controller on first use: state the default, clock 0, parameters at their
// defaults. Assigning another controller binds afresh. An animator without a controller is left
// alone by the pass; asking it for a parameter or a state throws MissingReferenceError.

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/animation/AnimatorController.h"
#include "platform/animation/Pose.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

namespace Engine {

class Animator : public Component {
public:
    OVERHEAD_TYPE("Engine.Animator")

    Ref<AnimatorController> Controller;

    // The parameter operations throw std::invalid_argument naming the parameter when the
    // controller has none of that name, or when it is of the other kind.
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool IsTriggerSet(std::string_view name) const;

    // Switches to the state at once, from the start of its clock and without a crossfade; the
    // bones follow in the next animator pass. Throws std::invalid_argument for an unknown state.
    void Play(std::string_view stateName);
    const std::string& CurrentStateName() const;
    // Seconds spent in the current state.
    float CurrentStateTime() const;

    // Looks the bones up again (after building or replacing the skeleton under an enabled
    // animator). A bone seen for the first time has its current local position taken as its rest.
    void Rebind();
    // The bone object in use, or nullptr.
    SceneObject* BoneObject(Bone bone) const { return bones[static_cast<size_t>(bone)].object.Get(); }

    // One animator pass of `deltaTime` seconds; called by the AnimatorSystem.
    void Advance(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct ParameterValue {
        std::string name;
        AnimatorParameterType type;
        bool value;
    };
    struct BoneSlot {
        Ref<SceneObject> object;
        glm::vec3 rest{0.0f};
        // The last pose angles and their rotation: a bone that holds its angles from pass to
        // pass, as most bones of most poses do, is not converted again.
        bool converted = false;
        glm::vec3 angles{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // A transition with its names looked up once, when the controller is bound.
    struct BoundTransition {
        int from;  // a state index, or -1 for AnyState
        int to;
        std::vector<int> parameters;  // per condition, its index in `values`
    };
    struct Crossfade {
        float duration = 0.0f;
        float elapsed = 0.0f;
        std::array<glm::quat, BoneCount> rotations{};
        float hipsHeight = 0.0f;
    };

    // The controller, bound to this animator; throws MissingReferenceError when absent and
    // std::invalid_argument when it does not validate.
    const AnimatorController& Machine() const;
    ParameterValue& Parameter(std::string_view name, AnimatorParameterType type) const;
    void Assign(ParameterValue& parameter, bool value);
    bool ConditionsHold(const AnimatorTransition& transition, const BoundTransition& bound) const;
    void TakeTransition(const AnimatorTransition& transition, const BoundTransition& bound);
    void TryTransition(const AnimatorController& controller);
    void ApplyPose(const AnimatorState& state);

    // Binding happens on first use, which may be a read, hence mutable.
    mutable ObjectId boundController;
    mutable std::vector<ParameterValue> values;        // in the controller's parameter order
    mutable std::vector<BoundTransition> transitions;  // in the controller's transition order
    // Per state, the transitions that may leave it, in the order they are tried.
    mutable std::vector<std::vector<int>> candidates;
    mutable int currentState = -1;
    mutable float stateTime = 0.0f;
    mutable Crossfade crossfade;
    // A pass that takes no transition leaves the next one nothing to take either, until a
    // parameter changes its value, the state changes or the clock reaches the first exit time it
    // skipped: that clock (infinite with none), or Unsettled while the next pass must look.
    static constexpr float Unsettled = -1.0f;
    mutable float settledUntil = Unsettled;
    std::array<BoneSlot, BoneCount> bones;
};

}  // namespace Engine
