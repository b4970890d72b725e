/*
 * Keeps a node's place in the object tree, its active state and its components consistent with the
 * scene that holds it. Each structural edit bumps the shared structure version, so cached lookups
 * know to search again. Active state is computed from parent to child, and the runtime's lifecycle
 * is told afterwards, only when the scene is live, so it sees the settled tree.
 */
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Runtime.h"
#include "platform/core/Scene.h"

namespace Engine {

SceneObject::SceneObject(Scene& scene, std::string name) : scene(&scene), transform(*this) {
    SetName(std::move(name));
}

SceneObject::~SceneObject() = default;

void SceneObject::SetLayer(int value) {
    if (value < 0 || value >= LayerCount) {
        throw std::out_of_range("Layer " + std::to_string(value) + " of '" + Name() + "' is outside 0..31");
    }
    layer = value;
}

void SceneObject::SetActive(bool value) {
    if (activeSelf == value) return;
    activeSelf = value;
    RefreshActiveInHierarchy();
    if (scene->IsLive()) Runtime::Current().Lifecycle().RefreshTree(*this);
}

void SceneObject::RefreshActiveInHierarchy() {
    NoteStructureChange();
    // The parent's flag must already be current, which is why the recursion goes down after this
    // line: an object with activeSelf true under an inactive parent ends up false.
    activeInHierarchy = activeSelf && (!parent || parent->activeInHierarchy);
    for (SceneObject* child : children) child->RefreshActiveInHierarchy();
}

void SceneObject::DetachFromParent() {
    NoteStructureChange();
    if (parent) {
        std::erase(parent->children, this);
    } else {
        scene->RemoveRoot(*this);
    }
    parent = nullptr;
}

void SceneObject::SetParent(SceneObject* newParent, bool keepWorldPlacement) {
    if (newParent == parent) return;
    // Walking up from the new parent catches both the object itself and its descendants; a cycle
    // would make the recursive walks endless.
    for (SceneObject* p = newParent; p; p = p->parent) {
        if (p == this)
            throw std::invalid_argument("'" + Name() + "' cannot become a child of its own descendant");
    }
    Scene* const newScene = newParent ? &newParent->GetScene() : scene;
    if (newScene->IsLive() != scene->IsLive()) {
        throw std::invalid_argument("'" + Name() +
                                    "' cannot be parented between a live scene and one being built");
    }
    // Read before detaching, because world values are derived from the current parent chain.
    const glm::vec3 worldPosition = transform.Position();
    const glm::quat worldRotation = transform.Rotation();
    DetachFromParent();
    // Runs after the detach, which must remove a root from the old scene's list, and before
    // AddRoot or the new link use the scene.
    if (newScene != scene) MoveToScene(*newScene);
    parent = newParent;
    if (parent) {
        parent->children.push_back(this);
    } else {
        scene->AddRoot(*this);
    }
    transform.Moved();
    NoteStructureChange();
    if (keepWorldPlacement) {
        transform.SetPosition(worldPosition);
        transform.SetRotation(worldRotation);
    }
    // Hooks need refreshing only if the move flips the state, as when an active object goes under
    // an inactive parent.
    const bool wasActive = activeInHierarchy;
    RefreshActiveInHierarchy();
    if (wasActive != activeInHierarchy && scene->IsLive()) Runtime::Current().Lifecycle().RefreshTree(*this);
}

void SceneObject::MoveToScene(Scene& target) {
    // Storage moves while `scene` still names the old scene; the whole subtree follows, so parent
    // and children stay in one scene.
    scene->MoveObjectStorage(*this, target);
    scene = &target;
    for (SceneObject* child : children) child->MoveToScene(target);
}

int SceneObject::SiblingIndex() const {
    const auto& siblings = parent ? parent->children : scene->RootObjects();
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

SceneObject* SceneObject::FindChild(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* child : children) {
        if (child->Name() != head) continue;
        if (slash == std::string_view::npos) return child;
        // Siblings may share a name: for "a/b", a first "a" without "b" does not end the search,
        // and the next "a" is tried.
        if (SceneObject* found = child->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::string SceneObject::Path() const { return parent ? parent->Path() + "/" + Name() : Name(); }

void SceneObject::Attach(std::unique_ptr<Component> component, uint8_t hooks) {
    component->owner = this;
    component->hooks = hooks;
    overriddenHooks |= hooks;
    NoteStructureChange();
    // Taken before the move, which leaves `component` empty.
    Component& attached = *component;
    components.push_back(std::move(component));
    if (scene->IsLive()) Runtime::Current().Lifecycle().Refresh(attached);
}

}  // namespace Engine
