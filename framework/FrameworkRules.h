#pragma once
// The designers' rules that the framework's scene components depend on, for `overhead validate`.

#include <string>
#include <vector>

#include "platform/content/ContentReview.h"

namespace Tessel {

// Reports `field` of `where` when the reference is unset: for set-up mistakes that would
// otherwise show only as a silent no-op or an error in play.
template <typename Reference>
void RequireReference(Engine::ContentReview& review, const Engine::Object& where, const std::string& field,
                      const Reference& reference) {
    if (!reference) review.Problem(where, "/fields/" + field, "'" + field + "' must be set");
}

// Contact raisers whose tag the project does not declare (they would never fire), the raisers
// and utilities whose target, channel or label is unset, and scene switches to a scene that is
// not in the build.
std::vector<Engine::ContentRule> FrameworkContentRules();

}  // namespace Tessel
