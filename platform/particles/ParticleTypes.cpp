/*
 * Publishes the particle emitter to a TypeRegistry handed in by the caller: two enums with their
 * name tables first, then the ParticleEmitter component with its settings and its play, stop and
 * clear operations. It keeps no state of its own and writes only to that registry.
 */
#include "platform/particles/ParticleTypes.h"

#include "platform/particles/ParticleEmitter.h"

namespace Engine {

void RegisterParticleTypes(TypeRegistry& registry) {
    registry.Enum<EmitterShape>("Engine.EmitterShape", EmitterShapeNames);
    registry.Enum<ParticleLook>("Engine.ParticleLook", ParticleLookNames);
    // The chain ties each string to a pointer to member. A misspelt member fails to compile but a
    // misspelt string does not, and renaming a member leaves its registered string as it was. A
    // setting added to ParticleEmitter needs its own entry here.
    registry.Component<ParticleEmitter>()
        .Field("PlayOnEnable", &ParticleEmitter::PlayOnEnable)
        .Field("Loop", &ParticleEmitter::Loop)
        .Field("Duration", &ParticleEmitter::Duration)
        .Field("Rate", &ParticleEmitter::Rate)
        .Field("Burst", &ParticleEmitter::Burst)
        .Field("MaxParticles", &ParticleEmitter::MaxParticles)
        .Field("Lifetime", &ParticleEmitter::Lifetime)
        .Field("Speed", &ParticleEmitter::Speed)
        .Field("Size", &ParticleEmitter::Size)
        .Field("SpinSpeed", &ParticleEmitter::SpinSpeed)
        .Field("Shape", &ParticleEmitter::Shape)
        .Field("ConeAngle", &ParticleEmitter::ConeAngle)
        .Field("Radius", &ParticleEmitter::Radius)
        .Field("Gravity", &ParticleEmitter::Gravity)
        .Field("Drag", &ParticleEmitter::Drag)
        .Field("SizeOverLife", &ParticleEmitter::SizeOverLife)
        .Field("ColorOverLife", &ParticleEmitter::ColorOverLife)
        .Field("Colors", &ParticleEmitter::Colors)
        .Field("Look", &ParticleEmitter::Look)
        .Field("Stretch", &ParticleEmitter::Stretch)
        .Field("Additive", &ParticleEmitter::Additive)
        .Field("WorldSpace", &ParticleEmitter::WorldSpace)
        .Field("Seed", &ParticleEmitter::Seed)
        .Operation("Play", &ParticleEmitter::Play)
        .Operation("Stop", &ParticleEmitter::Stop)
        .Operation("Clear", &ParticleEmitter::Clear);
}

}  // namespace Engine
