#pragma once
// Counts the heap the parts of a process hold, for the memory benchmark (bench/MemoryBench.cpp),
// which routes C++'s operator new and each engine library's allocator through it. Blocks come
// from malloc and count at the size malloc gives them (malloc_usable_size), so a block is
// uncounted by its pointer alone, whoever frees it. Safe from any thread.
//
// The game's own heap is every part but the GL driver's: what the driver (Mesa's software
// renderer, its LLVM) allocates is outside our control and reported apart.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Engine {

enum class HeapPart { Game, Physics, Navigation, Saves, Ui, Sdl, GlDriver };
inline constexpr size_t HeapPartCount = 7;

// "Game" (C++ new), "Physics" (Bullet), "Navigation" (Recast, Detour), "Saves" (SQLite), "Ui"
// (Dear ImGui), "Sdl" (SDL and SDL_mixer), "GlDriver" (C++ new inside the GL driver).
std::string_view ToString(HeapPart part);

class HeapLedger {
public:
    struct Figures {
        int64_t current = 0;
        int64_t peak = 0;
    };

    // The process's ledger: constant-initialised, so usable before any other static.
    static HeapLedger& Process();

    void* Allocate(HeapPart part, size_t size);
    void* AllocateAligned(HeapPart part, size_t size, size_t alignment);
    void* AllocateZeroed(HeapPart part, size_t count, size_t size);
    // As realloc: a null block allocates, size 0 frees.
    void* Reallocate(HeapPart part, void* block, size_t size);
    // Frees a block of `part` (null does nothing).
    void Free(HeapPart part, void* block);

    Figures Of(HeapPart part) const;
    // Every part but the GL driver's, as one figure: its peak is the peak of the sum.
    Figures GamesOwn() const;

private:
    struct Counter {
        std::atomic<int64_t> current{0};
        std::atomic<int64_t> peak{0};
        void Add(int64_t bytes);
    };

    void Add(HeapPart part, int64_t bytes);
    void Count(HeapPart part, void* block, int sign);

    std::array<Counter, HeapPartCount> parts{};
    Counter gamesOwn;
};

}  // namespace Engine
