/*
 * Drives the frames of the engine and carries out what its callbacks ask for. RunFrame moves the
 * clock on, then passes control through the module passes, physics, the component lifecycle,
 * timers and streams, and ends in EndOfFrame. Destroy, LoadScene and UnloadScene only mark and
 * queue; EndOfFrame works the queues off once the frame's callbacks are done, so objects are not
 * freed under a running hook. A queued load goes through LoadNow, Instantiate, MakeLive and
 * Finish, while CreateScene skips the queue and Finish. On every way out, components are retired
 * before their storage is freed.
 */
#include "platform/core/Runtime.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "platform/core/Errors.h"
#include "platform/log/Log.h"

namespace Engine {

std::string_view ToString(LoadMode mode) { return mode == LoadMode::Single ? "single" : "additive"; }

Runtime::Runtime(uint64_t seed) : preferences(std::make_unique<MemoryPreferences>()), random(seed) {
    // Throwing here means the destructor never runs for the rejected instance, so `current` goes
    // on naming the first runtime.
    if (current) throw std::logic_error("Only one runtime may exist at a time");
    current = this;
}

Runtime::~Runtime() {
    // Scenes go first (their components may still reach the runtime in OnDisable / OnDestroy),
    // then the assets.
    while (!scenes.empty()) Unload(*scenes.back());
    assets.Clear();
    // The list holds bare pointers, and a module created by Service() is owned by `services`, so
    // the pointers go before their owners. It cannot be cleared sooner, because Unload still tells
    // the modules about each scene.
    modules.clear();
    // Services go last, newest first: later ones may stand on earlier ones.
    shuttingDown = true;
    while (!services.empty()) services.pop_back();
    // Cleared last, so that Current() still answers while services are being destroyed.
    current = nullptr;
}

void Runtime::NoRuntime() { throw std::logic_error("No engine runtime is running"); }

void Runtime::SetPreferences(std::unique_ptr<Preferences> value) { preferences = std::move(value); }

void Runtime::AddModule(RuntimeModule& module) {
    // The list stays sorted by place: this finds the first module at or after the new one's place,
    // which is both the insertion point and the only spot where a holder of the same place can be.
    const auto at = std::find_if(modules.begin(), modules.end(),
                                 [&](const RuntimeModule* m) { return m->Place() >= module.Place(); });
    if (at != modules.end() && (*at)->Place() == module.Place()) {
        throw std::logic_error("Two engine modules at the frame place " +
                               std::string(ToString(module.Place())));
    }
    const auto index = static_cast<size_t>(at - modules.begin());
    modules.insert(at, &module);
    // Inserting at or before the running module shifts it up by one. With the cursor at 1, an
    // insertion at index 1 moves the running module to 2; without the step the pass would call it
    // twice. An insertion at index 2 leaves the cursor alone and is reached next.
    if (inModulePass && index <= moduleCursor) ++moduleCursor;
}

void Runtime::RemoveModule(RuntimeModule& module) {
    const auto at = std::find(modules.begin(), modules.end(), &module);
    if (at == modules.end()) return;
    const auto index = static_cast<size_t>(at - modules.begin());
    modules.erase(at);
    // Unsigned wrap-around is intended: the pass's increment brings the cursor back to 0.
    if (inModulePass && index <= moduleCursor) --moduleCursor;
}

// --- frames ------------------------------------------------------------------------------------

template <typename Call>
void Runtime::ForEachModule(const char* where, Call&& call) {
    // By a cursor that AddModule and RemoveModule keep on the running module: a callback may
    // install or remove modules during the pass.
    const bool outerPass = inModulePass;
    // Passes can nest: a module callback that calls CreateScene starts a "scene loaded" pass. The
    // inner loop leaves the cursor at the end of the list, so without restoring it the outer pass
    // would stop early.
    const size_t outerCursor = moduleCursor;
    inModulePass = true;
    for (moduleCursor = 0; moduleCursor < modules.size(); ++moduleCursor) {
        RuntimeModule* module = modules[moduleCursor];
        Contain(where, [&] { call(*module); });
    }
    inModulePass = outerPass;
    moduleCursor = outerCursor;
}

void Runtime::RunFrame(float frameDuration) {
    frameTime.frameCount += 1;
    // The hold takes its share of the frame first and only the rest becomes game time. With a hold
    // of 0.04 s and frames of 0.016 s, two frames pass no game time and the third passes about
    // 0.008 s.
    const double held = std::min<double>(heldFor, frameDuration);
    heldFor -= held;
    const auto deltaTime = static_cast<float>(frameDuration - held);
    frameTime.deltaTime = deltaTime;
    frameTime.frameDuration = frameDuration;
    // `time` is the game time at the start of the frame, so the first frame stays at 0 although
    // its deltaTime already counts for physics and updates.
    if (frameTime.frameCount > 1) frameTime.time += deltaTime;
    scheduler.SetClock(frameTime.time, frameTime.frameCount);
    trace.SetClock(frameTime.frameCount, frameTime.time);

    ForEachModule("input", [](RuntimeModule& m) { m.OnInput(); });
    RunPhysics(deltaTime);
    lifecycle.RunFirstFrames();

    lifecycle.RunUpdate();
    scheduler.RunDue(frameTime.time, frameTime.frameCount,
                     [](const std::function<void()>& callback) { Contain("timer", callback); });
    Contain("frame stream", [&] { frameTick.OnNext(Unit{}); });
    ForEachModule("update", [&](RuntimeModule& m) { m.OnUpdate(deltaTime); });

    lifecycle.RunLateUpdate();
    ForEachModule("late update", [&](RuntimeModule& m) { m.OnLateUpdate(deltaTime); });
    ForEachModule("render", [](RuntimeModule& m) { m.OnRender(); });

    EndOfFrame();
}

void Runtime::RunFrames(int count) {
    for (int i = 0; i < count; ++i) RunFrame();
}

void Runtime::RunPhysics(float deltaTime) {
    // The remainder carries over between frames. At 1/60 s a frame, the first makes no step
    // (0.0167), the second makes one (0.0333, leaving 0.0133), and six frames make five steps.
    physicsAccumulator += deltaTime;
    int steps = 0;
    // The small tolerance keeps 0.02 s frames from losing a step to rounding.
    while (physicsAccumulator + 1e-9 >= PhysicsStep && steps < MaxPhysicsStepsPerFrame) {
        physicsAccumulator -= PhysicsStep;
        ++steps;
        Contain("physics stream", [&] { physicsTick.OnNext(Unit{}); });
        lifecycle.RunPhysicsStep();
        ForEachModule("physics", [](RuntimeModule& m) { m.OnPhysicsStep(PhysicsStep); });
    }
    // After hitting the cap, at most one step of backlog is kept. A 0.5 s frame runs 5 steps (0.1
    // s) and cuts the remaining 0.4 s to 0.02 s; otherwise one long frame would force full step
    // counts on the frames after it.
    if (steps == MaxPhysicsStepsPerFrame)
        physicsAccumulator = std::min<double>(physicsAccumulator, PhysicsStep);
}

// --- objects -----------------------------------------------------------------------------------

void Runtime::Destroy(SceneObject& object) {
    // The whole subtree is marked below, so asking again for the object, or for one of its
    // children, queues nothing more.
    if (object.destroyPending) return;
    // Changes the structure version, which makes the lists cached by Found stale.
    SceneObject::NoteStructureChange();
    object.VisitHierarchy(true, [](const SceneObject& o) {
        auto& mutableObject = const_cast<SceneObject&>(o);
        mutableObject.destroyPending = true;
        for (const auto& c : o.Components()) c->destroyPending = true;
        return true;
    });
    objectsToDestroy.emplace_back(&object);
}

void Runtime::Destroy(Component& component) {
    if (component.destroyPending) return;
    component.destroyPending = true;
    SceneObject::NoteStructureChange();
    componentsToDestroy.emplace_back(&component);
}

void Runtime::DestroyPending() {
    // Destroy hooks may ask for more destruction; keep going until nothing is left.
    while (!objectsToDestroy.empty() || !componentsToDestroy.empty()) {
        // The batch is moved to a local, so hooks that call Destroy append to the member list
        // without disturbing this loop; the outer loop picks those up in its next round.
        auto components = std::move(componentsToDestroy);
        componentsToDestroy.clear();
        for (auto& ref : components) {
            if (Component* c = ref.Get()) DestroyNow(*c);
        }
        auto objects = std::move(objectsToDestroy);
        objectsToDestroy.clear();
        for (auto& ref : objects) {
            if (SceneObject* o = ref.Get()) DestroyNow(*o);
        }
    }
}

void Runtime::DestroyNow(Component& component) {
    // Must come before the erase, which frees the component; after that the reference dangles.
    lifecycle.Retire(component);
    auto& list = component.owner->components;
    std::erase_if(list, [&](const std::unique_ptr<Component>& c) { return c.get() == &component; });
    SceneObject::NoteStructureChange();
}

void Runtime::DestroyNow(SceneObject& object) {
    std::vector<SceneObject*> subtree;
    object.VisitHierarchy(true, [&](const SceneObject& o) {
        subtree.push_back(const_cast<SceneObject*>(&o));
        return true;
    });
    // Every component in the subtree is retired before any storage goes, so a hook can still reach
    // the other objects of the tree. The loop goes by index because a hook may change the
    // component list.
    for (SceneObject* o : subtree) {
        for (size_t i = 0; i < o->components.size(); ++i) lifecycle.Retire(*o->components[i]);
    }
    object.DetachFromParent();
    Scene& scene = object.GetScene();
    // Children first, so no freed object is still named as a parent.
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        (*it)->children.clear();
        scene.DestroyObjectStorage(**it);
    }
}

