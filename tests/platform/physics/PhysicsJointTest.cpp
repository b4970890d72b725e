#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joint.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace Engine;

namespace {

float DegreesBetween(const glm::vec3& a, const glm::vec3& b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

// A bar 1 m long whose middle hangs half a metre under a kinematic mount at 5 m, held to it by a
// fixed joint.
struct HungBar {
    RigidBody& mountBody;
    SceneObject& bar;
    RigidBody& barBody;
    FixedJoint& joint;
};

HungBar HangBar(Scene& scene) {
    SceneObject& mount = scene.CreateObject("Mount");
    mount.GetTransform().SetPosition({0, 5, 0});
    auto& mountBody = mount.AddComponent<RigidBody>();
    mountBody.SetIsKinematic(true);
    SceneObject& bar = scene.CreateObject("Bar");
    bar.GetTransform().SetPosition({0, 4.5f, 0});
    auto& barBody = bar.AddComponent<RigidBody>();
    bar.AddComponent<BoxCollider>().SetSize({0.1f, 1.0f, 0.1f});
    auto& joint = bar.AddComponent<FixedJoint>();
    joint.ConnectedBody = &mountBody;
    return {mountBody, bar, barBody, joint};
}

}  // namespace

// A bar hangs by its top end from a kinematic mount and is struck sideways: the joint keeps the
// end on the mount and the bar within the joint's limits.
TEST(PhysicsJoint, JointsHoldTheirAnchorAndTheirLimits) {
    struct Case {
        const char* name;
        std::function<Joint&(SceneObject&)> add;
        float maxSwing;    // degrees away from hanging straight down
        bool stayInPlane;  // turns about the hinge's Z axis only
    };
    const Case cases[] = {
        {"hinge, ±30°",
         [](SceneObject& o) -> Joint& {
             auto& j = o.AddComponent<HingeJoint>();
             j.Axis = {0, 0, 1};
             j.LowerLimit = -30;
             j.UpperLimit = 30;
             return j;
         },
         30.0f, true},
        {"cone twist, 20° swing",
         [](SceneObject& o) -> Joint& {
             auto& j = o.AddComponent<ConeTwistJoint>();
             j.Axis = {0, -1, 0};
             j.SwingLimit = 20;
             j.TwistLimit = 10;
             return j;
         },
         20.0f, false},
        {"fixed", [](SceneObject& o) -> Joint& { return o.AddComponent<FixedJoint>(); }, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        PhysicsWorld physics(runtime);
        Scene& scene = runtime.CreateScene("Test");
        SceneObject& mount = scene.CreateObject("Mount");
        mount.GetTransform().SetPosition({0, 5, 0});
        auto& mountBody = mount.AddComponent<RigidBody>();
        mountBody.SetIsKinematic(true);
        mount.AddComponent<BoxCollider>().SetSize({0.3f, 0.1f, 0.3f});

        SceneObject& bar = scene.CreateObject("Bar");
        bar.GetTransform().SetPosition({0, 4.95f, 0});
        auto& barBody = bar.AddComponent<RigidBody>();
        auto& shape = bar.AddComponent<BoxCollider>();
        shape.SetSize({0.1f, 1.0f, 0.1f});
        shape.SetCenter({0, -0.5f, 0});
        Joint& joint = c.add(bar);
        joint.ConnectedBody = &mountBody;
        runtime.RunFrames(2);  // at least one physics step
        ASSERT_TRUE(joint.IsActing());

        barBody.AddForce({3, 0, 3}, ForceMode::Impulse);
        float widest = 0.0f;
        float furthest = 0.0f;
        float offPlane = 0.0f;
        for (int frame = 0; frame < 120; ++frame) {
            runtime.RunFrame();
            const Transform& t = bar.GetTransform();
            widest = std::max(widest, DegreesBetween(t.Up(), {0, 1, 0}));
            furthest = std::max(furthest, glm::distance(t.Position(), glm::vec3(0, 4.95f, 0)));
            offPlane = std::max(offPlane, std::abs(t.Up().z));
        }
        EXPECT_LT(widest, c.maxSwing + 5.0f) << "limits are a little soft, never loose";
        if (c.maxSwing > 0.0f) {
            EXPECT_GT(widest, c.maxSwing * 0.5f) << "the blow did swing it";
        }
        EXPECT_LT(furthest, 0.05f) << "the top end stays on the mount";
        if (c.stayInPlane) {
            EXPECT_LT(offPlane, 0.03f);
        }

        // Without the joint the bar falls.
        joint.SetEnabled(false);
        EXPECT_FALSE(joint.IsActing());
        runtime.RunFrames(30);
        EXPECT_LT(bar.GetTransform().Position().y, 4.0f);
    }
}

// A joint acts through its object's body as it is now: it lets go when that body is destroyed and
// takes hold again through a body added later.
TEST(PhysicsJoint, AJointFollowsItsObjectLosingAndGainingABody) {
    Runtime runtime;
    PhysicsWorld physics(runtime);
    const auto [mountBody, bar, barBody, joint] = HangBar(runtime.CreateScene("Test"));
    runtime.RunFrames(2);
    ASSERT_TRUE(joint.IsActing());

    runtime.Destroy(*bar.GetComponent<RigidBody>());
    runtime.RunFrames(2);
    EXPECT_FALSE(joint.IsActing());

    bar.AddComponent<RigidBody>();
    runtime.RunFrames(30);
    EXPECT_TRUE(joint.IsActing());
    EXPECT_NEAR(bar.GetTransform().Position().y, 4.5f, 0.05f) << "held where it hangs, not falling";
}

// Whether a joint acts is judged again after each change that bears on it, however long its
// bodies stood still before: the object's body changing kind, the connected body changing kind,
// leaving the world or being replaced.
TEST(PhysicsJoint, AJointIsJudgedAgainAfterItsBodiesStoodStill) {
    struct Case {
        const char* name;
        bool barKinematic;  // before the change
        bool actsBefore;
        std::function<void(RigidBody& bar, RigidBody& mount, Joint& joint, RigidBody& spare)> change;
        bool actsAfter;
    };
    const Case cases[] = {
        {"the object's body turns dynamic", true, false,
         [](RigidBody& bar, RigidBody&, Joint&, RigidBody&) { bar.SetIsKinematic(false); }, true},
        {"the object's body turns kinematic", false, true,
         [](RigidBody& bar, RigidBody&, Joint&, RigidBody&) { bar.SetIsKinematic(true); }, false},
        {"the connected body turns dynamic", true, false,
         [](RigidBody&, RigidBody& mount, Joint&, RigidBody&) { mount.SetIsKinematic(false); }, true},
        {"the connected body is switched off", false, true,
         [](RigidBody&, RigidBody& mount, Joint&, RigidBody&) { mount.SetEnabled(false); }, false},
        {"the connected body is replaced by a dynamic one", true, false,
         [](RigidBody&, RigidBody&, Joint& joint, RigidBody& spare) { joint.ConnectedBody = &spare; }, true},
        {"the connected body is let go", false, true,
         [](RigidBody&, RigidBody&, Joint& joint, RigidBody&) { joint.ConnectedBody = nullptr; }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime runtime;
        PhysicsWorld physics(runtime);
        Scene& scene = runtime.CreateScene("Test");
        const auto [mountBody, bar, barBody, joint] = HangBar(scene);
        barBody.SetIsKinematic(c.barKinematic);
        SceneObject& spare = scene.CreateObject("Spare");
        spare.GetTransform().SetPosition({3, 5, 0});
        auto& spareBody = spare.AddComponent<RigidBody>();
        spareBody.SetUseGravity(false);
        runtime.RunFrames(10);
        ASSERT_EQ(joint.IsActing(), c.actsBefore);

        c.change(barBody, mountBody, joint, spareBody);
        runtime.RunFrames(2);
        EXPECT_EQ(joint.IsActing(), c.actsAfter);
    }
}
