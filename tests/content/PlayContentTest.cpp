#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "flow/level/LevelSystem.h"
#include "gameplay/config/GameConfig.h"
#include "gameplay/people/PeopleMovement.h"
#include "gameplay/platforms/Platform.h"
#include "gameplay/throwables/ScooterEvent.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;
using namespace GameAssets::Scripts;

namespace {

// The 0-based chapter the level system puts a level scene in.
int ChapterOf(GameTest::ShippedWorld& world, const Scene& level) {
    for (const auto* system : world.runtime.Assets().AllOfType<VornFramework::LevelSystem>()) {
        for (size_t chapter = 0; chapter < system->levels.size(); ++chapter) {
            for (const auto& entry : system->levels[chapter].Levels()) {
                if (entry && entry->SceneNameToLoad() == level.Name()) return static_cast<int>(chapter);
            }
        }
    }
    ADD_FAILURE() << level.Name() << " is in no chapter";
    return -1;
}

}  // namespace

// Every level gives the character something to lift at once and a finish line, and no carry
// level without something it opens. Each chapter brings something new: from the second on,
// two or more people whose agents stand on the level's mesh and a scooter with its rider; in the
// third, heavier things (level 3 or more) that wait for the kills to raise the carry level.
TEST(PlayContent, EachChapterBringsItsThrowablesAndEveryLevelAFinishLine) {
    GameTest::ForEachShippedLevel([](GameTest::ShippedWorld& world, Scene& level) {
        const int chapter = ChapterOf(world, level);
        std::set<int> levels;
        int people = 0;
        int riders = 0;
        int finishes = 0;
        for (SceneObject* object : level.AllObjects()) {
            if (auto* person = object->GetComponent<PeopleMovement>()) {
                ++people;
                EXPECT_TRUE(person->navMeshAgent->IsOnNavMesh()) << object->Path();
            } else if (auto* throwable = object->GetComponent<ThrowableObject>()) {
                levels.insert(throwable->objLevel);
                EXPECT_TRUE(object->CompareTag("Throwable")) << object->Path();
            }
            if (auto* scooter = object->GetComponent<ScooterEvent>()) {
                riders += scooter->ragdollController && scooter->ragdollController->Owner().Parent() ? 1 : 0;
            }
            if (object->CompareTag("Finish")) {
                const auto* trigger = object->GetComponent<Collider>();
                finishes += trigger && trigger->IsTrigger() ? 1 : 0;
            }
        }
        ASSERT_FALSE(levels.empty());
        EXPECT_EQ(*levels.begin(), 1);
        EXPECT_EQ(levels.size(), static_cast<size_t>(*levels.rbegin()))
            << "no carry level without something it opens";
        EXPECT_EQ(finishes, 1);
        if (chapter >= 1) {
            EXPECT_GE(people, 2);
            EXPECT_GE(riders, 1);
        }
        if (chapter >= 2) {
            EXPECT_GE(*levels.rbegin(), 3);
        }
    });
}

// The load-time navigation mesh runs through every gate's opening (a raised bridge only stops
// bodies), so what keeps a platform's enemies from walking through the gate before it is a
// distance: while a gate is closed the character stays on its near side, and every enemy of the
// platforms beyond it must stand farther than the follow distance from there.
TEST(PlayContent, EveryLevelKeepsTheEnemiesBeyondAClosedGateOutOfChasingRange) {
    GameTest::ForEachShippedLevel([](GameTest::ShippedWorld&, Scene& level) {
        std::vector<const Platform*> platforms;
        for (SceneObject* object : level.AllObjects()) {
            if (const auto* platform = object->GetComponent<Platform>()) platforms.push_back(platform);
        }
        ASSERT_GE(platforms.size(), 2u);
        const float reach = GameConfig::Require().FollowDistance;
        const float pressedIn = 0.5f;  // how far a character running at a wall sinks into it
        for (const Platform* gate : platforms) {
            const float gateZ = gate->bridgeAnimation->GetTransform().Position().z;
            for (const Platform* beyond : platforms) {
                if (beyond->bridgeAnimation->GetTransform().Position().z <= gateZ) continue;
                for (const auto& enemy : beyond->enemies) {
                    EXPECT_GT(enemy->GetTransform().Position().z - (gateZ + pressedIn), reach)
                        << enemy->Owner().Path() << " is in reach of " << gate->Owner().Path()
                        << "'s closed gate";
                }
            }
        }
    });
}
