#include <gtest/gtest.h>

#include <set>

#include "gameplay/people/PeopleMovement.h"
#include "gameplay/throwables/ScooterEvent.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "tests/gameplay/ShippedWorld.h"

using namespace Engine;
using namespace GameAssets::Scripts;

// Every level gives the character something to do: throwables of every level from 1 up to 3 or
// more, so each level-up opens something, two or more people whose agents stand on the level's
// mesh, a scooter with its rider, and a finish line.
TEST(PlayContent, EveryLevelHasThrowablesPeopleAScooterAndAFinishLine) {
    GameTest::ForEachShippedLevel([](GameTest::ShippedWorld&, Scene& level) {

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
        EXPECT_GE(*levels.rbegin(), 3);
        EXPECT_EQ(levels.size(), static_cast<size_t>(*levels.rbegin())) << "no carry level without something it opens";
        EXPECT_GE(people, 2);
        EXPECT_GE(riders, 1);
        EXPECT_EQ(finishes, 1);
    });
}
