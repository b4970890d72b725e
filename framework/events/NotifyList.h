#pragma once
// The ordered registration lists of a channel and their notification walk.
//
// A walk goes from the last entry to the first. It takes the count once at its start and reads
// the list afresh at every step, so an entry may remove itself while it is notified (the walk
// goes on with the earlier entries), and an entry added during the walk waits for the next one.
//
// Entries whose engine object is gone are never notified. They are dropped only while no walk of
// the list is running: a nested raise that erased one below an outer walk's position would shift
// the entries the outer walk has yet to read and make it call one entry twice.

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/core/Object.h"

namespace Tessel {

// A listener object held by a channel: the interface plus, where it is an engine object, the
// identity that tells whether it still exists. Two entries are equal when they name the same
// listener of the same object, so a dead entry never equals the entry of a new object that took
// its address.
template <typename Listener>
struct ListenerEntry {
    Listener* listener = nullptr;
    Engine::ObjectId owner;

    explicit ListenerEntry(Listener& l) : listener(&l) {
        if (auto* object = dynamic_cast<Engine::Object*>(&l)) owner = object->Id();
    }
    bool IsAlive() const { return owner.generation == 0 || Engine::ObjectTable::IsAlive(owner); }
    explicit operator bool() const { return listener != nullptr; }
    bool operator==(const ListenerEntry& other) const {
        return listener == other.listener && owner == other.owner;
    }
};

template <typename Entry>
class NotifyList {
public:
    // Appends unless an equal entry is already there.
    void Add(const Entry& entry) {
        if (!entry) throw std::invalid_argument("An empty callback cannot be registered");
        DropDeadWhenIdle();
        if (std::find(entries.begin(), entries.end(), entry) == entries.end()) entries.push_back(entry);
    }
    void Remove(const Entry& entry) {
        if (auto it = std::find(entries.begin(), entries.end(), entry); it != entries.end())
            entries.erase(it);
    }
    void Clear() { entries.clear(); }
    // Registered entries, dead ones not yet dropped included.
    size_t Count() const { return entries.size(); }
    bool Contains(const Entry& entry) const {
        return std::find(entries.begin(), entries.end(), entry) != entries.end();
    }

    template <typename Notify>
    void WalkBackward(Notify&& notify) {
        const WalkScope scope(*this);
        for (size_t index = entries.size(); index-- > 0;) {
            if (index >= entries.size()) continue;  // the list shrank below this index during the walk
            if (!entries[index].IsAlive()) {
                deadSeen = true;
                continue;
            }
            // Entries are called in place: they keep what they need for the call themselves, so the
            // list may change underneath (see Delegate::operator()).
            notify(entries[index]);
        }
    }

private:
    // Counts the walks in progress (raises nest) and drops dead entries when the outermost one
    // ends, also when it ends by an error.
    class WalkScope {
    public:
        explicit WalkScope(NotifyList& list) : list(list) { ++list.walks; }
        ~WalkScope() {
            if (--list.walks == 0 && list.deadSeen) list.DropDeadWhenIdle();
        }
        WalkScope(const WalkScope&) = delete;
        WalkScope& operator=(const WalkScope&) = delete;

    private:
        NotifyList& list;
    };

    void DropDeadWhenIdle() {
        if (walks > 0) return;
        std::erase_if(entries, [](const Entry& e) { return !e.IsAlive(); });
        deadSeen = false;
    }

    std::vector<Entry> entries;
    int walks = 0;
    bool deadSeen = false;  // a walk met a dead entry that is still listed
};

}  // namespace Tessel
