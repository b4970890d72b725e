/*
 * Binds the names that content files use for the fields of the two camera components to the C++
 * members they fill.
 */
#include "platform/camera/CameraTypes.h"

#include "platform/camera/CameraNoise.h"
#include "platform/camera/VirtualCamera.h"

namespace Engine {

// Run-time state such as VirtualCamera's snap and CameraNoise's phase is left out, so content
// cannot set it.
void RegisterCameraTypes(TypeRegistry& registry) {
    registry.Component<VirtualCamera>()
        .Field("Priority", &VirtualCamera::Priority)
        .Field("Follow", &VirtualCamera::Follow)
        .Field("LookAt", &VirtualCamera::LookAt)
        .Field("FollowOffset", &VirtualCamera::FollowOffset)
        .Field("Damping", &VirtualCamera::Damping)
        .Field("FieldOfView", &VirtualCamera::FieldOfView);
    registry.Component<CameraNoise>()
        .Field("AmplitudeGain", &CameraNoise::AmplitudeGain)
        .Field("FrequencyGain", &CameraNoise::FrequencyGain)
        .Field("PositionAmplitude", &CameraNoise::PositionAmplitude)
        .Field("RotationAmplitude", &CameraNoise::RotationAmplitude)
        .Field("Frequency", &CameraNoise::Frequency);
}

}  // namespace Engine
