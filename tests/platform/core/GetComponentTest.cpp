#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

using namespace Engine;

namespace {

class Shape : public Component {
public:
    OVERHEAD_TYPE("Tests.Shape")
};
class Box final : public Shape {
public:
    OVERHEAD_TYPE("Tests.Box")
};
class Ball final : public Shape {
public:
    OVERHEAD_TYPE("Tests.Ball")
};
struct Glowing {
    virtual ~Glowing() = default;
    int glow = 7;
};
// A final type whose Component part does not start the object.
class Lamp final : public Glowing, public Component {
public:
    OVERHEAD_TYPE("Tests.Lamp")
};

}  // namespace

// A lookup by type finds the first component of that type or a subtype, final or not, whatever
// else the object holds, and not one marked for destruction.
TEST(GetComponent, FindsTheFirstOfTheTypeOrASubtypeThatIsNotBeingDestroyed) {
    Runtime runtime;
    SceneObject* object = nullptr;
    runtime.CreateScene("Shapes", [&](Scene& s) { object = &s.CreateObject("Thing"); });
    Ball& ball = object->AddComponent<Ball>();
    Lamp& lamp = object->AddComponent<Lamp>();
    Box& box = object->AddComponent<Box>();

    EXPECT_EQ(object->GetComponent<Box>(), &box);
    EXPECT_EQ(object->GetComponent<Ball>(), &ball);
    EXPECT_EQ(object->GetComponent<Shape>(), &ball) << "the first of a base type";
    EXPECT_EQ(object->GetComponents<Shape>(), (std::vector<Shape*>{&ball, &box}));
    ASSERT_EQ(object->GetComponent<Lamp>(), &lamp);
    EXPECT_EQ(object->GetComponent<Lamp>()->glow, 7) << "the whole object, not its Component part";

    runtime.Destroy(ball);
    EXPECT_EQ(object->GetComponent<Ball>(), nullptr);
    EXPECT_EQ(object->GetComponent<Shape>(), &box);
    runtime.RunFrame();
    EXPECT_EQ(object->GetComponents<Ball>(), std::vector<Ball*>{});
    EXPECT_EQ(object->GetComponents<Box>(), std::vector<Box*>{&box});
}
