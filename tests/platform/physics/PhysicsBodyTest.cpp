/*
 * Checks rigid bodies, colliders and queries of the physics world against results worked out by
 * hand. Most tests build a fixture holding a runtime, a world and a scene, place boxes in it, then
 * run either single physics steps or ordinary frames of 1/60 s and read poses back from the
 * objects' transforms. Code and physics both write those transforms, so several tests check which
 * side wins for dynamic, kinematic, sleeping and static objects. The last tests cover
 * repeatability and the lifetime of world and runtime.
 */
#include <btBulletDynamicsCommon.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace Engine;

namespace {

// Frame length that makes one frame equal one physics step, and the dt in the expected velocities
// below.
constexpr float Step = Runtime::PhysicsStep;

// A runtime with a physics world and an empty scene. The order of members matters: the world needs
// the runtime when it is built and is destroyed before it. Since the world exists before the
// scene, bodies and colliders find it when they are added. References returned by the helpers
// belong to scene objects and end with the fixture.
struct Fixture {
    Runtime runtime;
    PhysicsWorld physics{runtime};
    Scene& scene = runtime.CreateScene("Test");

    // A unit box with a body, `kinematic` or dynamic.
    RigidBody& Body(const char* name, const glm::vec3& position, bool kinematic = false) {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& body = o.AddComponent<RigidBody>();
        body.SetIsKinematic(kinematic);
        o.AddComponent<BoxCollider>();
        return body;
    }
    BoxCollider& Static(const char* name, const glm::vec3& position, const glm::vec3& size) {
        SceneObject& o = scene.CreateObject(name);
        o.GetTransform().SetPosition(position);
        auto& box = o.AddComponent<BoxCollider>();
        box.SetSize(size);
        return box;
    }
    // Exactly one physics step.
    void StepOnce() { runtime.RunFrame(Step); }
};

glm::vec3 PositionOf(const RigidBody& body) { return body.Owner().GetTransform().Position(); }

TEST(PhysicsBody, ForceModesChangeVelocityAtOnceOrOverTheNextStep) {
    struct Case {
        const char* name;
        bool torque;
        ForceMode mode;
        float mass;
        float amount;     // along X
        float atOnce;     // velocity (or angular velocity) right after the call
        float afterStep;  // after one step
    };
    const Case cases[] = {
        {"impulse", false, ForceMode::Impulse, 2, 4, 2, 2},                 // J / m
        {"velocity change", false, ForceMode::VelocityChange, 2, 4, 4, 4},  // whatever the mass
        {"force", false, ForceMode::Force, 2, 4, 0, 4.0f / 2 * Step},       // F / m × dt
        {"acceleration", false, ForceMode::Acceleration, 2, 4, 0, 4 * Step},
        // A unit box of mass 2 has the moment of inertia 2 × (1 + 1) / 12 = 1/3 about each axis.
        {"torque impulse", true, ForceMode::Impulse, 2, 1, 3, 3},
        {"torque force", true, ForceMode::Force, 2, 1, 0, 3 * Step},
        {"angular velocity change", true, ForceMode::VelocityChange, 2, 1, 1, 1},
        {"angular acceleration", true, ForceMode::Acceleration, 2, 5, 0, 5 * Step},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world for each case, so no velocity or pending force carries over.
        Fixture f;
        RigidBody& body = f.Body("Box", {0, 0, 0});
        // Gravity and angular drag would change the velocities that the table gives exactly.
        body.SetUseGravity(false);
        body.SetAngularDrag(0);
        body.SetMass(c.mass);
        auto read = [&] { return c.torque ? body.AngularVelocity().x : body.Velocity().x; };
        if (c.torque) {
            body.AddTorque({c.amount, 0, 0}, c.mode);
        } else {
            body.AddForce({c.amount, 0, 0}, c.mode);
        }
        EXPECT_NEAR(read(), c.atOnce, 1e-4f);
        f.StepOnce();
        EXPECT_NEAR(read(), c.afterStep, 1e-4f);
        // A second step without another call: a force that was not cleared after its step would
        // add its share again.
        f.StepOnce();
        EXPECT_NEAR(read(), c.afterStep, 1e-4f) << "forces last for one step only";
    }
}

TEST(PhysicsBody, SleepingBodiesStayPutUntilWoken) {
    Fixture f;
    RigidBody& body = f.Body("Box", {0, 10, 0});
    body.Sleep();
    EXPECT_TRUE(body.IsSleeping());
    f.runtime.RunFrames(10);
    // Compared exactly, since a sleeping body must not be moved at all, not even by rounding.
    EXPECT_EQ(PositionOf(body).y, 10.0f);

    body.WakeUp();
    EXPECT_FALSE(body.IsSleeping());
    f.runtime.RunFrames(10);
    // Ten frames are 1/6 s, in which free fall at 9.8 m/s² covers about 0.14.
    EXPECT_LT(PositionOf(body).y, 9.9f);

    // The body is falling at this point. Reading exactly 1 after the impulse shows that sleeping
    // dropped the fall speed, and relies on the default mass being 1.
    body.Sleep();
    body.AddForce({0, 1, 0}, ForceMode::Impulse);
    EXPECT_FALSE(body.IsSleeping()) << "a force wakes the body";
    EXPECT_FLOAT_EQ(body.Velocity().y, 1.0f);

    // A kinematic body asked to sleep is still asleep once it turns dynamic, until woken.
    RigidBody& part = f.Body("Part", {5, 10, 0}, true);
    part.Sleep();
    part.SetIsKinematic(false);
    EXPECT_TRUE(part.IsSleeping());
    f.runtime.RunFrames(10);
    EXPECT_EQ(PositionOf(part).y, 10.0f);
    part.WakeUp();
    // At mass 1 this gives 10 m/s along -Z, about 1.7 in ten frames, enough to pass the limit of
    // -1.
    part.AddForce({0, 0, -10}, ForceMode::Impulse);
    f.runtime.RunFrames(10);
    EXPECT_LT(PositionOf(part).y, 9.9f);
    EXPECT_LT(PositionOf(part).z, -1.0f);
}

// A dynamic body's pose belongs to physics: a sleeping one stays where it is in the world, and
// asleep, while the body it was put under after it fell asleep moves, in every frame.
TEST(PhysicsBody, ASleepingBodyStaysPutWhileTheBodyItWasPutUnderMoves) {
    Fixture f;
    RigidBody& carrier = f.Body("Carrier", {0, 10, 0});  // made first, so pulled first
    carrier.SetUseGravity(false);
    RigidBody& crate = f.Body("Crate", {3, 10, 0});
    crate.Sleep();
    f.runtime.RunFrames(5);
    // The flag keeps the crate's world pose, so it must still read (3, 10, 0) although its local
    // pose is now relative to the carrier.
    crate.Owner().SetParent(&carrier.Owner(), true);
    carrier.SetVelocity({0, 0, 2});
    for (int frame = 0; frame < 30; ++frame) {
        f.runtime.RunFrame();
        // Checked in every frame and without tolerance, because a crate that is dragged along for
        // one frame and then put back would pass a check made only at the end.
        ASSERT_EQ(PositionOf(crate), glm::vec3(3, 10, 0)) << "frame " << frame;
    }
    // Half a second at 2 m/s is 1 m, which proves the carrier really moved while the crate stood
    // still.
    EXPECT_GT(PositionOf(carrier).z, 0.9f);
    EXPECT_TRUE(crate.IsSleeping());
}

// A living character's ragdoll part: kinematic, asleep, its collider off. It costs the
// simulation nothing while its bone moves it, and once woken it falls from where the bone left it.
TEST(PhysicsBody, AKinematicBodyAsleepWithoutColliderStaysOutOfTheSimulationUntilWoken) {
    Fixture f;
    f.Static("Ground", {0, -0.5f, 0}, {20, 1, 20});
    RigidBody& part = f.Body("Part", {0, 3, 0}, true);
    BoxCollider& shape = *part.Owner().GetComponent<BoxCollider>();
    // Counted while the part is still in Bullet's world and then reduced by one, so this is the
    // number of objects without the part.
    const int ground = f.physics.NativeWorld().getNumCollisionObjects() - 1;
    shape.SetEnabled(false);
    part.Sleep();
    f.StepOnce();
    EXPECT_EQ(f.physics.NativeWorld().getNumCollisionObjects(), ground) << "out of Bullet's world";
    // Moves the object the way a bone would, ending at x = 1. The part must not rejoin the world
    // because its transform is written.
    for (int i = 1; i <= 10; ++i) {
        part.Owner().GetTransform().SetPosition({0.1f * static_cast<float>(i), 3, 0});
        f.StepOnce();
    }
    EXPECT_EQ(f.physics.NativeWorld().getNumCollisionObjects(), ground);

    // All three changes come before the next step: the collider gives the part a shape, turning it
    // dynamic lets it fall, and waking ends its sleep.
    shape.SetEnabled(true);
    part.SetIsKinematic(false);
    part.WakeUp();
    f.StepOnce();
    EXPECT_EQ(f.physics.NativeWorld().getNumCollisionObjects(), ground + 1);
    EXPECT_NEAR(PositionOf(part).x, 1.0f, 1e-4f) << "starts where its object was put";
    f.runtime.RunFrames(120);
    // The ground's top is at y = 0, so a unit box rests with its centre at 0.5. The fall of 2.5 m
    // takes about 0.7 s of the 2 s run.
    EXPECT_NEAR(PositionOf(part).y, 0.5f, 0.05f) << "falls onto the ground";
    EXPECT_NEAR(PositionOf(part).x, 1.0f, 0.05f);
}

TEST(PhysicsBody, FrozenAxesNeitherMoveNorTurn) {
    Fixture f;
    RigidBody& body = f.Body("Box", {0, 5, 0});
    body.SetConstraints(RigidBodyConstraints::FreezePositionY | RigidBodyConstraints::FreezeRotationX |
                        RigidBodyConstraints::FreezeRotationY);
    body.SetAngularDrag(0);
    body.SetVelocity({0, 3, 2});
    body.SetAngularVelocity({3, 3, 3});
    // Frozen components are removed as soon as the velocity is set, before any step.
    EXPECT_EQ(body.Velocity(), glm::vec3(0, 0, 2));
    EXPECT_EQ(body.AngularVelocity(), glm::vec3(0, 0, 3));
    f.runtime.RunFrames(30);  // half a second, with gravity
    const Transform& t = body.Owner().GetTransform();
    EXPECT_FLOAT_EQ(t.Position().y, 5.0f);
    // 2 m/s for half a second.
    EXPECT_NEAR(t.Position().z, 1.0f, 0.05f);
    EXPECT_NEAR(glm::dot(t.Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-4f) << "turned about Z only";
    // 3 rad/s for half a second is 1.5 rad, so the right axis has turned about 86° and its dot
    // product with X is near 0.07. Drag is off to keep this rate.
    EXPECT_LT(glm::dot(t.Right(), glm::vec3(1, 0, 0)), 0.5f);
}

// A body turns about its shapes' centre, wherever its object's origin is, and keeps its object
// where the shapes say.
TEST(PhysicsBody, OffsetShapesTurnAboutTheirOwnCentre) {
    Fixture f;
    // Without gravity the centre of the shape has no reason to move, so any drift comes from
    // turning about the wrong point.
    f.physics.SetGravity({0, 0, 0});
    SceneObject& o = f.scene.CreateObject("Lever");
    o.GetTransform().SetPosition({0, 5, 0});
    auto& body = o.AddComponent<RigidBody>();
    body.SetAngularDrag(0);
    auto& box = o.AddComponent<BoxCollider>();
    box.SetSize({0.4f, 0.4f, 0.4f});
    // The box sits 2 above the origin, which puts its centre at (0, 7, 0) in the world.
    box.SetCenter({0, 2, 0});
    const glm::vec3 centre = box.WorldBounds().Center();
    body.SetAngularVelocity({0, 0, 3});
    for (int frame = 0; frame < 60; ++frame) {
        f.runtime.RunFrame();
        ASSERT_LT(glm::distance(box.WorldBounds().Center(), centre), 0.01f) << "frame " << frame;
    }
    const Transform& t = o.GetTransform();
    EXPECT_NEAR(glm::distance(t.Position(), centre), 2.0f, 1e-3f) << "the origin swings round the centre";
    EXPECT_LT(t.Up().y, 0.9f) << "it turned";
    // Going 2 along the turned up axis must lead back to the centre. This ties the object's
    // position to its rotation, which the distance check above does not.
    EXPECT_NEAR(glm::distance(t.Position() + t.Up() * 2.0f, centre), 0.0f, 1e-3f);
}

TEST(PhysicsBody, BodiesAndCollidersFollowTransformsWrittenByCode) {
    Fixture f;
    RigidBody& falling = f.Body("Falling", {0, 5, 0});
    RigidBody& mover = f.Body("Mover", {0, -50, 0}, true);
    BoxCollider& wall = f.Static("Wall", {0, -60, 0}, {1, 1, 1});
    // Gives the falling body some speed before it is teleported.
    f.runtime.RunFrames(6);

    // A dynamic body is teleported and goes on falling from there.
    falling.Owner().GetTransform().SetPosition({10, 5, 0});
    f.StepOnce();
    EXPECT_EQ(PositionOf(falling).x, 10.0f);
    EXPECT_LT(PositionOf(falling).y, 5.0f);
    EXPECT_GT(PositionOf(falling).y, 4.9f);

    // Kinematic bodies and static colliders are found where code put them, even before a step.
    mover.Owner().GetTransform().SetPosition({20, 0, 0});
    wall.Owner().GetTransform().SetPosition({30, 0, 0});
    for (float x : {20.0f, 30.0f}) {
        // No step runs between the writes and the ray, so the query itself has to take in the new
        // transforms. The top of a unit box at y = 0 is at 0.5.
        const auto hit = f.physics.Raycast({x, 5, 0}, {0, -1, 0});
        ASSERT_TRUE(hit.has_value());
        EXPECT_NEAR(hit->Point.y, 0.5f, 1e-3f);
    }

    // A kinematic body moved by code pushes a dynamic one out of its way.
    RigidBody& crate = f.Body("Crate", {40, 0, 0});
    crate.SetUseGravity(false);
    mover.Owner().GetTransform().SetPosition({38.5f, 0, 0});
    // Lets the long jump from x = 20 pass before the slow push starts. The boxes are now 1.5 apart
    // between centres, which leaves a gap of 0.5.
    f.runtime.RunFrames(2);
    for (int i = 0; i < 20; ++i) {
        mover.Owner().GetTransform().SetPosition({38.5f + 0.05f * static_cast<float>(i + 1), 0, 0});
        f.StepOnce();
    }
    // The mover ends at 39.5 with its face at x = 40. The crate's near face began at 39.5, so it
    // must have been pushed about 0.5; the limit leaves room for contact tolerance.
    EXPECT_GT(PositionOf(crate).x, 40.2f);
    EXPECT_EQ(PositionOf(mover).x, 39.5f) << "a kinematic body is never pushed back";
}

TEST(PhysicsBody, LayerMatrixDecidesWhatTouches) {
    LayerCollisionMatrix matrix;
    matrix.SetCollides(8, 0, false);
    EXPECT_FALSE(matrix.Collides(0, 8)) << "symmetric";
    EXPECT_TRUE(matrix.Collides(8, 8));
    // Layers run from 0 to 31, one bit each in a layer mask, so 32 is the first one refused.
    EXPECT_THROW(matrix.SetCollides(32, 0, true), std::out_of_range);

    Fixture f;
    f.Static("Ground", {0, -0.5f, 0}, {50, 1, 50});
    RigidBody& ghost = f.Body("Ghost", {0, 1, 0});
    RigidBody& solid = f.Body("Solid", {5, 1, 0});
    ghost.Owner().SetLayer(8);
    f.physics.SetLayerMatrix(matrix);
    f.runtime.RunFrames(60);
    // One second of free fall is about 4.9 m, far below the ground slab.
    EXPECT_LT(PositionOf(ghost).y, -1.0f) << "fell through the ground";
    EXPECT_NEAR(PositionOf(solid).y, 0.5f, 0.05f);

    // Moving a resting body onto the other layer lets it fall at once.
    solid.Owner().SetLayer(8);
    f.runtime.RunFrames(30);
    EXPECT_LT(PositionOf(solid).y, 0.0f);
}

TEST(PhysicsBody, RaycastFindsTheNearestAcceptedCollider) {
    Fixture f;
    f.Static("Far", {0, 0, 10}, {2, 2, 1});
    BoxCollider& nearBox = f.Static("Near", {0, 0, 5}, {2, 2, 1});
    nearBox.Owner().SetLayer(3);
    BoxCollider& trigger = f.Static("Trigger", {0, 0, 2}, {2, 2, 1});
    trigger.SetIsTrigger(true);
    // A body whose second collider, on a child, is the one in the ray's way.
    RigidBody& body = f.Body("Body", {0, 10, 20});
    body.SetUseGravity(false);
    SceneObject& arm = f.scene.CreateObject("Arm", &body.Owner());
    arm.GetTransform().SetPosition({0, 10, 50});
    auto& armBox = arm.AddComponent<BoxCollider>();

    // The direction has length 2 on purpose. The distance must still be in world units: the near
    // box's front face is at 5 - 0.5 = 4.5. The trigger in front of it is passed over by default.
    auto hit = f.physics.Raycast({0, 0, 0}, {0, 0, 2});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider.Get(), &nearBox);
    EXPECT_NEAR(hit->Distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit->Normal.z, -1.0f, 1e-4f);

    // Clearing bit 3 hides the near box, so the ray goes on to the far one.
    hit = f.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::AllLayers & ~(1u << 3));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider->Owner().Name(), "Far");
    hit = f.physics.Raycast({0, 0, 0}, {0, 0, 1}, 100, PhysicsWorld::AllLayers, TriggerHits::Collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider.Get(), &trigger);
    // The reach of 1 ends before every box, the nearest face being the trigger's at 1.5.
    EXPECT_FALSE(f.physics.Raycast({0, 0, 0}, {0, 0, 1}, 1.0f)) << "out of reach";
    // A zero direction cannot be normalised and has to give no hit.
    EXPECT_FALSE(f.physics.Raycast({0, 0, 0}, {0, 0, 0}));

    // Starts beyond the body's own box, which ends at z = 20.5, so only the child's collider can
    // be hit. That collider belongs to the body on its parent.
    hit = f.physics.Raycast({0, 10, 40}, {0, 0, 1});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->Collider.Get(), &armBox);
    EXPECT_EQ(armBox.AttachedRigidBody(), &body);
}

