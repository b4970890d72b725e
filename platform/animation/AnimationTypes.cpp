/*
 * Describes animation state machines to the content registry and supplies the rule that checks the
 * loaded ones. Registration goes from the small parts to the whole: the enums, the records that
 * use them, the controller asset built of those records, and last the component that refers to the
 * asset. Whether a machine's names and numbers agree is left to the rule, which relies on the
 * controller's own Validate.
 */
#include "platform/animation/AnimationTypes.h"

#include <stdexcept>
#include <string>

#include "platform/animation/Animator.h"
#include "platform/animation/AnimatorController.h"

namespace Engine {

void RegisterAnimationTypes(TypeRegistry& registry) {
    registry.Enum<Pose>("Engine.Pose", PoseNames);
    registry.Enum<AnimatorParameterType>("Engine.AnimatorParameterType", AnimatorParameterTypeNames);

    registry.Record<AnimatorState>("Engine.AnimatorState")
        .Field("name", &AnimatorState::name)
        .Field("pose", &AnimatorState::pose)
        .Field("loop", &AnimatorState::loop)
        .Field("duration", &AnimatorState::duration);
    registry.Record<AnimatorParameter>("Engine.AnimatorParameter")
        .Field("name", &AnimatorParameter::name)
        .Field("type", &AnimatorParameter::type)
        .Field("defaultValue", &AnimatorParameter::defaultValue);
    registry.Record<AnimatorCondition>("Engine.AnimatorCondition")
        .Field("parameter", &AnimatorCondition::parameter)
        .Field("value", &AnimatorCondition::value);
    registry.Record<AnimatorTransition>("Engine.AnimatorTransition")
        .Field("from", &AnimatorTransition::from)
        .Field("to", &AnimatorTransition::to)
        .Field("conditions", &AnimatorTransition::conditions)
        .Field("hasExitTime", &AnimatorTransition::hasExitTime)
        .Field("exitTime", &AnimatorTransition::exitTime)
        .Field("duration", &AnimatorTransition::duration);
    registry.Asset<AnimatorController>()
        .Field("states", &AnimatorController::states)
        .Field("parameters", &AnimatorController::parameters)
        .Field("transitions", &AnimatorController::transitions)
        .Field("defaultState", &AnimatorController::defaultState);

    registry.Component<Animator>().Field("Controller", &Animator::Controller);
}

// Validate stops at its first problem, so a controller with three mistakes gives one entry per
// review and the others appear as the earlier ones are mended.
ContentRule AnimatorControllersRule() {
    return [](ContentReview& review) {
        for (AnimatorController* controller : review.Assets().AllOfType<AnimatorController>()) {
            // The try sits inside the loop so that one broken controller does not hide the rest;
            // an exception of another kind still ends the rule.
            try {
                controller->Validate();
            } catch (const std::invalid_argument& problem) {
                review.Problem(*controller, "", problem.what());
            }
        }
    };
}

}  // namespace Engine
