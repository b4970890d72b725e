/*
 * Joins a load's problems into the one text that what() returns, a line for each.
 */
#include "platform/content/ContentError.h"

namespace Engine {

namespace {
std::string Summary(const std::vector<ContentProblem>& problems) {
    std::string text;
    for (const ContentProblem& problem : problems) text += problem.ToString() + "\n";
    return text;
}
}  // namespace

// The base class is initialised first, so Summary reads the parameter before the member takes it
// by move.
ContentError::ContentError(std::vector<ContentProblem> problems)
    : std::runtime_error(Summary(problems)), problems(std::move(problems)) {}

}  // namespace Engine