// --- scenes ------------------------------------------------------------------------------------

void Runtime::RegisterScene(std::string name, SceneBuilder builder) {
    buildScenes.push_back({std::move(name), std::move(builder)});
}

// The first match wins, so a later scene registered under the same name cannot be reached by name.
int Runtime::BuildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < buildScenes.size(); ++i) {
        if (buildScenes[i].name == name) return static_cast<int>(i);
    }
    return -1;
}

std::shared_ptr<SceneLoad> Runtime::LoadScene(std::string_view name, LoadMode mode) {
    // Checked here so that the caller gets the error rather than the end of the frame. The build
    // list only grows, so a name found now is still found in LoadNow.
    if (BuildIndexOf(name) < 0) {
        throw std::invalid_argument("Scene '" + std::string(name) + "' is not in the build's scene list");
    }
    auto load = std::make_shared<SceneLoad>();
    load->name = std::string(name);
    load->mode = mode;
    // Single-mode loads take effect at the end of this frame; additive ones arrive a frame later.
    load->readyFrame = frameTime.frameCount + (mode == LoadMode::Additive ? 1 : 0);
    // The queue and the caller share the load, so completions can still be added to it while it
    // waits.
    pendingLoads.push_back(load);
    return load;
}

bool Runtime::SceneChangePending() const {
    return std::any_of(pendingLoads.begin(), pendingLoads.end(),
                       [](const auto& l) { return l->mode == LoadMode::Single; });
}

