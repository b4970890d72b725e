#include "platform/host/Host.h"

namespace Engine::Host {

void RunFrames(std::function<bool()> frame, std::function<void()> finished) {
    while (frame()) {
    }
    finished();
}

bool DisplayPacesFrames() { return false; }

bool HighDensityWindows() { return false; }

// With synchronous=FULL every commit reaches the disk before it returns.
const char* SavedDataJournalMode() { return "WAL"; }

void SavedDataCommitted() {}

void OnSavedDataLost(std::function<void()>) {}

bool Vibrate(std::span<const uint32_t>) { return false; }

}  // namespace Engine::Host
