/*
 * Compares the enemy list stored by each platform in the build's scenes with the list its
 * hierarchy yields, and writes corrected lists back into the scene files. The search works on
 * built scenes and returns records that hold the file, the JSON path and the replacement list. The
 * rewrite needs only those records and edits the JSON on disk. The paths address the files as they
 * were reviewed, so no file may be restructured between the two calls.
 */
#include "gameplay/platforms/PlatformLists.h"

#include <fstream>
#include <map>
#include <stdexcept>

#include "gameplay/enemies/Enemy.h"
#include "gameplay/platforms/Platform.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

namespace GameAssets::Scripts {

namespace {

// Dormant builds keep only the written active flags, so the walk reads ActiveSelf.
void CollectEnemies(const Engine::SceneObject& object, std::vector<const Enemy*>& found) {
    // An inactive object cuts off its whole subtree, so an active child below it is left out too.
    if (!object.ActiveSelf()) return;
    for (const Enemy* enemy : object.GetComponents<Enemy>()) found.push_back(enemy);
    for (const Engine::SceneObject* child : object.Children()) CollectEnemies(*child, found);
}

nlohmann::json Reference(const Enemy& enemy) {
    return {{"object", enemy.Owner().Path()}, {"component", std::string(Enemy::StaticTypeName)}};
}

bool Matches(const Platform& platform, const std::vector<const Enemy*>& expected) {
    if (platform.enemies.size() != expected.size()) return false;
    for (size_t i = 0; i < expected.size(); ++i) {
        // Order counts: a stored B, A is stale where the hierarchy gives A, B.
        if (platform.enemies[i].Get() != expected[i]) return false;
    }
    return true;
}

}  // namespace

std::vector<StalePlatformList> FindStalePlatformLists(Engine::ContentReview& review) {
    std::vector<StalePlatformList> stale;
    for (const std::string& name : review.Settings().BuildScenes) {
        Engine::Scene* scene = review.BuiltScene(name);
        if (!scene) continue;
        for (Engine::SceneObject* object : scene->AllObjects()) {
            for (const Platform* platform : object->GetComponents<Platform>()) {
                std::vector<const Enemy*> expected;
                CollectEnemies(*object, expected);
                if (Matches(*platform, expected)) continue;
                // Starts as an array, so a platform without enemies gets [] rather than null.
                nlohmann::json list = nlohmann::json::array();
                for (const Enemy* enemy : expected) list.push_back(Reference(*enemy));
                const Engine::ContentLocation where = review.Location(*platform);
                stale.push_back({where.file, where.jsonPath, object->Path(), std::move(list)});
            }
        }
    }
    return stale;
}

void RewritePlatformLists(const std::string& contentRoot, const std::vector<StalePlatformList>& lists) {
    std::map<std::string, std::vector<const StalePlatformList*>> byFile;
    for (const StalePlatformList& list : lists) byFile[list.file].push_back(&list);
    // Files are replaced one after another; if a later one throws, the earlier ones keep their new
    // lists.
    for (const auto& [file, entries] : byFile) {
        const std::string path = contentRoot + "/" + file;
        // The ordered type keeps object keys as the file has them, where plain json would sort
        // them.
        nlohmann::ordered_json scene;
        {
            std::ifstream in(path);
            if (!in) throw std::runtime_error(path + ": cannot be read");
            // With exceptions off, a syntax error comes back as a discarded value, which the next
            // check reports with the path.
            scene = nlohmann::ordered_json::parse(in, nullptr, false);
            if (scene.is_discarded()) throw std::runtime_error(path + ": is not JSON");
        }
        for (const StalePlatformList* entry : entries) {
            scene[nlohmann::ordered_json::json_pointer(entry->jsonPath + "/fields/enemies")] = entry->enemies;
        }
        // Written beside the file and moved over it, so a failed write leaves the old file whole.
        const std::string scratch = path + ".new";
        {
            std::ofstream out(scratch, std::ios::trunc);
            out << scene.dump(2) << '\n';
            if (!out.flush()) throw std::runtime_error(scratch + ": cannot be written");
        }
        if (std::rename(scratch.c_str(), path.c_str()) != 0)
            throw std::runtime_error(path + ": cannot be replaced");
    }
}

}  // namespace GameAssets::Scripts
