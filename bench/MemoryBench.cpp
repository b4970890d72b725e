// The game's own heap against the whole process's heap, over one run of the game. With no
// arguments the run is a windowed autoplay of 3000 frames at 540x960 on a fresh saved-data
// folder (run it under xvfb-run); arguments replace the run's, as `overhead` takes them.
//
// Counted exactly, as a peak of their sum: what C++'s operator new gives the game (our code and
// the libraries it calls from C++), Bullet, Recast and Detour, SQLite, Dear ImGui, and SDL with
// SDL_mixer, each through its library's allocator hook. The process's heap (malloc's in-use
// bytes) is sampled every millisecond; what it holds beyond the game's own is the GL driver's
// (Mesa's software renderer) and the system libraries'. An operator new called from code
// loaded after the run started, the driver and its LLVM, counts as the driver's.

#include <LinearMath/btAlignedAllocator.h>
#include <SDL.h>
#include <imgui.h>
#include <link.h>
#include <malloc.h>
#include <recastnavigation/DetourAlloc.h>
#include <recastnavigation/RecastAlloc.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include "app/CommandLine.h"
#include "app/Game.h"
#include "platform/core/HeapLedger.h"

namespace {

using Engine::HeapLedger;
using Engine::HeapPart;

HeapLedger& Ledger() { return HeapLedger::Process(); }

// The executable code mapped when the run starts: this program and the libraries it links.
struct CodeRanges {
    std::array<std::pair<uintptr_t, uintptr_t>, 128> ranges{};
    size_t count = 0;
    std::atomic<bool> ready{false};
};
constinit CodeRanges startupCode;

void NoteStartupCode() {
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
                const ElfW(Phdr)& segment = info->dlpi_phdr[i];
                if (segment.p_type != PT_LOAD || !(segment.p_flags & PF_X)) continue;
                if (startupCode.count == startupCode.ranges.size()) return 1;
                const uintptr_t start = info->dlpi_addr + segment.p_vaddr;
                startupCode.ranges[startupCode.count++] = {start, start + segment.p_memsz};
            }
            return 0;
        },
        nullptr);
    startupCode.ready.store(true, std::memory_order_release);
}

HeapPart NewCallersPart(const void* caller) {
    if (!startupCode.ready.load(std::memory_order_acquire)) return HeapPart::Game;
    const auto address = reinterpret_cast<uintptr_t>(caller);
    for (size_t i = 0; i < startupCode.count; ++i) {
        const auto& [start, end] = startupCode.ranges[i];
        if (address >= start && address < end) return HeapPart::Game;
    }
    return HeapPart::GlDriver;
}

// A C++ block carries its part in its last usable byte, one more than was asked for, so that
// it is uncounted from the part that allocated it whoever deletes it.
void* TaggedNew(size_t size, size_t alignment, const void* caller) {
    const HeapPart part = NewCallersPart(caller);
    void* block = alignment > __STDCPP_DEFAULT_NEW_ALIGNMENT__
                      ? Ledger().AllocateAligned(part, size + 1, alignment)
                      : Ledger().Allocate(part, size + 1);
    if (!block) throw std::bad_alloc();
    static_cast<unsigned char*>(block)[malloc_usable_size(block) - 1] = static_cast<unsigned char>(part);
    return block;
}

void TaggedDelete(void* block) {
    if (!block) return;
    const unsigned char tag = static_cast<unsigned char*>(block)[malloc_usable_size(block) - 1];
    Ledger().Free(static_cast<HeapPart>(tag), block);
}

// Each engine library's allocator, counted under its part. The hooks are set before anything
// allocates through them.
template <HeapPart Part>
void* Allocate(size_t size) {
    return Ledger().Allocate(Part, size);
}
template <HeapPart Part>
void Free(void* block) {
    Ledger().Free(Part, block);
}

void* RecastAllocate(size_t size, rcAllocHint) { return Allocate<HeapPart::Navigation>(size); }
void* DetourAllocate(size_t size, dtAllocHint) { return Allocate<HeapPart::Navigation>(size); }
void* ImGuiAllocate(size_t size, void*) { return Allocate<HeapPart::Ui>(size); }
void ImGuiFree(void* block, void*) { Free<HeapPart::Ui>(block); }
void* SdlAllocateZeroed(size_t count, size_t size) {
    return Ledger().AllocateZeroed(HeapPart::Sdl, count, size);
}
void* SdlReallocate(void* block, size_t size) { return Ledger().Reallocate(HeapPart::Sdl, block, size); }

// SQLite's sizes are ints.
void* SqliteAllocate(int size) { return Allocate<HeapPart::Saves>(static_cast<size_t>(size)); }
void* SqliteReallocate(void* block, int size) {
    return Ledger().Reallocate(HeapPart::Saves, block, static_cast<size_t>(size));
}
int SqliteSize(void* block) { return static_cast<int>(malloc_usable_size(block)); }
int SqliteRoundUp(int size) { return (size + 7) & ~7; }
int SqliteInit(void*) { return SQLITE_OK; }
void SqliteShutdown(void*) {}

