#include "platform/host/Host.h"

namespace Engine::Host {

// Host.h takes the functions by value because the browser keeps them; the desktop only calls them.
// NOLINTNEXTLINE(performance-unnecessary-value-param)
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

// NOLINTNEXTLINE(performance-unnecessary-value-param): the browser keeps the listener, see RunFrames
void OnSavedDataLost(std::function<void()>) {}

bool Vibrate(std::span<const uint32_t>) { return false; }

}  // namespace Engine::Host
