#include "autoplay/Autoplayer.h"

#include "platform/core/Runtime.h"
#include "platform/input/Input.h"

namespace Autoplay {

Autoplayer::Autoplayer(Engine::Runtime& runtime) : runtime(runtime), terrain(runtime) {}

Intent Autoplayer::Choose(const Sight& sight) {
    switch (sight.screen) {
        case Screen::Playing:
            played = true;
            return planner.Decide(sight, terrain);
        case Screen::Running:
            played = true;
            return pilot.Decide(sight);
        case Screen::Charging:
            if (charged++ % ChargeTapFrames == 0) return {Intent::Kind::Tap, {}};
            return {};
        case Screen::Dead:
            return {};
        case Screen::Waiting:
            // The title waits for a first touch once the level is there; after play, nothing
            // more is asked of the player.
            if (played || !sight.levelShown) return {};
            if (waitedToStart++ % StartRetryFrames == 0) return {Intent::Kind::Tap, {}};
            return {};
    }
    return {};
}

void Autoplayer::BeforeFrame() {
    const Sight sight = reader.Read(runtime);
    const Intent intent = Choose(sight);
    writer.Write(intent, sight, terrain, runtime.Service<Engine::Input>());
}

}  // namespace Autoplay
