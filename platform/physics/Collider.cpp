/*
 * Turns collider settings into Bullet shapes and keeps the physics world informed of changes.
 * Setters that validate do so before storing, so a throw leaves the old value in place; the world
 * is told only while the collider is in one. Shapes are built on demand by Shape(), which also
 * records the scale they were built with, and WorldPose reads that scale, so Shape() has to run
 * first.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/core/SceneObject.h"
#include "platform/core/WorldLimits.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/PhysicsWorld.h"

namespace Engine {

namespace {

// Bullet misbehaves with degenerate shapes; anything thinner is treated as this thin.
constexpr float MinExtent = 1e-4f;

// Multiplies absolute local scales up the parent chain, so mirroring never gives a negative size:
// a child at x = -3 under a parent at x = 2 yields 6.
glm::vec3 LossyScale(const SceneObject& object) {
    glm::vec3 scale(1.0f);
    for (const SceneObject* o = &object; o; o = o->Parent())
        scale *= glm::abs(o->GetTransform().LocalScale());
    return scale;
}

// Needed ahead of the clamps below: std::clamp hands NaN back unchanged and std::max lets positive
// infinity through.
void CheckFinite(float value, const char* what) {
    if (!std::isfinite(value)) throw std::invalid_argument(std::string(what) + " must be finite");
}

void CheckExtent(float value, const char* what) {
    WorldLimits::CheckWithin(value, 0.0f, WorldLimits::MaxShapeExtent, what);
}

}  // namespace

// Contact code that starts from a proxy reaches its collider through this back pointer; a proxy
// without one is read as a body with children.
Collider::Collider() { proxy.collider = this; }

Collider::~Collider() {
    if (world) world->RemoveCollider(*this, false);
}

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->AddCollider(*this);
}

void Collider::OnDisable() {
    if (world) world->RemoveCollider(*this, true);
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    if (world) world->ColliderChanged(*this);
}

void Collider::SetCenter(const glm::vec3& value) {
    WorldLimits::CheckWithin(value, -WorldLimits::MaxShapeExtent, WorldLimits::MaxShapeExtent, "Center");
    center = value;
    if (world) world->ColliderChanged(*this);
}

void Collider::SetFriction(float value) {
    CheckFinite(value, "Friction");
    // Negative input becomes 0; there is no upper limit, unlike bounciness.
    friction = std::max(0.0f, value);
    if (world) world->ColliderChanged(*this);
}

void Collider::SetBounciness(float value) {
    CheckFinite(value, "Bounciness");
    bounciness = std::clamp(value, 0.0f, 1.0f);
    if (world) world->ColliderChanged(*this);
}

void Collider::ShapeChanged() {
    if (world) {
        world->ColliderChanged(*this);  // rebuilds the shape while detached
    } else {
        // Outside a world there is nothing to detach from, so dropping the cache is enough; the
        // next Shape() builds anew.
        shape.reset();
    }
}

btCollisionShape& Collider::Shape() const {
    // Bullet holds on to the shape while the collider is attached; it is only ever replaced while
    // detached.
    if (shape && attached) return *shape;
    // Read again on each call while detached, so a rescaled parent leads to a new shape; while
    // attached, a scale change goes unnoticed here.
    const glm::vec3 scale = LossyScale(Owner());
    if (!shape || scale != shapeScale) {
        shapeScale = scale;
        shape = CreateShape(scale);
    }
    return *shape;
}

void Collider::WorldPose(glm::vec3& position, glm::quat& rotation) const {
    const Transform& t = Owner().GetTransform();
    rotation = t.Rotation();
    // Uses the scale the shape was built with, not the current one, so offset and shape agree. A
    // center of (0, 1, 0) at scale y = 2 lies 2 units along the rotated Y axis.
    position = t.Position() + rotation * (center * shapeScale);
}

Bounds Collider::WorldBounds() const {
    // Comes before WorldPose because it may refresh shapeScale.
    const btCollisionShape& s = Shape();
    glm::vec3 position;
    glm::quat rotation;
    WorldPose(position, rotation);
    btVector3 min;
    btVector3 max;
    s.getAabb(ToBullet(position, rotation), min, max);
    return {ToGlm(min), ToGlm(max)};
}

// --- shapes ------------------------------------------------------------------------------------

void BoxCollider::SetSize(const glm::vec3& value) {
    WorldLimits::CheckWithin(value, 0.0f, WorldLimits::MaxShapeExtent, "Size");
    size = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const glm::vec3& scale) const {
    // Bullet takes half extents: size (2, 1, 0) at scale 1 gives (1, 0.5, 0.0001), and the margin
    // below shrinks to 0.000025.
    const glm::vec3 half = glm::max(glm::abs(size) * scale * 0.5f, glm::vec3(MinExtent));
    auto box = std::make_unique<btBoxShape>(ToBullet(half));
    // Bullet keeps the outer faces where they are and rounds the corners by the margin; a thin
    // box needs a thinner margin than the default.
    box->setMargin(std::min(0.04f, 0.25f * std::min({half.x, half.y, half.z})));
    return box;
}

void SphereCollider::SetRadius(float value) {
    CheckExtent(value, "Radius");
    radius = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const glm::vec3& scale) const {
    // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 3, 2) becomes
    // 1.5.
    const float largest = std::max({scale.x, scale.y, scale.z});
    return std::make_unique<btSphereShape>(std::max(std::abs(radius) * largest, MinExtent));
}

void CapsuleCollider::SetRadius(float value) {
    CheckExtent(value, "Radius");
    radius = value;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float value) {
    CheckExtent(value, "Height");
    height = value;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const glm::vec3& scale) const {
    // Bullet wants the distance between the cap centres, not the full height: height 2 and radius
    // 0.5 give 1. When the caps alone exceed the height, the distance stops at 0 and a sphere of
    // radius r remains.
    const float r = std::max(std::abs(radius) * std::max(scale.x, scale.z), MinExtent);
    const float length = std::abs(height) * scale.y;
    return std::make_unique<btCapsuleShape>(r, std::max(0.0f, length - 2.0f * r));
}

}  // namespace Engine