void Runtime::UnloadScene(int buildIndex) { pendingUnloads.push_back(buildIndex); }

Scene& Runtime::CreateScene(std::string name, const SceneBuilder& build) {
    // The scene joins the list before its builder runs, unlike in Instantiate. Since Finish is not
    // involved, neither the scene-loaded listeners nor the start-up hooks are told of it.
    scenes.push_back(std::make_unique<Scene>(std::move(name), -1));
    SceneObject::NoteStructureChange();
    Scene& scene = *scenes.back();
    if (build) build(scene);
    MakeLive(scene);
    return scene;
}

Scene* Runtime::GetSceneByName(std::string_view name) const {
    for (const auto& scene : scenes) {
        // A scene being unloaded stays in the list while its hooks run, but can no longer be found
        // by name.
        if (scene->Name() == name && !scene->unloading) return scene.get();
    }
    return nullptr;
}

std::vector<Scene*> Runtime::LoadedScenes() const {
    std::vector<Scene*> result;
    result.reserve(scenes.size());
    for (const auto& scene : scenes) result.push_back(scene.get());
    return result;
}

void Runtime::EndOfFrame() {
    DestroyPending();

    auto unloads = std::move(pendingUnloads);
    pendingUnloads.clear();
    // Each entry unloads the first loaded scene with that index, so a scene loaded twice needs two
    // requests. The break is required, as Unload erases from the vector being walked.
    for (int index : unloads) {
        for (const auto& scene : scenes) {
            if (scene->BuildIndex() == index) {
                Unload(*scene);
                break;
            }
        }
    }

    auto due = [&](const std::shared_ptr<SceneLoad>& l) { return l->readyFrame <= frameTime.frameCount; };
    // A scene change cancels the additive loads asked for before it: they belong to the scenes it
    // replaces, and arriving after it they would land in the wrong world.
    auto changeAt = std::find_if(pendingLoads.rbegin(), pendingLoads.rend(),
                                 [&](const auto& l) { return l->mode == LoadMode::Single && due(l); });
    if (changeAt != pendingLoads.rend()) {
        // base() points one past the element a reverse iterator names, hence the step back. If A1
        // (additive), S (single) and A2 (additive) are asked for in frame 10, A1 is dropped and S
        // loads at the end of frame 10, and A2 arrives at the end of frame 11.
        const auto change = std::prev(changeAt.base());
        pendingLoads.erase(std::remove_if(pendingLoads.begin(), change,
                                          [](const auto& l) { return l->mode == LoadMode::Additive; }),
                           change);
    }
    std::vector<std::shared_ptr<SceneLoad>> ready;
    // Due loads leave the queue before any is carried out, so a LoadScene call from a hook or
    // completion waits for the end of the next frame at the earliest.
    std::erase_if(pendingLoads, [&](const std::shared_ptr<SceneLoad>& l) {
        if (!due(l)) return false;
        ready.push_back(l);
        return true;
    });
    // The last single-mode load wins; it replaces everything before the additive ones arrive.
    auto lastSingle =
        std::find_if(ready.rbegin(), ready.rend(), [](const auto& l) { return l->mode == LoadMode::Single; });
    if (lastSingle != ready.rend()) {
        const auto& single = *lastSingle;
        while (!scenes.empty()) Unload(*scenes.back());
        LoadNow(*single);
    }
    for (auto& load : ready) {
        if (load->mode != LoadMode::Additive) continue;
        LoadNow(*load);
    }
    // Hooks and completions run by the unloads and loads above may have asked for destruction too.
    DestroyPending();
}

