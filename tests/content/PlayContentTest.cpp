#include <gtest/gtest.h>

#include <set>
#include <string>

#include "gameplay/people/PeopleMovement.h"
#include "gameplay/throwables/ScooterEvent.h"
#include "gameplay/throwables/ThrowableObject.h"
#include "platform/navigation/NavMeshAgent.h"
#include "platform/physics/Collider.h"
#include "tests/support/ShippedWorld.h"

using namespace Engine;
using namespace GameAssets::Scripts;

// Every level gives the character something to do: throwables of levels 1 to 3, two or more people
// whose agents stand on the level's mesh, a scooter with its rider, and a finish line.
TEST(PlayContent, EveryLevelHasThrowablesPeopleAScooterAndAFinishLine) {
    for (int n = 1; n <= 5; ++n) {
        const std::string name = "Level" + std::to_string(n);
        SCOPED_TRACE(name);
        GameTest::ShippedWorld world;
        world.runtime.LoadScene(name, LoadMode::Additive);
        world.runtime.RunFrames(3);
        Scene& level = *world.runtime.GetSceneByName(name);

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
        EXPECT_EQ(levels, (std::set<int>{1, 2, 3}));
        EXPECT_GE(people, 2);
        EXPECT_GE(riders, 1);
        EXPECT_EQ(finishes, 1);
    }
}
