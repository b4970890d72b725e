#include <emscripten.h>

#include <memory>

#include "platform/host/Host.h"

// EM_ASM's JavaScript names its arguments $0, $1, ….
#pragma clang diagnostic ignored "-Wdollar-in-identifier-extension"

namespace Engine::Host {

namespace {

struct Frames {
    std::function<bool()> frame;
    std::function<void()> finished;
};

std::function<void()>& SavedDataLostListener() {
    static std::function<void()> listener;
    return listener;
}

void RunOneFrame(void* data) {
    auto* frames = static_cast<Frames*>(data);
    if (frames->frame()) return;
    emscripten_cancel_main_loop();
    const std::unique_ptr<Frames> done(frames);
    done->finished();
}

}  // namespace

// HostBrowser.js calls this when a copy of the saved-data folder to IndexedDB fails.
extern "C" EMSCRIPTEN_KEEPALIVE void overhead_saved_data_lost() {
    if (const auto& listener = SavedDataLostListener()) listener();
}

void OnSavedDataLost(std::function<void()> listener) { SavedDataLostListener() = std::move(listener); }

void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
    // Owned by the loop from here on; freed after its last frame.
    auto* frames = new Frames{std::move(frame), std::move(finished)};
    // Frame rate 0: the browser's animation frames. No simulated infinite loop: the caller
    // returns normally and the runtime stays alive for the frames.
    emscripten_set_main_loop_arg(RunOneFrame, frames, 0, 0);
}

bool DisplayPacesFrames() { return true; }

bool HighDensityWindows() { return true; }

// The journal lives in memory: IndexedDB receives the folder only between commits, so a page
// closed mid-commit keeps the step before, and nothing but the database itself is stored.
const char* SavedDataJournalMode() { return "MEMORY"; }

void SavedDataCommitted() {
    EM_ASM({
        if (Module["overheadPersist"]) Module["overheadPersist"]();
    });
}

bool Vibrate(std::span<const uint32_t> pattern) {
    // clang-format off: the block is JavaScript, which the C++ layout would break (=== is one token).
    return EM_ASM_INT(
               {
                   if (typeof navigator === 'undefined' || !navigator.vibrate) return 0;
                   const pattern = Array.from(HEAPU32.subarray($0 >> 2, ($0 >> 2) + $1));
                   try {
                       return navigator.vibrate(pattern) ? 1 : 0;
                   } catch (e) {
                       return 0;
                   }
               },
               pattern.data(), pattern.size()) != 0;
    // clang-format on
}

}  // namespace Engine::Host
