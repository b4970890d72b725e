/*
 * Loads a small project through the content loader and checks that description text reaches the
 * live channel assets and listener components. The project is assembled in a temporary directory,
 * the engine and framework types are registered, and the project is loaded before its scene. One
 * frame runs before any field is read.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "framework/FrameworkTypes.h"
#include "framework/events/GameEvents.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/EngineTypes.h"
#include "tests/support/SourceTree.h"

using namespace Tessel;
namespace fs = std::filesystem;

// Designers leave notes on channels and listener components; the game loads them and plays on.
// The fixture (tests/framework/content) is completed with the shipped GameStart channel, whose
// note is the designers' own.
TEST(FrameworkContent, DesignerNotesOnChannelsAndListenersLoad) {
    const fs::path root =
        fs::temp_directory_path() / ("overhead-framework-content-" + std::to_string(::getpid()));
    // A directory left behind under the same process id has to go first: a recursive copy without
    // an overwrite option fails on files that already exist.
    fs::remove_all(root);
    fs::copy(GameTest::SourceDir() / "tests/framework/content", root, fs::copy_options::recursive);
    fs::copy_file(GameTest::ContentRoot() / "assets/channels/GameStart.json",
                  root / "assets/channels/GameStart.json");
    Engine::TypeRegistry registry;
    Engine::RegisterEngineTypes(registry);
    RegisterFrameworkTypes(registry);
    Engine::Runtime runtime;
    Engine::ContentLoader loader(registry, root);
    ASSERT_NO_THROW(loader.LoadProject(runtime));
    runtime.LoadScene("Game", Engine::LoadMode::Single);
    runtime.RunFrame();

    // Casting to a reference throws std::bad_cast when the asset was loaded as some other type, so
    // the type is checked along with the text.
    auto& start = dynamic_cast<GameEvent&>(runtime.Assets().Get("assets/channels/GameStart"));
    EXPECT_FALSE(start.DeveloperDescription._value.empty()) << "the shipped channel carries a note";
    EXPECT_EQ(dynamic_cast<IntGameEvent&>(runtime.Assets().Get("assets/channels/Score"))
                  .DeveloperDescription._value,
              "coins won");
    auto* listener = runtime.FindFirstActive<GameEventListener>();
    auto* typed = runtime.FindFirstActive<IntGameEventListener>();
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(listener->DeveloperDescription._value, "starts the music");
    EXPECT_EQ(typed->DeveloperDescription._value, "updates the counter");
    fs::remove_all(root);
}
