#include <gtest/gtest.h>

#include "platform/core/Runtime.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"

using namespace Engine;

namespace {

// Turns off the collider it touches, as a pick-up does.
class Grabber final : public Component {
public:
    OVERHEAD_TYPE("Tests.Grabber")
    void OnCollisionBegin(const Collision& c) override {
        if (Collider* other = c.OtherCollider.Get()) other->SetEnabled(false);
    }
};

class BeginCounter final : public Component {
public:
    OVERHEAD_TYPE("Tests.BeginCounter")
    void OnCollisionBegin(const Collision&) override { ++begins; }
    int begins = 0;
};

}  // namespace

// Both sides of a contact hear it, also when the first side's handler turns off the collider of
// the second, whose body lives on a parent object (a scooter's rider collider on the scooter's
// body): that parent still hears the begin.
TEST(ContactHandOff, TheBodyOwnerHearsABeginWhoseColliderTheOtherSideTurnedOff) {
    Runtime runtime;
    PhysicsWorld physics(runtime);
    BeginCounter* owner = nullptr;
    runtime.CreateScene("Contacts", [&](Scene& scene) {
        // Created first, so its side of the pair is told first.
        SceneObject& grabber = scene.CreateObject("Grabber");
        grabber.GetTransform().SetPosition({0, 1.2f, 0});
        grabber.AddComponent<BoxCollider>();
        grabber.AddComponent<RigidBody>().SetUseGravity(false);
        grabber.AddComponent<Grabber>();

        SceneObject& vehicle = scene.CreateObject("Vehicle");
        vehicle.AddComponent<RigidBody>().SetIsKinematic(true);
        owner = &vehicle.AddComponent<BeginCounter>();
        SceneObject& seat = scene.CreateObject("Seat", &vehicle);
        seat.AddComponent<BoxCollider>();
    });
    SceneObject& grabber = *runtime.GetSceneByName("Contacts")->FindObject("Grabber");
    grabber.GetComponent<RigidBody>()->SetVelocity({0, -3.0f, 0});
    runtime.RunFrames(20);
    EXPECT_FALSE(runtime.GetSceneByName("Contacts")
                     ->FindObject("Vehicle/Seat")
                     ->GetComponent<BoxCollider>()
                     ->Enabled())
        << "the grabber heard the contact";
    EXPECT_EQ(owner->begins, 1);
}
