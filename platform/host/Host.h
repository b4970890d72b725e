#pragma once
// What differs between the targets the engine runs on: the desktop (a process with a window, or
// headless) and the browser (WebAssembly in a page). Everything here is a free function with one
// definition per target (HostDesktop.cpp, HostBrowser.cpp; the build compiles one of them), so no
// other code of the engine or the game asks which target it is on.

#include <cstdint>
#include <functional>
#include <span>

namespace Engine::Host {

// Calls `frame` once per displayed frame until it returns false, then `finished` once.
// Desktop: as fast as `frame` returns (it paces itself), and returns after `finished`.
// Browser: each call is one of the page's animation frames, so this returns at once and the
// caller must keep everything `frame` uses alive inside the two functions themselves.
void RunFrames(std::function<bool()> frame, std::function<void()> finished);

// True where the display paces RunFrames (the browser's animation frames), so a frame loop must
// not wait out the rest of a frame itself.
bool DisplayPacesFrames();

// Whether windows draw at the display's pixel density rather than one pixel per window unit:
// in the browser, at the page's device pixel ratio (capped at 2, HostBrowserLibrary.js).
bool HighDensityWindows();

// The SQLite journal mode of files in the saved-data folder. The browser's folder is kept in
// IndexedDB, file by file, so it uses one that leaves no side files behind after a commit.
const char* SavedDataJournalMode();

// Called once a step of saved data has been committed: the browser copies the saved-data folder
// to IndexedDB (coalescing requests while a copy is under way); the desktop's disk already has it.
void SavedDataCommitted();

// Hears that committed saved data could not be kept after all (the browser's copy to IndexedDB
// failed: storage full or refused); called between frames, on the main thread. One listener at a
// time, replaced by the next; an empty one stops listening. The desktop never calls it: its
// commits fail when they are made.
void OnSavedDataLost(std::function<void()> listener);

// Vibrates the device with `pattern`: alternating on and off times in milliseconds, starting
// with on. False where the target has no vibration (the desktop rumbles controllers instead).
bool Vibrate(std::span<const uint32_t> pattern);

}  // namespace Engine::Host
