/*
 * Formats a list of content problems into one block of text and shows it on a panel along the top
 * of the screen. Show stores the text and its line count, has Build make the scene if there is
 * none, and Apply pushes both into the widgets. An empty text means nothing to show. Build has to
 * come before Apply, which uses the references Build fills in.
 */
#include "app/ProblemOverlay.h"

#include "platform/core/Runtime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"

namespace Overhead {

namespace {
constexpr float LineHeight = 40.0f;  // screen units, for a font of FontSize
constexpr float FontSize = 30.0f;
constexpr float Padding = 24.0f;
}  // namespace

void ProblemOverlay::Show(const std::vector<Engine::ContentProblem>& problems) {
    text = "Not reloaded: " + std::to_string(problems.size()) +
           (problems.size() == 1 ? " content problem" : " content problems");
    lines = 1;
    for (size_t i = 0; i < problems.size() && i < MaxListed; ++i) {
        const Engine::ContentProblem& problem = problems[i];
        text += "\n" + problem.file + ":" + (problem.jsonPath.empty() ? "/" : problem.jsonPath) + "\n  " +
                problem.message;
        // The location and the message take a line each: one problem gives 1 + 2 = 3 lines, ten
        // give 1 + 16 + 1 = 18.
        lines += 2;
    }
    if (problems.size() > MaxListed) {
        text += "\n... and " + std::to_string(problems.size() - MaxListed) + " more (see the terminal)";
        ++lines;
    }
    if (!scene) Build();
    Apply();
}

void ProblemOverlay::Clear() {
    if (text.empty()) return;
    text.clear();
    lines = 0;
    // Without a scene there is nothing to hide, and the emptied text stops Keep from building one.
    if (scene) Apply();
}

void ProblemOverlay::Keep() {
    if (!text.empty() && !scene) {
        Build();
        Apply();
    }
}

void ProblemOverlay::Build() {
    scene = &Engine::Runtime::Current().CreateScene(SceneName, [this](Engine::Scene& built) {
        Engine::SceneObject& root = built.CreateObject(SceneName);
        root.AddComponent<Engine::Canvas>();
        Engine::SceneObject& back = built.CreateObject("Panel", &root);
        Engine::UiRect& rect = back.AddComponent<Engine::UiRect>();
        rect.Anchor = {0.5f, 1.0f};
        rect.Pivot = {0.5f, 1.0f};
        rect.Stretch = Engine::UiStretch::Horizontal;
        rect.SafeArea = true;
        Engine::Image& image = back.AddComponent<Engine::Image>();
        image.Color = {0.35f, 0.04f, 0.04f, 0.88f};
        image.RaycastTarget = false;  // play goes on under it
        Engine::SceneObject& words = built.CreateObject("Problems", &back);
        Engine::UiRect& fill = words.AddComponent<Engine::UiRect>();
        fill.Stretch = Engine::UiStretch::Both;
        fill.Size = {-2.0f * Padding, -2.0f * Padding};
        Engine::Label& shown = words.AddComponent<Engine::Label>();
        shown.FontSize = FontSize;
        panel = &rect;
        label = &shown;
    });
}

void ProblemOverlay::Apply() {
    // The width is relative to the stretched parent, so -48 leaves 24 at either side; three lines
    // give a height of 3 * 40 + 48 = 168.
    panel->Size = {-2.0f * Padding,
                   text.empty() ? 0.0f : LineHeight * static_cast<float>(lines) + 2.0f * Padding};
    panel->Owner().SetActive(!text.empty());
    label->SetText(text);
}

}  // namespace Overhead
