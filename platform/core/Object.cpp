/*
 * Gives objects their identity through table slots. Add and Remove each bump the slot's
 * generation, so ids handed out for an earlier object stop matching.
 */
#include "platform/core/Object.h"

#include <algorithm>
#include <functional>

namespace Engine {

ObjectId ObjectTable::Add(Object* object) {
    uint32_t index;
    if (!freeSlots.empty()) {
        std::pop_heap(freeSlots.begin(), freeSlots.end(), std::greater<>());
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    Slot& slot = slots[index];
    slot.object = object;
    // A fresh slot goes to 1 for its first object, to 2 when that one is removed and to 3 for the
    // next.
    ++slot.generation;
    // After wrap-around, 0 still means "never set" and NeverLive stays slot 0's.
    while (slot.generation == 0 || slot.generation == NeverLive) ++slot.generation;
    return {index, slot.generation};
}

void ObjectTable::Remove(ObjectId id) {
    if (!IsAlive(id)) return;
    slots[id.slot].object = nullptr;
    ++slots[id.slot].generation;
    freeSlots.push_back(id.slot);
    std::push_heap(freeSlots.begin(), freeSlots.end(), std::greater<>());
}

std::string Object::LogContext() const { return std::string(TypeName()) + " '" + name + "'"; }

}  // namespace Engine