TEST(PhysicsBody, WorldBoundsFollowShapeRotationAndScale) {
    Fixture f;
    BoxCollider& box = f.Static("Box", {1, 2, 3}, {2, 2, 2});
    box.Owner().GetTransform().SetEulerAngles({0, 45, 0});
    const Bounds b = box.WorldBounds();
    // A square of half width 1 turned by 45° reaches cos 45° + sin 45° = √2 along X.
    EXPECT_NEAR(b.Extents().x, std::sqrt(2.0f), 1e-3f);
    EXPECT_NEAR(b.Extents().y, 1.0f, 1e-3f);
    EXPECT_NEAR(b.Center().z, 3.0f, 1e-4f);

    SceneObject& o = f.scene.CreateObject("Capsule");
    o.GetTransform().SetLocalScale({2, 1, 1});
    auto& capsule = o.AddComponent<CapsuleCollider>();
    capsule.SetCenter({0, 1, 0});
    const Bounds c = capsule.WorldBounds();
    // The X scale of 2 gives a radius of 1. The bounds from 0 to 2 in height are then just twice
    // the radius, a sphere about y = 1.
    EXPECT_NEAR(c.Min.x, -1.0f, 1e-3f) << "radius 0.5 scaled by the wider axis";
    EXPECT_NEAR(c.Min.y, 0.0f, 1e-3f);
    EXPECT_NEAR(c.Max.y, 2.0f, 1e-3f);
}

