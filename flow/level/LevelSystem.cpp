/*
 * Tracks the player's place as a chapter index, a level index inside that chapter and a running
 * number, and moves it forwards, backwards or to a given spot. Each move runs as a lambda inside
 * AsOneStep and changes the place through the three setters, which update a field and its saved
 * value together. The level setter takes its limit from the chapter field, so the moves that
 * change both set the chapter first. OnEnable reads in the opposite order and lets KeepPlayable
 * settle the result.
 */
#include "flow/level/LevelSystem.h"

#include <stdexcept>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

namespace VornFramework {

namespace {

// The order of the tests matters for an empty list (count 0): a negative value becomes 0, any
// other becomes -1.
int32_t Clamp(int32_t value, int32_t count) {
    if (value < 0) return 0;
    if (value > count - 1) return count - 1;
    return value;
}

// Signed on purpose: for an empty list, count - 1 must come out as -1, not as a huge unsigned
// number.
int32_t Count(const std::vector<Engine::Ref<Level>>& list) { return static_cast<int32_t>(list.size()); }

Engine::Preferences& Prefs() { return Engine::Runtime::Current().Prefs(); }

}  // namespace

void LevelSystem::OnEnable() {
    AsOneStep([this] {
        // The level is clamped against the chapter the field holds before the saved chapter is read.
        SetCurrentLevelIndexInChapter(Prefs().GetInt(levelKey, 0));
        SetCurrentChapterIndex(Prefs().GetInt(chapterKey, 0));
        SetVirtualLevelIndexForUI(Prefs().GetInt(virtualLevel, 0));
    });
    // Needs both indices in place. Say the chapter field holds 0 (6 levels) and the save says
    // chapter 1 (3 levels), level 4: the level passes the first clamp as 4, the chapter becomes 1,
    // and this call lowers the level to 2.
    KeepPlayable();
}

void LevelSystem::KeepPlayable() {
    // That read order can leave a level index the final chapter does not have: a save from larger
    // content, or one whose level and chapter were written by different steps. The run then plays
    // the chapter's last level; the saved values stay, so growing content finds them again.
    if (levels.empty()) return;
    const int32_t count = LevelCountInChapter();
    if (count == 0 || currentLevelIndexInChapter < count) return;
    Engine::Log::Warning("The saved position (chapter index " +
                             std::to_string(Prefs().GetInt(chapterKey, 0)) + ", level index " +
                             std::to_string(Prefs().GetInt(levelKey, 0)) +
                             ") has no level in this game; playing level index " + std::to_string(count - 1) +
                             " of chapter index " + std::to_string(currentChapterIndex) + " instead",
                         LogContext());
    // Assigned directly because the setter would also overwrite the saved level.
    currentLevelIndexInChapter = count - 1;
}

void LevelSystem::AsOneStep(const std::function<void()>& step) {
    // The batch covers only the preferences, so the fields are copied here and put back by hand if
    // the step throws. Events raised inside a step count as part of it: an exception that escapes
    // a Raise undoes the move.
    Engine::Preferences::Batch batch(Prefs());
    const int32_t level = currentLevelIndexInChapter;
    const int32_t chapter = currentChapterIndex;
    const int32_t running = virtualLevelIndexForUI;
    try {
        step();
    } catch (...) {
        currentLevelIndexInChapter = level;
        currentChapterIndex = chapter;
        virtualLevelIndexForUI = running;
        throw;
    }
}

const SubLevel& LevelSystem::Chapter(int32_t index) const {
    if (index < 0 || index >= static_cast<int32_t>(levels.size())) {
        throw std::out_of_range("The level system has no chapter " + std::to_string(index) + " (it has " +
                                std::to_string(levels.size()) + ")");
    }
    return levels[static_cast<size_t>(index)];
}

int32_t LevelSystem::LevelCountInChapter() const { return Count(Chapter(currentChapterIndex).levels); }

// With chapters of 5, 3 and 4 levels, level index 1 of chapter index 2 gives 5 + 3 + 1 = 9.
int32_t LevelSystem::CurrentLevelIndex() const {
    int32_t index = 0;
    for (int32_t chapter = 0; chapter < currentChapterIndex; ++chapter)
        index += Count(Chapter(chapter).levels);
    return index + currentLevelIndexInChapter;
}

int32_t LevelSystem::TotalLevelCount() const {
    int32_t total = 0;
    for (const SubLevel& chapter : levels) total += Count(chapter.levels);
    return total;
}

Engine::Ref<Level> LevelSystem::Current() const {
    const SubLevel& chapter = Chapter(CurrentChapterIndex());
    const int32_t level = CurrentLevelIndexInChapter();
    if (level < 0 || level >= Count(chapter.levels)) {
        throw std::out_of_range("Chapter " + std::to_string(CurrentChapterIndex()) + " has no level " +
                                std::to_string(level) + " (it has " + std::to_string(chapter.levels.size()) +
                                ")");
    }
    return chapter.levels[static_cast<size_t>(level)];
}

void LevelSystem::SetCurrentLevelIndexInChapter(int32_t value) {
    currentLevelIndexInChapter = Clamp(value, LevelCountInChapter());
    Prefs().SetInt(levelKey, value);
}

void LevelSystem::SetCurrentChapterIndex(int32_t value) {
    currentChapterIndex = Clamp(value, static_cast<int32_t>(levels.size()));
    Prefs().SetInt(chapterKey, value);
}

void LevelSystem::SetVirtualLevelIndexForUI(int32_t value) {
    // Not clamped, since this number may run past the level count or below 0.
    virtualLevelIndexForUI = value;
    Prefs().SetInt(virtualLevel, value);
}

void LevelSystem::ProceedToNextLevel() {
    AsOneStep([&] {
        // With chapters of 3 and 2 levels, chapter 0 level 2 leads to chapter 1 level 0, raising 0
        // and then 1; chapter 1 level 1 leads to the restart point.
        if (CurrentLevelIndexInChapter() == LevelCountInChapter() - 1) {
            if (CurrentChapterIndex() == static_cast<int32_t>(levels.size()) - 1) {
                SetCurrentChapterIndex(restartChapterIndex);
                SetCurrentLevelIndexInChapter(restartLevelIndex);
            } else {
                SetCurrentChapterIndex(CurrentChapterIndex() + 1);
                SetCurrentLevelIndexInChapter(0);
            }
            onLevelPassed->Raise(CurrentLevelIndexInChapter());
            onChapterPassed->Raise(CurrentChapterIndex());
        } else {
            SetCurrentLevelIndexInChapter(CurrentLevelIndexInChapter() + 1);
            onLevelPassed->Raise(CurrentLevelIndexInChapter());
        }
        // Comes after the events, so their listeners still read the old running number.
        SetVirtualLevelIndexForUI(WrappingAdd(virtualLevelIndexForUI, 1));
    });
}

void LevelSystem::ProceedToPreviousLevel() {
    AsOneStep([&] {
        if (CurrentLevelIndexInChapter() != 0) {
            SetCurrentLevelIndexInChapter(CurrentLevelIndexInChapter() - 1);
        } else if (CurrentChapterIndex() != 0) {
            SetCurrentChapterIndex(CurrentChapterIndex() - 1);
            // The count is now that of the chapter just entered: stepping back into one with 3
            // levels lands on index 2.
            SetCurrentLevelIndexInChapter(LevelCountInChapter() - 1);
        } else {
            SetCurrentChapterIndex(restartChapterIndex);
            SetCurrentLevelIndexInChapter(restartLevelIndex);
        }
        SetVirtualLevelIndexForUI(WrappingAdd(virtualLevelIndexForUI, -1));
    });
}

void LevelSystem::ResetLevel() {
    // The chapter stays as it is; only the level index and the running number return to 0.
    AsOneStep([&] {
        SetCurrentLevelIndexInChapter(0);
        SetVirtualLevelIndexForUI(0);
        onLevelsReset->Raise();
    });
}

void LevelSystem::ResetChapter() {
    AsOneStep([&] {
        SetCurrentChapterIndex(0);
        onChapterReset->Raise();
    });
}

void LevelSystem::SetLevel(int32_t chapter, int32_t level) {
    AsOneStep([&] {
        SetCurrentChapterIndex(chapter);
        SetCurrentLevelIndexInChapter(level);
        // Must come last, as it is computed from both clamped fields. With chapters of 5 and 3
        // levels, SetLevel(1, 9) plays level index 2, saves 9 and sets the running number to 5 + 2
        // = 7.
        SetVirtualLevelIndexForUI(CurrentLevelIndex());
    });
}

}  // namespace VornFramework
