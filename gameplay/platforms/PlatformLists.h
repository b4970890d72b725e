#pragma once
// The authoring side of Platform.enemies: the list a platform should store is every Enemy on an
// active object among the platform's object and its descendants, in hierarchy order (an object
// before its children, siblings in order), as the level's scene file stands.
//
// Designers never keep the lists by hand: `overhead platforms` rewrites every stale list of the
// build's scenes, and `overhead validate` warns about each one it finds.

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/content/ContentReview.h"

namespace GameAssets::Scripts {

struct StalePlatformList {
    std::string file;        // relative to the content folder, e.g. "scenes/Level1.json"
    std::string jsonPath;    // of the Platform component
    std::string platform;    // the platform's scene path
    nlohmann::json enemies;  // the list it should store, as content references
};

// Every platform of the build's scenes whose stored list differs from its hierarchy.
std::vector<StalePlatformList> FindStalePlatformLists(Engine::ContentReview& review);

// Writes each list into its scene file below `contentRoot`; the files' other content is kept.
// Throws std::runtime_error naming a file that cannot be read, parsed or written.
void RewritePlatformLists(const std::string& contentRoot, const std::vector<StalePlatformList>& lists);

}  // namespace GameAssets::Scripts
