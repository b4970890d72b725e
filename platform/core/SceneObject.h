#pragma once
// A node of a scene: name, one tag, one layer, an active flag, a transform, ordered children and
// ordered components. The scene owns its objects; an object owns its components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace Engine {

class Scene;

class SceneObject final : public Object {
public:
    OVERHEAD_TYPE("Engine.SceneObject")

    static constexpr std::string_view DefaultTag = "Untagged";
    static constexpr int LayerCount = 32;

    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;

    Scene& GetScene() const { return *scene; }
    Transform& GetTransform() { return transform; }
    const Transform& GetTransform() const { return transform; }

    const std::string& Tag() const { return tag; }
    void SetTag(std::string value) { tag = std::move(value); }
    bool CompareTag(std::string_view value) const { return tag == value; }
    int Layer() const { return layer; }
    // Throws std::out_of_range outside 0…31.
    void SetLayer(int value);

    bool ActiveSelf() const { return activeSelf; }
    bool ActiveInHierarchy() const { return activeInHierarchy; }
    // Runs enable or disable hooks of every component whose state changes, in hierarchy order.
    void SetActive(bool value);
    bool IsDestroyPending() const { return destroyPending; }

    SceneObject* Parent() const { return parent; }
    const std::vector<SceneObject*>& Children() const { return children; }
    // Moves this object under `newParent` (nullptr: a root of its scene), appended last.
    // keepWorldPlacement keeps where it stands in the world; otherwise its local values stay.
    // A parent in another loaded scene takes this object and its subtree into its scene, which
    // then owns them (they unload with it); throws std::invalid_argument between a live scene and
    // one still being built.
    void SetParent(SceneObject* newParent, bool keepWorldPlacement = true);
    int SiblingIndex() const;
    // The descendant at a '/'-separated path of child names, or nullptr.
    SceneObject* FindChild(std::string_view path) const;
    // Path from the scene root, names joined by '/'.
    std::string Path() const;

    template <typename T, typename... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component), Component::HooksOf<T>());
        return result;
    }
    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }
    // The hooks (ComponentHooks) that some component of this object, enabled or not, overrides.
    uint8_t OverriddenHooks() const { return overriddenHooks; }

    template <typename T>
    T* GetComponent() const {
        for (const auto& c : components) {
            if (auto* typed = As<T>(*c); typed && !c->IsDestroyPending()) return typed;
        }
        return nullptr;
    }
    template <typename T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& c : components) {
            if (auto* typed = As<T>(*c); typed && !c->IsDestroyPending()) result.push_back(typed);
        }
        return result;
    }
    // This object and its descendants in hierarchy order (an object before its children).
    template <typename T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        VisitHierarchy(includeInactive, [&](const SceneObject& o) {
            found = o.GetComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <typename T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> result;
        VisitHierarchy(includeInactive, [&](const SceneObject& o) {
            for (T* c : o.GetComponents<T>()) result.push_back(c);
            return true;
        });
        return result;
    }
    // Only the direct children, in order.
    template <typename T>
    T* GetComponentInDirectChildren() const {
        for (SceneObject* child : children) {
            if (T* c = child->GetComponent<T>()) return c;
        }
        return nullptr;
    }

    // Changes whenever a lookup across scenes could find something else: an object or component
    // added, destroyed or marked for destruction, an object re-parented or switched on or off, a
    // scene added or removed. Lookups may keep their answers while it stays the same.
    static uint64_t StructureVersion() { return structureVersion; }
    static void NoteStructureChange() { ++structureVersion; }

    // Depth-first walk, this object first; `visit` returns false to stop. Inactive subtrees are
    // skipped unless includeInactive. Returns false when stopped.
    template <typename F>
    bool VisitHierarchy(bool includeInactive, F&& visit) const {
        if (!includeInactive && !activeInHierarchy) return true;
        if (!visit(*this)) return false;
        for (SceneObject* child : children) {
            if (!child->VisitHierarchy(includeInactive, visit)) return false;
        }
        return true;
    }

private:
    friend class Scene;
    friend class Lifecycle;
    friend class Runtime;

    // The component as a T, or null. A final type has no subtypes, so its exact type decides, and
    // comparing types costs a fraction of a cast that fails (most casts in a lookup do).
    template <typename T>
    static T* As(Component& component) {
        if constexpr (std::is_final_v<T>) {
            return typeid(component) == typeid(T) ? static_cast<T*>(&component) : nullptr;
        } else {
            return dynamic_cast<T*>(&component);
        }
    }

    void Attach(std::unique_ptr<Component> component, uint8_t hooks);
    void RefreshActiveInHierarchy();
    void DetachFromParent();
    void MoveToScene(Scene& target);

    Scene* scene;
    Transform transform;
    std::string tag{DefaultTag};
    int layer = 0;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool destroyPending = false;
    uint8_t overriddenHooks = NoHooks;
    SceneObject* parent = nullptr;
    std::vector<SceneObject*> children;
    std::vector<std::unique_ptr<Component>> components;
    static inline uint64_t structureVersion = 1;
};

template <typename T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

}  // namespace Engine
