#pragma once
// The registry of game events: maps each GameEventType to one channel, so that every part raises
// and hears game events by name.
//
// The first entry of a type is the only one ever used. Callbacks subscribed through the manager
// are remembered (duplicates too) and removed from every registered channel when the manager is
// disabled, because channels are assets that outlive the game scene. A type without an entry, or
// an entry without a channel, makes GetEvent throw, and with it every raise or subscription of
// that type.

#include <vector>

#include "flow/state/GameEventType.h"
#include "framework/singletons/MonoSingleton.h"

namespace GameAssets::Scripts {

class EventManager final : public VornFramework::MonoSingleton<EventManager> {
public:
    OVERHEAD_TYPE("GameAssets.Scripts.EventManager")

    Tessel::GameEventBase& GetEvent(GameEventType type) const;
    void RaiseEvent(GameEventType type) const { GetEvent(type).Raise(); }
    void SubscribeEvent(GameEventType type, const Engine::Action& callback);
    void UnsubscribeEvent(GameEventType type, const Engine::Action& callback) const {
        GetEvent(type).RemoveListener(callback);
    }

    void OnEnable() override;
    void OnDisable() override { UnsubscribeAll(); }

    std::vector<GameEvents> events;

    const std::vector<Engine::Action>& SubscribedEvents() const { return subscribedEvents; }

private:
    void UnsubscribeAll();

    std::vector<Engine::Action> subscribedEvents;
};

}  // namespace GameAssets::Scripts
