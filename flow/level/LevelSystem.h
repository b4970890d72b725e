#pragma once
// Which level the player is on: levels grouped into chapters, plus a running level number for the
// player (the "virtual" level) that keeps counting after the last chapter wraps to the restart
// point.
//
// The three indices live in fields for the run and are mirrored in the preferences store under
// "level", "chapter" and "virtualLevel". The enable step reads them; every later change writes
// at once, and the writes of one operation (a move to the next level, say) land in one
// transaction, so no crash leaves a position of two different steps on disk. The index setters
// clamp the field to the chapters and levels that exist but write the value as passed, so a saved
// position beyond the present content is remembered in full while the run plays the nearest
// existing one. A saved position that still names no level once read (a save from larger
// content) plays the last level of its chapter, with one warning.
//
// Contracts: chapters must not be empty. An empty chapter clamps its level index to -1, and
// every lookup that would read outside the lists (Current, a count of a chapter that does not
// exist) throws std::out_of_range instead.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "flow/level/Level.h"
#include "framework/events/GameEvents.h"
#include "platform/core/Asset.h"

namespace Engine {
class TypeRegistry;
}
namespace GameAssets::Scripts {
void RegisterLevelTypes(Engine::TypeRegistry& registry);
}

namespace VornFramework {

// One chapter: its levels in play order.
struct SubLevel {
    const std::vector<Engine::Ref<Level>>& Levels() const { return levels; }

    std::vector<Engine::Ref<Level>> levels;
};

class LevelSystem : public Engine::Asset {
public:
    OVERHEAD_TYPE("VornFramework.LevelSystem")
    using SubLevel = VornFramework::SubLevel;

    static constexpr std::string_view levelKey = "level";
    static constexpr std::string_view chapterKey = "chapter";
    static constexpr std::string_view virtualLevel = "virtualLevel";

    void OnEnable() override;

    virtual int32_t LevelCountInChapter() const;
    virtual int32_t CurrentChapterIndex() const { return currentChapterIndex; }
    virtual int32_t CurrentLevelIndexInChapter() const { return currentLevelIndexInChapter; }
    // Global and 0-based: the levels of every earlier chapter plus the index inside this one.
    virtual int32_t CurrentLevelIndex() const;
    int32_t VirtualLevelIndexForUI() const { return virtualLevelIndexForUI; }
    int32_t TotalLevelCount() const;
    // May be absent when the designers left the entry empty.
    Engine::Ref<Level> Current() const;

    // The last level of the last chapter moves on to the restart point. Raises onLevelPassed with
    // the new level index and, at the end of a chapter, then onChapterPassed with the new chapter.
    void ProceedToNextLevel();
    // Raises nothing; the first level of the first chapter moves back to the restart point and the
    // running number may go below 0.
    void ProceedToPreviousLevel();
    void ResetLevel();
    void ResetChapter();
    // The running number becomes the global index of the clamped position.
    void SetLevel(int32_t chapter, int32_t level);

    std::vector<SubLevel> levels;
    Engine::Ref<Tessel::GameEventBase> onLevelsReset;
    Engine::Ref<Tessel::GameEventBase> onChapterReset;
    Engine::Ref<Tessel::IntGameEvent> onLevelPassed;
    Engine::Ref<Tessel::IntGameEvent> onChapterPassed;
    int32_t restartChapterIndex = 0;
    int32_t restartLevelIndex = 0;

private:
    friend void GameAssets::Scripts::RegisterLevelTypes(Engine::TypeRegistry& registry);

    void SetCurrentLevelIndexInChapter(int32_t value);
    void SetCurrentChapterIndex(int32_t value);
    void SetVirtualLevelIndexForUI(int32_t value);
    const SubLevel& Chapter(int32_t index) const;
    void KeepPlayable();
    // Runs one step of the progression: its saved writes land in one transaction, and a step that
    // throws half-way leaves the fields and the saved values as they were before it.
    void AsOneStep(const std::function<void()>& step);

    int32_t currentLevelIndexInChapter = 0;
    int32_t currentChapterIndex = 0;
    int32_t virtualLevelIndexForUI = 0;
};

// The running number counts with two's-complement wrap-around, so saved extremes stay defined.
constexpr int32_t WrappingAdd(int32_t value, int32_t delta) {
    return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(delta));
}

}  // namespace VornFramework