bool CountEngineLibraries() {
    btAlignedAllocSetCustom(Allocate<HeapPart::Physics>, Free<HeapPart::Physics>);
    rcAllocSetCustom(RecastAllocate, Free<HeapPart::Navigation>);
    dtAllocSetCustom(DetourAllocate, Free<HeapPart::Navigation>);
    ImGui::SetAllocatorFunctions(ImGuiAllocate, ImGuiFree);
    static const sqlite3_mem_methods sqlite{
        SqliteAllocate, Free<HeapPart::Saves>, SqliteReallocate, SqliteSize, SqliteRoundUp,
        SqliteInit,     SqliteShutdown,        nullptr};
    if (sqlite3_config(SQLITE_CONFIG_MALLOC, &sqlite) != SQLITE_OK) return false;
    return SDL_SetMemoryFunctions(Allocate<HeapPart::Sdl>, SdlAllocateZeroed, SdlReallocate,
                                  Free<HeapPart::Sdl>) == 0;
}

// The process's heap in use, and the game's own at the moment it peaked.
struct ProcessHeap {
    int64_t peak = 0;
    int64_t gamesOwnThen = 0;
};

class HeapSampler {
public:
    HeapSampler()
        : thread([this] {
              while (!done.load(std::memory_order_relaxed)) {
                  Sample();
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          }) {}
    ProcessHeap Stop() {
        done.store(true, std::memory_order_relaxed);
        thread.join();
        Sample();
        return heap;
    }

private:
    void Sample() {
        const struct mallinfo2 info = mallinfo2();
        const auto inUse = static_cast<int64_t>(info.uordblks + info.hblkhd);
        if (inUse > heap.peak) heap = {inUse, Ledger().GamesOwn().current};
    }

    std::atomic<bool> done{false};
    ProcessHeap heap;
    std::thread thread;
};

double Megabytes(int64_t bytes) { return static_cast<double>(bytes) / (1024.0 * 1024.0); }

}  // namespace

void* operator new(size_t size) { return TaggedNew(size, 0, __builtin_return_address(0)); }
void* operator new[](size_t size) { return TaggedNew(size, 0, __builtin_return_address(0)); }
void* operator new(size_t size, std::align_val_t alignment) {
    return TaggedNew(size, static_cast<size_t>(alignment), __builtin_return_address(0));
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return TaggedNew(size, static_cast<size_t>(alignment), __builtin_return_address(0));
}
void* operator new(size_t size, const std::nothrow_t&) noexcept {
    try {
        return TaggedNew(size, 0, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](size_t size, const std::nothrow_t&) noexcept {
    try {
        return TaggedNew(size, 0, __builtin_return_address(0));
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* block) noexcept { TaggedDelete(block); }
void operator delete[](void* block) noexcept { TaggedDelete(block); }
void operator delete(void* block, size_t) noexcept { TaggedDelete(block); }
void operator delete[](void* block, size_t) noexcept { TaggedDelete(block); }
void operator delete(void* block, std::align_val_t) noexcept { TaggedDelete(block); }
void operator delete[](void* block, std::align_val_t) noexcept { TaggedDelete(block); }
void operator delete(void* block, size_t, std::align_val_t) noexcept { TaggedDelete(block); }
void operator delete[](void* block, size_t, std::align_val_t) noexcept { TaggedDelete(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { TaggedDelete(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { TaggedDelete(block); }

int main(int argc, char** argv) {
    if (!CountEngineLibraries()) {
        std::fprintf(stderr, "bench_memory: the engine libraries' allocators could not be hooked\n");
        return 1;
    }
    NoteStartupCode();

    namespace fs = std::filesystem;
    std::string dataDir = (fs::temp_directory_path() / "overhead-memory-XXXXXX").string();
    const bool ownRun = argc <= 1;
    if (ownRun && !mkdtemp(dataDir.data())) {
        std::perror("bench_memory: a saved-data folder");
        return 1;
    }
    std::vector<std::string> arguments{argv[0]};
    if (ownRun) {
        arguments.insert(arguments.end(),
                         {"--window", "540x960", "--autoplay", "--frames", "3000", "--data-dir", dataDir});
    } else {
        arguments.assign(argv, argv + argc);
    }
    std::vector<char*> pointers;
    pointers.reserve(arguments.size());
    for (std::string& argument : arguments) pointers.push_back(argument.data());

    HeapSampler sampler;
    int exitCode = Overhead::ExitDone;
    if (const auto options =
            Overhead::ParseCommandLine(static_cast<int>(pointers.size()), pointers.data(), exitCode))
        exitCode = Overhead::RunGame(*options);
    const ProcessHeap process = sampler.Stop();
    if (ownRun) fs::remove_all(dataDir);

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const HeapLedger::Figures own = Ledger().GamesOwn();
    std::printf("The game's own heap, peak:      %7.1f MB\n", Megabytes(own.peak));
    for (const HeapPart part : {HeapPart::Game, HeapPart::Physics, HeapPart::Navigation, HeapPart::Saves,
                                HeapPart::Ui, HeapPart::Sdl}) {
        const std::string name(ToString(part));
        std::printf("  %-12s peak             %7.1f MB\n", name.c_str(), Megabytes(Ledger().Of(part).peak));
    }
    std::printf("The process's heap, peak:       %7.1f MB (sampled each ms)\n", Megabytes(process.peak));
    std::printf("  the game's own then           %7.1f MB\n", Megabytes(process.gamesOwnThen));
    std::printf("  the rest: renderer and system %7.1f MB (the GL driver's C++ alone peaks at %.1f MB)\n",
                Megabytes(process.peak - process.gamesOwnThen),
                Megabytes(Ledger().Of(HeapPart::GlDriver).peak));
    std::printf("Peak resident set:              %7.1f MB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
    return exitCode;
}
