#pragma once
// The ordered registration lists of a channel and their notification walk.
//
// A walk goes from the last entry to the first. It takes the count once at its start and reads
// the list afresh at every step, so an entry may remove itself while it is notified (the walk
// goes on with the earlier entries), and an entry added during the walk waits for the next one.
// Entries whose engine object is gone are dropped when the walk reaches them, never notified.

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/core/Object.h"

namespace Tessel {

// A listener object held by a channel: the interface plus, where it is an engine object, the
// identity that tells whether it still exists.
template <typename Listener>
struct ListenerEntry {
    Listener* listener = nullptr;
    Engine::ObjectId owner;

    explicit ListenerEntry(Listener& l) : listener(&l) {
        if (auto* object = dynamic_cast<Engine::Object*>(&l)) owner = object->Id();
    }
    bool IsAlive() const { return owner.generation == 0 || Engine::ObjectTable::IsAlive(owner); }
    explicit operator bool() const { return listener != nullptr; }
    bool operator==(const ListenerEntry& other) const { return listener == other.listener; }
};

template <typename Entry>
class NotifyList {
public:
    // Appends unless an equal entry is already there.
    void Add(const Entry& entry) {
        if (!entry) throw std::invalid_argument("An empty callback cannot be registered");
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    }
    void Remove(const Entry& entry) {
        if (auto it = std::find(entries.begin(), entries.end(), entry); it != entries.end()) entries.erase(it);
    }
    void Clear() { entries.clear(); }
    size_t Count() const { return entries.size(); }
    bool Contains(const Entry& entry) const { return std::find(entries.begin(), entries.end(), entry) != entries.end(); }

    template <typename Notify>
    void WalkBackward(Notify&& notify) {
        for (size_t index = entries.size(); index-- > 0;) {
            if (index >= entries.size()) continue;  // the list shrank below this index during the walk
            if (!entries[index].IsAlive()) {
                entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(index));
                continue;
            }
            // Entries are called in place: they keep what they need for the call themselves, so the
            // list may change underneath (see Delegate::operator()).
            notify(entries[index]);
        }
    }

private:
    std::vector<Entry> entries;
};

}  // namespace Tessel
