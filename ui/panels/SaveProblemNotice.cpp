/*
 * Polls the preferences store for its problem on enable and on each update, and rewrites the label
 * only when the problem differs from the one last shown.
 */
#include "ui/panels/SaveProblemNotice.h"

#include <string_view>

#include "platform/core/Runtime.h"

namespace GameAssets::Scripts {

namespace {

// Fills lines greedily. With width 10, "cannot save now" breaks after "cannot" (6 + 1 + 4 = 11),
// then keeps "save now" together. A word longer than the width stays whole.
std::string BreakLines(std::string_view message, size_t width) {
    std::string text;
    size_t lineLength = 0;
    while (!message.empty()) {
        const size_t space = message.find(' ');
        const std::string_view word = message.substr(0, space);
        if (lineLength > 0 && lineLength + 1 + word.size() > width) {
            text += '\n';
            lineLength = 0;
        } else if (lineLength > 0) {
            text += ' ';
            ++lineLength;
        }
        text += word;
        lineLength += word.size();
        message = space == std::string_view::npos ? std::string_view{} : message.substr(space + 1);
    }
    return text;
}

}  // namespace

void SaveProblemNotice::Show() {
    const std::optional<std::string>& problem = Engine::Runtime::Current().Prefs().SaveProblem();
    if (problem == shown) return;
    shown = problem;
    // Zero or less means no breaking: no line can outgrow the whole message.
    const size_t width =
        charactersPerLine > 0 ? static_cast<size_t>(charactersPerLine) : problem.value_or("").size();
    text->SetText(problem ? BreakLines(*problem, width) : std::string());
}

}  // namespace GameAssets::Scripts
