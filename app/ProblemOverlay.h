#pragma once
// The designers' notice of content problems that kept an edit out of the running game: a panel
// across the top of the screen listing each problem's file and JSON path and its message, over
// the game's own UI, until it is cleared.
//
// It is made of the engine's own widgets in a scene of its own, built in code when first needed,
// so it is drawn in the window and its text is traced ("label" lines) like any other. A
// single-mode scene load (a restart, the next level) removes every scene; Keep puts it back.

#include <string>
#include <vector>

#include "platform/content/ContentError.h"
#include "platform/core/Scene.h"
#include "platform/ui/Label.h"
#include "platform/ui/UiRect.h"

namespace Overhead {

class ProblemOverlay {
public:
    static constexpr const char* SceneName = "WatchProblems";
    // Problems past this many are counted on one more line instead of listed.
    static constexpr size_t MaxListed = 8;

    void Show(const std::vector<Engine::ContentProblem>& problems);
    void Clear();
    // Call once a frame, before it runs.
    void Keep();

private:
    void Build();
    void Apply();

    std::string text;
    int lines = 0;
    Engine::Ref<Engine::Scene> scene;
    Engine::Ref<Engine::Label> label;
    Engine::Ref<Engine::UiRect> panel;
};

}  // namespace Overhead
