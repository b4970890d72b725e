#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/FrameworkTypes.h"
#include "framework/events/GameEvents.h"
#include "platform/content/ContentLoader.h"
#include "platform/content/EngineTypes.h"

using namespace Tessel;
namespace fs = std::filesystem;

namespace {

// A content folder written for one test and removed afterwards.
struct ContentFolder {
    fs::path root = fs::temp_directory_path() /
                    ("overhead-framework-content-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));

    ContentFolder() { fs::remove_all(root); }
    ~ContentFolder() { fs::remove_all(root); }

    void Write(const std::string& file, const std::string& text) const {
        fs::create_directories((root / file).parent_path());
        std::ofstream(root / file) << text;
    }
};

}  // namespace

// Designers leave notes on channels and listener components; the game loads them and plays on.
TEST(FrameworkContent, DesignerNotesOnChannelsAndListenersLoad) {
    const char* source = std::getenv("OVERHEAD_SOURCE_DIR");
    ASSERT_NE(source, nullptr) << "ctest sets OVERHEAD_SOURCE_DIR";
    ContentFolder content;
    fs::create_directories(content.root / "assets/channels");
    fs::copy_file(fs::path(source) / "content/assets/channels/GameStart.json", content.root / "assets/channels/GameStart.json");
    content.Write("project.json", R"({"buildScenes": ["Game"]})");
    content.Write("assets/channels/Score.json", R"({"type": "Tessel.IntGameEvent",
        "fields": {"DeveloperDescription": {"_value": "coins won"}}})");
    content.Write("scenes/Game.json", R"({"objects": [{"name": "Listeners", "components": [
        {"type": "Tessel.GameEventListener", "fields": {"_event": "assets/channels/GameStart",
            "DeveloperDescription": {"_value": "starts the music"}}},
        {"type": "Tessel.IntGameEventListener", "fields": {"_event": "assets/channels/Score",
            "DeveloperDescription": {"_value": "updates the counter"}}}]}]})");

    Engine::TypeRegistry registry;
    Engine::RegisterEngineTypes(registry);
    RegisterFrameworkTypes(registry);
    Engine::Runtime runtime;
    Engine::ContentLoader loader(registry, content.root);
    ASSERT_NO_THROW(loader.LoadProject(runtime));
    runtime.LoadScene("Game", Engine::LoadMode::Single);
    runtime.RunFrame();

    auto& start = dynamic_cast<GameEvent&>(runtime.Assets().Get("assets/channels/GameStart"));
    EXPECT_FALSE(start.DeveloperDescription._value.empty()) << "the shipped channel carries a note";
    EXPECT_EQ(dynamic_cast<IntGameEvent&>(runtime.Assets().Get("assets/channels/Score")).DeveloperDescription._value,
              "coins won");
    auto* listener = runtime.FindFirstActive<GameEventListener>();
    auto* typed = runtime.FindFirstActive<IntGameEventListener>();
    ASSERT_NE(listener, nullptr);
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(listener->DeveloperDescription._value, "starts the music");
    EXPECT_EQ(typed->DeveloperDescription._value, "updates the counter");
}
