#pragma once
// When a level's hint should appear. A hint shows at each game start once a tutorial of the level
// has announced itself, and at once when the announcement comes after the level has already
// started: the tutorial is stored as shown when it announces itself, so a start that beat it (a
// tap on the level's first frames) must still see it, or the player would never see it at all.

#include <functional>
#include <utility>

#include "framework/events/GameEventBase.h"
#include "platform/streams/Observable.h"

namespace GameAssets::Scripts {

class TutorialCue {
public:
    // Calls `show` at every cue until `bag` is disposed. Neither channel may be absent.
    void Watch(Tessel::GameEvent& gameStart, Tessel::GameEvent& announced, Engine::SubscriptionBag& bag,
               std::function<void()> show) {
        onShow = std::move(show);
        armed = false;
        started = false;
        bag.Add(announced.AsObservable().Subscribe([this](const Engine::Unit&) {
            const bool late = started && !armed;
            armed = true;
            if (late) onShow();
        }));
        bag.Add(gameStart.AsObservable().Subscribe([this](const Engine::Unit&) {
            started = true;
            if (armed) onShow();
        }));
    }

    bool Armed() const { return armed; }

private:
    std::function<void()> onShow;
    bool armed = false;
    bool started = false;
};

}  // namespace GameAssets::Scripts