void Runtime::LoadNow(SceneLoad& load) {
    // A scene that fails to build is not loaded at all and its load never completes.
    Contain("scene load", [&] {
        const int index = BuildIndexOf(load.name);
        Finish(load, Instantiate(buildScenes[static_cast<size_t>(index)], index));
    });
}

Scene& Runtime::Instantiate(const BuildScene& source, int buildIndex) {
    // Held locally until the builder returns: if it throws, the half-built scene is freed and
    // never appears in `scenes`.
    auto scene = std::make_unique<Scene>(source.name, buildIndex);
    Scene& result = *scene;
    if (source.builder) source.builder(result);
    scenes.push_back(std::move(scene));
    SceneObject::NoteStructureChange();
    MakeLive(result);
    return result;
}

void Runtime::MakeLive(Scene& scene) {
    scene.live = true;
    ForEachModule("scene loaded", [&](RuntimeModule& m) { m.OnSceneLoaded(scene); });
    // AllObjects returns a copy, so hooks may create objects during the walk; Destroy only queues,
    // so the pointers in the copy stay valid.
    for (SceneObject* object : scene.AllObjects()) {
        auto& list = object->components;
        for (size_t i = 0; i < list.size(); ++i) lifecycle.Refresh(*list[i]);
    }
}

void Runtime::Finish(SceneLoad& load, Scene& scene) {
    // Set before the callbacks, so that they already see the load as done and can get its scene.
    load.done = true;
    load.scene = Ref<Scene>(&scene);
    trace.Record("scene_load", {{"scene", scene.Name()}, {"mode", ToString(load.mode)}});
    sceneLoadedListeners.InvokeContained("scene loaded", scene, load.mode);
    load.completions.InvokeContained("scene load completion", scene);
    if (!startedUp) {
        startedUp = true;
        std::exchange(startupHooks, {}).InvokeContained("start-up hook");
    }
}

void Runtime::Unload(Scene& scene) {
    scene.unloading = true;
    trace.Record("scene_unload", {{"scene", scene.Name()}});
    ForEachModule("scene unloading", [&](RuntimeModule& m) { m.OnSceneUnloading(scene); });
    for (SceneObject* object : scene.AllObjects()) {
        for (size_t i = 0; i < object->components.size(); ++i) lifecycle.Retire(*object->components[i]);
    }
    // Frees the scene, so `scene` must not be used afterwards. Loops that unload `scenes.back()`
    // until the list is empty rely on this erase to end.
    std::erase_if(scenes, [&](const std::unique_ptr<Scene>& s) { return s.get() == &scene; });
    SceneObject::NoteStructureChange();
}

}  // namespace Engine
