/*
 * Wraps the malloc family so that blocks are added to and taken from their part's counter at their
 * usable size. Changes meet in Add, which updates the part and, except for the GL driver, the
 * combined counter. Relaxed atomics are enough because the counters are plain figures that guard
 * no other data.
 */
#include "platform/core/HeapLedger.h"

#include <malloc.h>

#include <cstdlib>
#include <cstring>

namespace Engine {

namespace {

constinit HeapLedger processLedger;

}  // namespace

std::string_view ToString(HeapPart part) {
    // Indexed by the enum's value, so the order must follow HeapPart.
    constexpr std::array<std::string_view, HeapPartCount> names{"Game", "Physics", "Navigation", "Saves",
                                                                "Ui",   "Sdl",     "GlDriver"};
    return names[static_cast<size_t>(part)];
}

HeapLedger& HeapLedger::Process() { return processLedger; }

void HeapLedger::Counter::Add(int64_t bytes) {
    const int64_t now = current.fetch_add(bytes, std::memory_order_relaxed) + bytes;
    int64_t highest = peak.load(std::memory_order_relaxed);
    // A failed exchange reloads highest: with now at 120, if another thread has just stored 130,
    // the loop ends and 130 stands.
    while (now > highest && !peak.compare_exchange_weak(highest, now, std::memory_order_relaxed)) {
    }
}

void HeapLedger::Add(HeapPart part, int64_t bytes) {
    parts[static_cast<size_t>(part)].Add(bytes);
    // Parts can peak at different moments, so adding up their peaks could overstate the combined
    // one.
    if (part != HeapPart::GlDriver) gamesOwn.Add(bytes);
}

void HeapLedger::Count(HeapPart part, void* block, int sign) {
    if (block) Add(part, sign * static_cast<int64_t>(malloc_usable_size(block)));
}

void* HeapLedger::Allocate(HeapPart part, size_t size) {
    void* block = std::malloc(size);
    Count(part, block, +1);
    return block;
}

// 100 bytes at alignment 64 become (100 + 63) / 64 * 64 = 128.
void* HeapLedger::AllocateAligned(HeapPart part, size_t size, size_t alignment) {
    // aligned_alloc wants a size that is a multiple of the alignment.
    void* block = std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
    Count(part, block, +1);
    return block;
}

void* HeapLedger::AllocateZeroed(HeapPart part, size_t count, size_t size) {
    void* block = std::calloc(count, size);
    Count(part, block, +1);
    return block;
}

void* HeapLedger::Reallocate(HeapPart part, void* block, size_t size) {
    if (!block) return Allocate(part, size);
    if (size == 0) {
        Free(part, block);
        return nullptr;
    }
    // Must be read before realloc, which may free the old block.
    const int64_t before = static_cast<int64_t>(malloc_usable_size(block));
    void* moved = std::realloc(block, size);
    if (!moved) return nullptr;  // the old block stands, and so does its count
    Add(part, static_cast<int64_t>(malloc_usable_size(moved)) - before);
    return moved;
}

void HeapLedger::Free(HeapPart part, void* block) {
    // Uncounted before the free, while the block's size can still be read.
    Count(part, block, -1);
    std::free(block);
}

HeapLedger::Figures HeapLedger::Of(HeapPart part) const {
    const Counter& counter = parts[static_cast<size_t>(part)];
    return {counter.current.load(std::memory_order_relaxed), counter.peak.load(std::memory_order_relaxed)};
}

HeapLedger::Figures HeapLedger::GamesOwn() const {
    return {gamesOwn.current.load(std::memory_order_relaxed), gamesOwn.peak.load(std::memory_order_relaxed)};
}

}  // namespace Engine
