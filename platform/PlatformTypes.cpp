/*
 * Gathers the engine's content types by handing one registry to each subsystem's own registration
 * function in turn, the engine's basic types first. A subsystem with no call in this list adds
 * nothing when a game registers the platform.
 */
#include "platform/PlatformTypes.h"

#include "platform/animation/AnimationTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/camera/CameraTypes.h"
#include "platform/content/EngineTypes.h"
#include "platform/navigation/NavigationTypes.h"
#include "platform/particles/ParticleTypes.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/tween/TweenTypes.h"
#include "platform/ui/UiTypes.h"

namespace Engine {

void RegisterPlatformTypes(TypeRegistry& registry) {
    RegisterEngineTypes(registry);
    RegisterTweenTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterAnimationTypes(registry);
    RegisterNavigationTypes(registry);
    RegisterAudioTypes(registry);
    RegisterCameraTypes(registry);
    RegisterParticleTypes(registry);
    RegisterUiWidgetTypes(registry);
}

}  // namespace Engine
