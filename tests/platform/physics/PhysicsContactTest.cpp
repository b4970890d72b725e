/*
 * Builds small scenes, runs them through the physics world for a number of frames, and checks
 * which contact hooks each object hears, in what order and in which physics step. Recorder
 * components turn hook calls into events in logs that the tests own, each stamped with the step
 * number from a counter fed by the runtime's physics-step stream. The logs are declared before the
 * fixture, so they outlive the runtime whose components refer to them. Several tests change
 * something midway, such as switching a collider off, waking a body or adding a listener, and run
 * more frames before they read the results.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace Engine;

namespace {

// Counts physics steps on the physics-step stream, which runs before the world steps, so that a
// step's notifications see its number.
struct StepCounter {
    explicit StepCounter(Runtime& runtime)
        : counting(runtime.EveryPhysicsStep().Subscribe([this](const Unit&) { ++steps; })) {}
    // The callback increments through this object's address, so the subscription is ended before
    // the object goes.
    ~StepCounter() { counting.Dispose(); }
    // A copy would share the subscription while the callback went on counting into the original.
    StepCounter(const StepCounter&) = delete;
    StepCounter& operator=(const StepCounter&) = delete;
    // Declared ahead of the subscription, so it is already zero when the constructor hands out the
    // callback that increments it.
    int steps = 0;
    Subscription counting;
};

// One hook call as its receiver heard it: which hook, the counter's value at that moment, and the
// name of the object on the other side.
struct Event {
    std::string what;
    int step;
    // Names the object that owns the other collider, which for a compound body may be a child and
    // not the body's object.
    std::string other;
};

// Records every contact hook of its object.
class ContactRecorder : public Component {
public:
    OVERHEAD_TYPE("Tests.ContactRecorder")
    ContactRecorder(std::vector<Event>& log, const StepCounter& counter) : log(log), counter(counter) {}

    void OnCollisionBegin(const Collision& c) override { Note("collision.begin", c); }
    void OnCollisionStay(const Collision& c) override { Note("collision.stay", c); }
    void OnCollisionEnd(const Collision& c) override { Note("collision.end", c); }
    void OnTriggerBegin(Collider& other) override { Note("trigger.begin", other); }
    void OnTriggerStay(Collider& other) override { Note("trigger.stay", other); }
    void OnTriggerEnd(Collider& other) override { Note("trigger.end", other); }

    // Copies of what the collision hooks were given, in call order, so that a test can read
    // normals, points and velocities after the run. Trigger hooks add nothing here.
    std::vector<Collision> collisions;

private:
    // The step is read at the moment of the call, so a notice from the first step carries 1. The
    // other collider is a handle that may be empty, in which case the event is logged under "?".
    void Note(const char* what, const Collision& c) {
        collisions.push_back(c);
        log.push_back({what, counter.steps, c.OtherCollider ? c.OtherCollider->Owner().Name() : "?"});
    }
    void Note(const char* what, Collider& other) {
        log.push_back({what, counter.steps, other.Owner().Name()});
    }

    // Lives in the test, not in the component, so the events stay readable after the object is
    // destroyed or its scene unloaded.
    std::vector<Event>& log;
    const StepCounter& counter;
};

// The order of the members matters. The counter and the physics world both take the runtime, so it
// is built first, and as members are destroyed in reverse, it goes last, after the counter has
// ended its subscription.
struct Fixture {
    Runtime runtime;
    StepCounter counter{runtime};
    PhysicsWorld physics{runtime};
};

// Static stands for a collider without a RigidBody; the other two kinds have a body and differ in
// its kinematic flag.
enum class Kind { Dynamic, Kinematic, Static };
// The ways in which the table test ends a contact that is under way. Each acts on side B, and
// SceneUnloaded takes side A with it.
enum class Ending { MovesApart, Destroyed, Disabled, NonCollidingLayer, SceneUnloaded };

const char* Name(Kind k) {
    switch (k) {
        case Kind::Dynamic:
            return "Dynamic";
        case Kind::Kinematic:
            return "Kinematic";
        case Kind::Static:
            return "Static";
    }
    // Reached only for a value that is none of the enumerators; it also gives the function a
    // result on every path.
    return "";
}
const char* Name(Ending e) {
    switch (e) {
        case Ending::MovesApart:
            return "MovesApart";
        case Ending::Destroyed:
            return "Destroyed";
        case Ending::Disabled:
            return "Disabled";
        case Ending::NonCollidingLayer:
            return "NonCollidingLayer";
        case Ending::SceneUnloaded:
            return "SceneUnloaded";
    }
    return "";
}

// A unit box of the given kind. Dynamic boxes are frozen in place without gravity, so that each
// pair stays exactly as placed until the test ends it.
SceneObject& MakeBox(Scene& scene, const char* name, Kind kind, bool trigger, const glm::vec3& position) {
    SceneObject& object = scene.CreateObject(name);
    object.GetTransform().SetPosition(position);
    // A static box is left without a body, so whether its pair is reported depends on what the
    // other box has.
    if (kind != Kind::Static) {
        auto& body = object.AddComponent<RigidBody>();
        body.SetIsKinematic(kind == Kind::Kinematic);
        body.SetUseGravity(false);
        body.SetConstraints(RigidBodyConstraints::FreezeAll);
    }
    object.AddComponent<BoxCollider>().SetIsTrigger(trigger);
    return object;
}

using ContactCase = std::tuple<Kind, Kind, bool, Ending>;

// Each parameter is side A's kind, side B's kind, whether B's collider is a trigger, and how the
// contact ends.
class PhysicsContactTable : public testing::TestWithParam<ContactCase> {};

// Side A rests; side B overlaps it from above and is the one that moves, dies, is disabled,
// changes layer, or is unloaded with the scene. B's collider is the trigger in trigger cases.
TEST_P(PhysicsContactTable, NotifiesBeginStayEndExactlyWhenDue) {
    const auto [kindA, kindB, trigger, ending] = GetParam();
    std::vector<Event> logA;
    std::vector<Event> logB;
    Fixture f;
    // Set before the scene loads, but it matters only once the NonCollidingLayer ending moves B to
    // layer 9; until then the pair touches as usual.
    f.physics.SetLayersCollide(0, 9, false);
    // The bindings are copied by init-captures because before C++20 a lambda cannot capture a
    // structured binding by name. The logs and the fixture are captured by reference and outlive
    // the call.
    f.runtime.RegisterScene("Contacts", [&, kindA = kindA, kindB = kindB, trigger = trigger](Scene& s) {
        MakeBox(s, "A", kindA, false, {0, 0, 0}).AddComponent<ContactRecorder>(logA, f.counter);
        // With unit boxes, A's top is at 0.5 and B's bottom at 0.9 - 0.5 = 0.4, so they overlap by
        // 0.1 from the start.
        MakeBox(s, "B", kindB, trigger, {0, 0.9f, 0}).AddComponent<ContactRecorder>(logB, f.counter);
    });
    f.runtime.LoadScene("Contacts", LoadMode::Single);
    f.runtime.RunFrames(6);
    const int stepsBeforeEnding = f.counter.steps;
    // Frames and physics steps need not match one to one, so the steps are counted, not assumed.
    // Three of them leave room for a begin in step 1 and stays in steps 2 and 3.
    ASSERT_GE(stepsBeforeEnding, 3);

    Scene& scene = *f.runtime.GetSceneByName("Contacts");
    SceneObject& b = *scene.FindObject("B");
    switch (ending) {
        case Ending::MovesApart:
            // B's bottom is now at 9.5 and A's top still at 0.5, a gap far beyond any contact
            // tolerance.
            b.GetTransform().SetPosition({0, 10, 0});
            break;
        case Ending::Destroyed:
            f.runtime.Destroy(b);
            break;
        case Ending::Disabled:
            b.GetComponent<BoxCollider>()->SetEnabled(false);
            break;
        case Ending::NonCollidingLayer:
            b.SetLayer(9);
            break;
        case Ending::SceneUnloaded:
            // Index 0 is the scene loaded above in Single mode. The references to the scene and to
            // B are not used after the switch, since this ending and Destroyed take away what they
            // refer to.
            f.runtime.UnloadScene(0);
            break;
    }
    f.runtime.RunFrames(6);

    // A trigger pair is due when at least one side has a body of either kind, a solid pair only
    // when one side is dynamic. So Kinematic against Static is heard as a trigger but not as a
    // collision, and Static against Static is not heard in either form.
    const bool due = trigger ? (kindA != Kind::Static || kindB != Kind::Static)
                             : (kindA == Kind::Dynamic || kindB == Kind::Dynamic);
    const std::string prefix = trigger ? "trigger." : "collision.";
    // Checks one receiver's log as a begin, then stays, then an end if one is expected. A failed
    // ASSERT returns from this lambda only, so the other receiver is still checked.
    auto check = [&](const std::vector<Event>& log, const char* other, bool ends) {
        SCOPED_TRACE(std::string("receiver touching ") + other);
        if (!due) {
            // The streamed front() is evaluated only when the check fails, which is when the log
            // has an entry to show.
            EXPECT_TRUE(log.empty()) << log.front().what;
            return;
        }
        ASSERT_GE(log.size(), 2u);
        EXPECT_EQ(log.front().what, prefix + "begin");
        EXPECT_EQ(log.front().step, 1) << "the first step after loading sees the overlap";
        // Takes off the begin and, if expected, the end. A log of six with an end has 6 - 2 = 4
        // stays at indices 1 to 4 and the end at 5; without an end it has five stays, at indices 1
        // to 5.
        const size_t stays = log.size() - (ends ? 2 : 1);
        for (size_t i = 1; i <= stays; ++i) {
            EXPECT_EQ(log[i].what, prefix + "stay");
            EXPECT_EQ(log[i].step, log.front().step + static_cast<int>(i)) << "a stay on every step";
        }
        // In both cases index `stays` is the last entry before an end, so its step must reach the
        // last one run before the ending was applied.
        EXPECT_GE(log[stays].step, stepsBeforeEnding) << "touching lasts until the ending";
        for (const Event& e : log) EXPECT_EQ(e.other, other);
        if (ends) {
            EXPECT_EQ(log.back().what, prefix + "end");
            EXPECT_LE(log.back().step, log[stays].step + 1) << "the end comes at once or with the next step";
        } else {
            EXPECT_NE(log.back().what, prefix + "end");
        }
    };
    // When B alone is destroyed, A remains and must hear the end. Unloading the scene removes both
    // receivers, so neither log may contain one.
    check(logA, "B", ending != Ending::SceneUnloaded);
    // A destroyed side's own components are past notifying.
    check(logB, "A", ending != Ending::SceneUnloaded && ending != Ending::Destroyed);
}

// GoogleTest needs names that are unique and made of letters, digits and underscores. A dynamic
// box under a kinematic trigger that is destroyed gives "Dynamic_KinematicTrigger_Destroyed".
std::string CaseName(const testing::TestParamInfo<ContactCase>& info) {
    const auto [a, b, trigger, ending] = info.param;
    return std::string(Name(a)) + "_" + Name(b) + (trigger ? "Trigger_" : "Solid_") + Name(ending);
}

// Every combination is run: 3 kinds for A, 3 for B, 2 for trigger or solid and 5 endings make 90
// cases, including those in which nothing may be heard.
INSTANTIATE_TEST_SUITE_P(Physics, PhysicsContactTable,
                         testing::Combine(testing::Values(Kind::Dynamic, Kind::Kinematic, Kind::Static),
                                          testing::Values(Kind::Dynamic, Kind::Kinematic, Kind::Static),
                                          testing::Bool(),
                                          testing::Values(Ending::MovesApart, Ending::Destroyed,
                                                          Ending::Disabled, Ending::NonCollidingLayer,
                                                          Ending::SceneUnloaded)),
                         CaseName);

// The shot's shape runs along y = 0 whatever its offset from the body's object, so the shape,
// not the object's origin, must be swept.
TEST(PhysicsContact, FastSmallBodyIsSeenByAThinTriggerAndStoppedByAThinWall) {
    enum class Shape { Centred, Offset, OnChild, TwoSpheres };
    struct Case {
        const char* name;
        Shape shape;
        float speed;
    };
    const Case cases[] = {
        {"sphere at its origin, 100 m/s", Shape::Centred, 100.0f},
        {"sphere offset by its Center, 60 m/s", Shape::Offset, 60.0f},
        {"sphere offset by its Center, 100 m/s", Shape::Offset, 100.0f},
        {"box on a child object, 60 m/s", Shape::OnChild, 60.0f},
        {"two spheres either side of an offset centre, 60 m/s", Shape::TwoSpheres, 60.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Event> log;
        Fixture f;
        RigidBody* bullet = nullptr;
        SceneObject* shotObject = nullptr;
        f.runtime.CreateScene("Range", [&](Scene& s) {
            SceneObject& shot = s.CreateObject("Shot");
            shotObject = &shot;
            // The three displaced shapes sit 3 above their object, so starting the object at -3
            // puts the shape at -3 + 3 = 0, level with the gate and the wall.
            shot.GetTransform().SetPosition({-5, c.shape == Shape::Centred ? 0.0f : -3.0f, 0});
            bullet = &shot.AddComponent<RigidBody>();
            bullet->SetUseGravity(false);
            switch (c.shape) {
                case Shape::Centred:
                    shot.AddComponent<SphereCollider>().SetRadius(0.1f);
                    break;
                case Shape::Offset: {
                    auto& sphere = shot.AddComponent<SphereCollider>();
                    sphere.SetRadius(0.1f);
                    sphere.SetCenter({0, 3, 0});
                    break;
                }
                case Shape::OnChild: {
                    SceneObject& tip = s.CreateObject("Tip", &shot);
                    tip.GetTransform().SetLocalPosition({0, 3, 0});
                    tip.AddComponent<BoxCollider>().SetSize(glm::vec3(0.2f));
                    break;
                }
                case Shape::TwoSpheres:
                    // With radius 0.1 the spheres cover z from -0.25 to -0.05 and from 0.05 to
                    // 0.25, so the line through their common centre passes between them and meets
                    // neither.
                    for (const float z : {-0.15f, 0.15f}) {
                        auto& sphere = shot.AddComponent<SphereCollider>();
                        sphere.SetRadius(0.1f);
                        sphere.SetCenter({0, 3, z});
                    }
                    break;
            }
            shot.AddComponent<ContactRecorder>(log, f.counter);

            SceneObject& gate = s.CreateObject("Gate");
            auto& gateBox = gate.AddComponent<BoxCollider>();
            // Stands at the origin and is only 5 cm thick along the flight. Checked at step ends
            // alone, the shot could be before it in one step and past it in the next.
            gateBox.SetSize({0.05f, 1, 2});
            gateBox.SetIsTrigger(true);

            SceneObject& wall = s.CreateObject("Wall");
            wall.GetTransform().SetPosition({5, 0, 0});
            wall.AddComponent<BoxCollider>().SetSize({0.05f, 1, 2});
        });
        bullet->SetVelocity({c.speed, 0, 0});  // more than a metre per step, ten times the shot's size
        // At 60 frames a second this is a third of a second, while the slowest shot needs 10 / 60
        // = 0.17 s to fly from x = -5 to the wall at x = 5.
        f.runtime.RunFrames(20);

        std::vector<std::string> gate;
        bool hitWall = false;
        for (const Event& e : log) {
            if (e.other == "Gate") gate.push_back(e.what);
            if (e.other == "Wall" && e.what == "collision.begin") hitWall = true;
        }
        // The whole list is compared, so a stay, a repeated begin or an end that never comes
        // fails. The shot with two spheres must also give one begin and one end, not a pair for
        // each sphere.
        EXPECT_EQ(gate, (std::vector<std::string>{"trigger.begin", "trigger.end"}));
        EXPECT_TRUE(hitWall);
        EXPECT_LT(shotObject->GetTransform().Position().x, 5.0f) << "did not tunnel through the wall";
    }
}

// Throws from every contact hook, to show that the others still run.
class Thrower : public Component {
public:
    OVERHEAD_TYPE("Tests.Thrower")
    void OnCollisionBegin(const Collision&) override { throw std::runtime_error("boom"); }
};

TEST(PhysicsContact, ChildColliderReportsToItsObjectAndToTheBodyOwner) {
    std::vector<Event> crate;
    std::vector<Event> foot;
    std::vector<Event> ground;
    Fixture f;
    Collider* footBox = nullptr;
    RigidBody* body = nullptr;
    f.runtime.CreateScene("Drop", [&](Scene& s) {
        SceneObject& g = s.CreateObject("Ground");
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        // Sits ahead of the recorder on the same object, so the ground's log stays empty if the
        // exception cuts the delivery short.
        g.AddComponent<Thrower>();
        g.AddComponent<ContactRecorder>(ground, f.counter);

        SceneObject& c = s.CreateObject("Crate");
        c.GetTransform().SetPosition({0, 2, 0});
        body = &c.AddComponent<RigidBody>();
        c.AddComponent<SphereCollider>().SetCenter({0, 1, 0});  // never touches the ground
        c.AddComponent<ContactRecorder>(crate, f.counter);
        SceneObject& child = s.CreateObject("Foot", &c);
        // The crate at 2 puts the foot's centre at 1 and its bottom at 0.5, while the ground's top
        // is at 0. It falls half a metre, which gives it the landing speed checked below, and the
        // crate comes to rest at 0.5 + 1 = 1.5.
        child.GetTransform().SetLocalPosition({0, -1, 0});
        footBox = &child.AddComponent<BoxCollider>();
        child.AddComponent<ContactRecorder>(foot, f.counter);
    });
    // The child has no body of its own, so its collider must belong to the body of the crate above
    // it.
    ASSERT_EQ(footBox->AttachedRigidBody(), body);
    f.runtime.RunFrames(40);

    ASSERT_FALSE(crate.empty());
    ASSERT_FALSE(foot.empty());
    ASSERT_FALSE(ground.empty()) << "a throwing component does not stop the next one";
    EXPECT_EQ(crate.front().what, "collision.begin");
    EXPECT_EQ(foot.front().what, "collision.begin");
    EXPECT_EQ(ground.front().what, "collision.begin");
    // Both heard the same contact: it goes to the collider's own object and to the body's owner
    // within one step.
    EXPECT_EQ(crate.front().step, foot.front().step);

    auto& footRecorder = *footBox->Owner().GetComponent<ContactRecorder>();
    const Collision& hit = footRecorder.collisions.front();
    EXPECT_EQ(hit.ThisCollider.Get(), footBox) << "the child collider, not the body's sphere";
    // The ground has a collider but no body, so this handle is empty.
    EXPECT_EQ(hit.OtherRigidBody.Get(), nullptr);
    ASSERT_GE(hit.ContactCount, 1);
    EXPECT_GT(hit.Contacts[0].Normal.y, 0.99f) << "points from the ground towards the foot";
    EXPECT_LT(hit.RelativeVelocity.y, -1.0f) << "the speed at which it came down";

    auto& groundRecorder =
        *f.runtime.GetSceneByName("Drop")->FindObject("Ground")->GetComponent<ContactRecorder>();
    // The same contact from the other side. The normal points towards whoever receives it, and the
    // relative velocity is the receiver's minus the other's, so both change sign between the foot
    // and the ground.
    const Collision& seenByGround = groundRecorder.collisions.front();
    EXPECT_EQ(seenByGround.OtherCollider.Get(), footBox);
    EXPECT_EQ(seenByGround.OtherRigidBody.Get(), body);
    // The other object is the body's owner, the crate, even though the other collider belongs to
    // its child.
    EXPECT_EQ(seenByGround.OtherObject.Get(), &body->Owner());
    EXPECT_LT(seenByGround.Contacts[0].Normal.y, -0.99f);
    EXPECT_GT(seenByGround.RelativeVelocity.y, 1.0f);

    EXPECT_NEAR(body->Owner().GetTransform().Position().y, 1.5f, 0.05f)
        << "the pulled pose rests the foot on the ground";
}

// Disables its own collider when a contact begins.
class Leaver : public Component {
public:
    OVERHEAD_TYPE("Tests.Leaver")
    void OnTriggerBegin(Collider&) override { GetComponent<Collider>()->SetEnabled(false); }
};

TEST(PhysicsContact, ColliderThatLeavesInsideANotificationEndsItsPairsOnce) {
    std::vector<Event> leaver;
    std::vector<Event> left;
    std::vector<Event> right;
    Fixture f;
    f.runtime.CreateScene("Leave", [&](Scene& s) {
        // Left covers x from -1.1 to -0.1 and Right from 0.1 to 1.1, so they do not meet, while
        // the leaver, from -0.5 to 0.5, overlaps each of them by 0.4.
        MakeBox(s, "Left", Kind::Kinematic, true, {-0.6f, 0, 0})
            .AddComponent<ContactRecorder>(left, f.counter);
        MakeBox(s, "Right", Kind::Kinematic, true, {0.6f, 0, 0})
            .AddComponent<ContactRecorder>(right, f.counter);
        SceneObject& l = MakeBox(s, "Leaver", Kind::Static, false, {0, 0.5f, 0});
        // Comes before the recorder on the same object, so the begin must still reach a later
        // component after the collider has been switched off.
        l.AddComponent<Leaver>();
        l.AddComponent<ContactRecorder>(leaver, f.counter);
    });
    f.runtime.RunFrames(6);
    // The leaver begins touching both in one step and leaves on the first begin it hears. That
    // pair's other side still hears its begin, then both hear one end; the other pair, whose
    // begin nobody had heard yet, ends unheard.
    ASSERT_EQ(leaver.size(), 2u);
    EXPECT_EQ(leaver[0].what, "trigger.begin");
    EXPECT_EQ(leaver[1].what, "trigger.end");
    // Which pair is reported first is not fixed, so the partner is taken from what the leaver
    // heard and the other box becomes the bystander.
    const std::vector<Event>& partner = leaver[0].other == "Left" ? left : right;
    const std::vector<Event>& bystander = leaver[0].other == "Left" ? right : left;
    ASSERT_EQ(partner.size(), 2u);
    EXPECT_EQ(partner[0].what, "trigger.begin");
    EXPECT_EQ(partner[1].what, "trigger.end");
    // The end follows within the step of the begin; it does not wait for the next step to find the
    // collider gone.
    EXPECT_EQ(partner[1].step, partner[0].step);
    EXPECT_TRUE(bystander.empty());
    EXPECT_EQ(f.physics.TouchingPairCount(), 0u);
}

}  // namespace

// Pairs nobody hears are not kept; a listener added to an object already touching hears its
// pair begin at the next step.
// A pair nobody hears is not kept; a listener added later, while the pair touches, hears it begin
// at the next step, wherever it sits: on the body's object, on the object of a child collider of
// a compound body, on the ground; with the crate awake or asleep.
TEST(PhysicsContact, OnlyPairsSomeoneHearsAreKept) {
    enum class Where { Crate, Child, Ground };
    for (const Where where : {Where::Crate, Where::Child, Where::Ground}) {
        for (const bool asleep : {false, true}) {
            // Indexed by the value of Where, so the texts must keep the order of its enumerators.
            static constexpr const char* places[] = {"the crate", "the crate's child", "the ground"};
            SCOPED_TRACE(testing::Message() << "listener on " << places[static_cast<int>(where)]
                                            << (asleep ? ", crate asleep" : ", crate awake"));
            std::vector<Event> log;
            Fixture f;
            SceneObject* ground = nullptr;
            SceneObject* crate = nullptr;
            SceneObject* foot = nullptr;
            RigidBody* body = nullptr;
            f.runtime.CreateScene("Floor", [&](Scene& s) {
                ground = &s.CreateObject("Ground");
                ground->GetTransform().SetPosition({0, -0.5f, 0});
                ground->AddComponent<BoxCollider>().SetSize({10, 1, 10});
                crate = &s.CreateObject("Crate");
                crate->GetTransform().SetPosition({0, 0.5f, 0});
                body = &crate->AddComponent<RigidBody>();
                crate->AddComponent<BoxCollider>();
                // A second shape above makes the body a compound whose bottom is the child's.
                crate->AddComponent<SphereCollider>().SetCenter({0, 1.5f, 0});
                foot = &s.CreateObject("Foot", crate);
                foot->AddComponent<BoxCollider>();
            });
            // Ten frames are too few for the crate to fall asleep and 300 are enough; the
            // assertion below confirms which state the case really starts from.
            f.runtime.RunFrames(asleep ? 300 : 10);
            ASSERT_EQ(body->IsSleeping(), asleep);
            // The crate rests on the ground here, yet the count is zero because no component on
            // either side listens.
            EXPECT_EQ(f.physics.TouchingPairCount(), 0u);

            SceneObject* listener = where == Where::Crate ? crate : where == Where::Child ? foot : ground;
            listener->AddComponent<ContactRecorder>(log, f.counter);
            f.runtime.RunFrames(2);
            // At least one and not exactly one, because the compound body has more than one
            // collider that may touch the ground.
            EXPECT_GE(f.physics.TouchingPairCount(), 1u);
            ASSERT_FALSE(log.empty());
            EXPECT_EQ(log.front().what, "collision.begin");
            EXPECT_EQ(log.front().other, where == Where::Ground ? "Crate" : "Ground");
        }
    }
}

// A box that has come to rest on the ground stops hearing stays, keeps touching silently, and
// hears them again once woken; its pair neither ends nor begins again meanwhile.
TEST(PhysicsContact, RestingPairsGetNoStaysUntilWoken) {
    std::vector<Event> log;
    Fixture f;
    RigidBody* box = nullptr;
    f.runtime.CreateScene("Floor", [&](Scene& s) {
        SceneObject& ground = s.CreateObject("Ground");
        ground.GetTransform().SetPosition({0, -0.5f, 0});
        ground.AddComponent<BoxCollider>().SetSize({10, 1, 10});
        SceneObject& crate = s.CreateObject("Crate");
        crate.GetTransform().SetPosition({0, 0.5f, 0});
        box = &crate.AddComponent<RigidBody>();
        crate.AddComponent<BoxCollider>();
        crate.AddComponent<ContactRecorder>(log, f.counter);
    });
    // Counts the logged events of one kind from a given step on, that step included. It reads the
    // log anew at each call, so it can be used between runs.
    auto count = [&](const char* what, int fromStep) {
        return std::count_if(log.begin(), log.end(),
                             [&](const Event& e) { return e.what == what && e.step >= fromStep; });
    };
    f.runtime.RunFrames(300);  // five seconds: at rest and asleep after about two
    ASSERT_TRUE(box->IsSleeping());
    EXPECT_EQ(count("collision.begin", 0), 1);
    // The count's lower bound is inclusive, so the last step run before this line must already
    // have been silent too.
    const int asleep = f.counter.steps;
    f.runtime.RunFrames(60);
    EXPECT_EQ(count("collision.stay", asleep), 0) << "a resting pair costs its listeners nothing";
    EXPECT_EQ(f.physics.TouchingPairCount(), 1u) << "and still touches";

    box->WakeUp();
    const int woken = f.counter.steps;
    f.runtime.RunFrames(10);
    // The bound is loose because ten frames need not run exactly ten steps.
    EXPECT_GT(count("collision.stay", woken), 5);
    EXPECT_EQ(count("collision.begin", 0), 1);
    EXPECT_EQ(count("collision.end", 0), 0);
}

namespace {

// Hears collision stays only, with their points.
class StayListener : public Component {
public:
    OVERHEAD_TYPE("Tests.StayListener")
    void OnCollisionStay(const Collision& c) override { stays.push_back(c); }
    // Copies, so each stay keeps the contact as it was in its own step.
    std::vector<Collision> stays;
};
// Overrides nothing itself: the hook it inherits still counts.
class InheritedStayListener : public StayListener {
public:
    OVERHEAD_TYPE("Tests.InheritedStayListener")
};
// Has no begin or end hook, so it shows that stays alone are reason enough to notify a component.
class TriggerStayCounter : public Component {
public:
    OVERHEAD_TYPE("Tests.TriggerStayCounter")
    void OnTriggerStay(Collider&) override { ++stays; }
    int stays = 0;
};

}  // namespace

// Stays go only where a component overrides the hook, so they must reach every such component:
// one that only inherits the override, one on the body's object while the touching collider is a
// child's, one added while the pair already touches, each with the contact as it is now.
TEST(PhysicsContact, StaysReachEveryComponentThatOverridesTheHook) {
    Fixture f;
    SceneObject* crate = nullptr;
    SceneObject* zone = nullptr;
    f.runtime.CreateScene("Drop", [&](Scene& s) {
        SceneObject& g = s.CreateObject("Ground");
        g.GetTransform().SetPosition({0, -0.5f, 0});
        g.AddComponent<BoxCollider>().SetSize({20, 1, 20});
        zone = &s.CreateObject("Zone");
        zone->AddComponent<BoxCollider>().SetSize({4, 4, 4});
        zone->GetComponent<BoxCollider>()->SetIsTrigger(true);
        crate = &s.CreateObject("Crate");
        // Puts the foot's centre at 0.5 and its bottom at 0, on the ground's top and well inside
        // the zone, which reaches from -2 to 2. The crate itself has no collider, so whatever it
        // hears comes through the child.
        crate->GetTransform().SetPosition({0, 1.5f, 0});
        crate->AddComponent<RigidBody>();
        SceneObject& foot = s.CreateObject("Foot", crate);
        foot.GetTransform().SetLocalPosition({0, -1, 0});
        foot.AddComponent<BoxCollider>();
    });
    f.runtime.RunFrames(40);  // landed, still awake
    // Both listeners arrive while their pairs already touch and have no begin hook, so what they
    // count can come only from stays after this point.
    auto& listener = crate->AddComponent<InheritedStayListener>();
    auto& counter = zone->AddComponent<TriggerStayCounter>();
    f.runtime.RunFrames(10);

    EXPECT_GE(counter.stays, 5);
    ASSERT_GE(listener.stays.size(), 5u);
    // The latest stay is checked, not the first, so the contact data must still be filled in after
    // several steps.
    const Collision& last = listener.stays.back();
    EXPECT_EQ(last.ThisCollider.Get(), crate->FindChild("Foot")->GetComponent<BoxCollider>());
    ASSERT_GE(last.ContactCount, 1);
    EXPECT_GT(last.Contacts[0].Normal.y, 0.99f) << "points from the ground towards the foot";
    EXPECT_NEAR(last.Contacts[0].Point.y, 0.0f, 0.05f);
}
