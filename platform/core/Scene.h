#pragma once
// A scene: a named tree of scene objects that is loaded and unloaded as a whole. Objects created
// while the scene is not yet live (being built or loaded) get their lifecycle hooks only when the
// runtime makes the scene live, object by object in hierarchy order.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

namespace Engine {

class Scene final : public Object {
public:
    OVERHEAD_TYPE("Engine.Scene")

    Scene(std::string name, int buildIndex);
    ~Scene() override;

    int BuildIndex() const { return buildIndex; }
    bool IsLive() const { return live; }
    bool IsUnloading() const { return unloading; }

    // A new object, last among its siblings (a root when parent is nullptr).
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    const std::vector<SceneObject*>& RootObjects() const { return roots; }
    // The object at a '/'-separated path of names from a root, or nullptr.
    SceneObject* FindObject(std::string_view path) const;
    // Every object in hierarchy order (an object before its children, siblings in order).
    std::vector<SceneObject*> AllObjects() const;

private:
    friend class SceneObject;
    friend class Runtime;
    friend class Lifecycle;

    void AddRoot(SceneObject& object) { roots.push_back(&object); }
    void RemoveRoot(SceneObject& object);
    void DestroyObjectStorage(SceneObject& object);
    // Hands `object`'s storage (not its children's) over to `other`.
    void MoveObjectStorage(SceneObject& object, Scene& other);

    int buildIndex;
    bool live = false;
    bool unloading = false;
    std::vector<std::unique_ptr<SceneObject>> objects;
    std::vector<SceneObject*> roots;
};

}  // namespace Engine