// Twenty boxes tumbling onto each other, from a slightly uneven start.
std::vector<glm::vec3> RunPile() {
    Fixture f;
    f.Static("Ground", {0, -0.5f, 0}, {50, 1, 50});
    std::vector<RigidBody*> boxes;
    // Offsets and angles come from the index alone, so each run starts from the same values and
    // any difference arises in the simulation.
    for (int i = 0; i < 20; ++i) {
        const float fi = static_cast<float>(i);
        RigidBody& b = f.Body("Box", {0.3f * std::sin(fi), 1.0f + 1.1f * fi, 0.3f * std::cos(fi)});
        b.Owner().GetTransform().SetEulerAngles({fi * 7, fi * 11, 0});
        boxes.push_back(&b);
    }
    f.runtime.RunFrames(120);
    std::vector<glm::vec3> result;
    for (RigidBody* b : boxes) {
        // Position and angles alternate, giving two entries per box, in order of creation.
        result.push_back(PositionOf(*b));
        result.push_back(b->Owner().GetTransform().EulerAngles());
    }
    return result;
}

TEST(PhysicsBody, SameSceneSameResults) {
    const auto first = RunPile();
    const auto second = RunPile();
    // Exact equality on purpose: a tolerance would hide small differences that grow with each
    // contact.
    EXPECT_EQ(first, second);
}

TEST(PhysicsBody, WorldAdoptsEarlierComponentsAndMayOutliveItsRuntime) {
    auto runtime = std::make_unique<Runtime>();
    Scene& scene = runtime->CreateScene("Early");
    SceneObject& o = scene.CreateObject("Box");
    o.GetTransform().SetPosition({0, 5, 0});
    auto& body = o.AddComponent<RigidBody>();
    o.AddComponent<SphereCollider>();
    // The body and collider exist before the world, which must pick them up when it is built;
    // otherwise the box would not fall below.
    auto physics = std::make_unique<PhysicsWorld>(*runtime);
    EXPECT_EQ(PhysicsWorld::Current(), physics.get());
    runtime->RunFrames(10);
    EXPECT_LT(o.GetTransform().Position().y, 5.0f);
    EXPECT_LT(body.Velocity().y, 0.0f);

    // Pointers are used here because a fixture would destroy the world first. After this line the
    // scene, object and body references dangle, and the world's destructor must manage without its
    // runtime.
    runtime.reset();  // unloads the scene while the world still stands
    physics.reset();
    EXPECT_EQ(PhysicsWorld::Current(), nullptr);
}

}  // namespace
