/*
 * Keeps the storage and the root list of one object tree. One flat list owns the objects, while
 * roots, parents and children are raw pointers into it, so ownership and links have to be changed
 * together. Re-parenting happens in SceneObject, which calls back here for the root and storage
 * side. Lookups and listings start from the roots and so follow sibling order.
 */
#include "platform/core/Scene.h"

#include <algorithm>

namespace Engine {

Scene::Scene(std::string name, int buildIndex) : buildIndex(buildIndex) { SetName(std::move(name)); }

Scene::~Scene() {
    SceneObject::NoteStructureChange();
    // Children point at parents; drop the hierarchy links before freeing in any order.
    for (auto& object : objects) {
        object->parent = nullptr;
        object->children.clear();
    }
    objects.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent) {
    objects.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& object = *objects.back();
    SceneObject::NoteStructureChange();
    if (parent) {
        object.parent = parent;
        parent->children.push_back(&object);
        object.activeInHierarchy = parent->activeInHierarchy;
    } else {
        roots.push_back(&object);
    }
    return object;
}

SceneObject* Scene::FindObject(std::string_view path) const {
    const auto slash = path.find('/');
    const std::string_view head = path.substr(0, slash);
    for (SceneObject* root : roots) {
        if (root->Name() != head) continue;
        if (slash == std::string_view::npos) return root;
        // A failed search goes on to the next root of the same name: for "A/B" with two roots A,
        // the second is tried when the first has no child B.
        if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

std::vector<SceneObject*> Scene::AllObjects() const {
    std::vector<SceneObject*> result;
    result.reserve(objects.size());
    for (SceneObject* root : roots) {
        root->VisitHierarchy(true, [&](const SceneObject& o) {
            result.push_back(const_cast<SceneObject*>(&o));
            return true;
        });
    }
    return result;
}

void Scene::RemoveRoot(SceneObject& object) { std::erase(roots, &object); }

// Only the unique_ptr changes hands, so the object keeps its address and raw pointers to it stay
// valid. The scenes must differ: push_back on the same vector could invalidate the iterator that
// is erased next.
void Scene::MoveObjectStorage(SceneObject& object, Scene& other) {
    const auto it = std::find_if(objects.begin(), objects.end(),
                                 [&](const std::unique_ptr<SceneObject>& o) { return o.get() == &object; });
    if (it == objects.end()) return;
    other.objects.push_back(std::move(*it));
    objects.erase(it);
}

void Scene::DestroyObjectStorage(SceneObject& object) {
    std::erase_if(objects, [&](const std::unique_ptr<SceneObject>& o) { return o.get() == &object; });
}

}  // namespace Engine
