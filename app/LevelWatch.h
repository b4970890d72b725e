#pragma once
// `overhead --watch`: designers see their edits of the level being played at once.
//
// A few times a second (of game time) it looks at the files of the level in play: its scene file
// and every template that scene instances or names, nested templates included. When one has been
// edited it checks the content as `overhead validate` does, with the edited files read afresh,
// and then either
//  - with no problems, reloads the level in place (only the level scene: the character, the
//    cameras and the panels stay where they are) from exactly the content it checked, or
//  - keeps the level as it is and shows the problems (ProblemOverlay), until an edit is taken.
// Either way it says so on stderr and in the trace: "watch" (the files it follows),
// "watch_reload" (files, whether the level was in play, camera pose when asked), "watch_reloaded"
// (camera pose once the fresh level has run a frame), "watch_problems" (files, problems). A
// broken edit never reaches the running game: the game keeps building from the content it last
// took.
//
// A level in play (started in this game scene, not yet ended) is reloaded in play: the fresh
// level starts at once, as the level it replaces had, with no second start for the rest of the
// game. A level that has not started, or has ended, is reloaded waiting for its start.

#include <filesystem>
#include <string>
#include <vector>

#include "app/FileWatch.h"
#include "app/ProblemOverlay.h"
#include "framework/events/GameEventBase.h"
#include "platform/content/ContentLoader.h"
#include "platform/streams/Observable.h"

namespace GameAssets::Scripts {
class LevelLoader;
}

namespace Overhead {

class LevelWatch {
public:
    static constexpr double PollInterval = 0.25;  // seconds of game time

    LevelWatch(Engine::Runtime& runtime, Engine::ContentLoader& loader) : runtime(runtime), loader(loader) {}

    // Call before each frame.
    void BeforeFrame();

private:
    // The content files (relative to the content folder) that the build scene `sceneName` depends
    // on as they are on disk: its own file first, then every template it uses, directly or
    // through other templates. Files that do not read as JSON add nothing beyond themselves.
    static std::vector<std::string> FilesOfScene(const std::filesystem::path& contentRoot,
                                                 const std::string& sceneName);
    void Follow(const Engine::Scene& level, bool keepOthers);
    void TakeEdit(GameAssets::Scripts::LevelLoader& levelLoader,
                  const std::vector<std::filesystem::path>& edited);
    std::string Relative(const std::filesystem::path& file) const;
    // Keeps listening to the start and the end of the registry's game, whose channels may change
    // with the game scene.
    void FollowPlay();

    Engine::Runtime& runtime;
    Engine::ContentLoader& loader;
    FileWatch files;
    ProblemOverlay overlay;
    Engine::Ref<Engine::Scene> followed;
    std::string followedName;
    double nextPoll = 0.0;
    bool reloading = false;       // until the rebuilt level is in place
    int framesUntilReported = 0;  // after a reload: frames the fresh level runs before it is reported
    std::string reloadedName;
    Engine::Ref<Tessel::GameEventBase> heardStart;  // the GameStart channel listened to
    Engine::SubscriptionBag playEvents;
    Engine::Ref<Engine::Scene> playedIn;  // the game scene whose level is in play; absent otherwise
};

}  // namespace Overhead
