#include "flow/state/EventManager.h"

#include <stdexcept>
#include <string>

namespace GameAssets::Scripts {

Tessel::GameEventBase& EventManager::GetEvent(GameEventType type) const {
    for (const GameEvents& entry : events) {
        if (entry.eventType == type) return *entry.gameEvent;  // throws when the entry has no channel
    }
    throw std::out_of_range("Sequence contains no matching element: no channel is registered for " +
                            std::string(ToString(type)));
}

void EventManager::SubscribeEvent(GameEventType type, const Engine::Action& callback) {
    GetEvent(type).AddListener(callback);
    subscribedEvents.push_back(callback);
}

void EventManager::OnEnable() {
    // Name the channels after their types in the trace; the first entry of a type is its channel.
    bool labelled[GameEventTypeCount] = {};
    for (const GameEvents& entry : events) {
        const auto index = static_cast<size_t>(entry.eventType);
        if (index >= GameEventTypeCount || labelled[index] || !entry.gameEvent) continue;
        labelled[index] = true;
        entry.gameEvent->SetTraceEventType(std::string(ToString(entry.eventType)));
    }
}

void EventManager::UnsubscribeAll() {
    for (const GameEvents& entry : events) {
        for (const Engine::Action& callback : subscribedEvents) UnsubscribeEvent(entry.eventType, callback);
    }
}

}  // namespace GameAssets::Scripts
