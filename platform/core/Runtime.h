#pragma once
// The runtime: owns the loaded scenes, the assets and the engine services, and runs frames.
//
// One frame, in order:
//  1. Input: every module's OnInput (platform events, fingers, keys, pointer-down).
//  2. Physics: frame time is accumulated; for each 0.02 s step (at most MaxPhysicsStepsPerFrame):
//     the physics-step stream, OnPhysicsStep, then every module's OnPhysicsStep (world step and
//     contact notifications).
//  3. OnFirstFrame of components enabled since the last frame.
//  4. OnUpdate; due timers; the frame stream (per-frame streams, value observations); every
//     module's OnUpdate (tweens, navigation agents, animators).
//  5. OnLateUpdate; every module's OnLateUpdate (cameras, world-space labels).
//  6. Every module's OnRender (window only).
//  7. End of frame: deferred destroys; a pending single-mode load; finished additive loads are
//     instantiated and their completions delivered.
// Frame time is fixed at 1/60 s headless. A hold (HoldGameTime) passes frames with no game time:
// the frame count goes on, game time and everything stepped on it (physics, timers, tweens,
// agents, animators) stand still. Everything runs on the calling (main) thread; a
// runtime is the current one from construction to destruction, and only one exists at a time.

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/AssetStore.h"
#include "platform/core/CallbackList.h"
#include "platform/core/EnumNames.h"
#include "platform/core/Lifecycle.h"
#include "platform/core/Scene.h"
#include "platform/core/Scheduler.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Preferences.h"
#include "platform/random/Random.h"
#include "platform/streams/Observable.h"

namespace Engine {

enum class LoadMode { Single, Additive };
std::string_view ToString(LoadMode mode);

// Where each engine module takes part in the frame, in one list: every pass (input, physics
// step, update, late update, render, scene loaded and unloading) calls the modules in this order,
// whatever order they were created in. Input comes first, then the widgets that take fingers;
// the camera brain places the view after everything else has moved; analytics posts before the
// web requests are polled in the same update; the window draws last.
enum class FramePlace : uint8_t {
    Input,
    WidgetInput,
    Physics,
    Tweens,
    Navigation,
    Animators,
    Cameras,
    Analytics,
    WebRequests,
    Haptics,
    Presentation,
};

inline constexpr EnumNames<FramePlace, 11> FramePlaceNames{{
    {FramePlace::Input, "Input"},
    {FramePlace::WidgetInput, "WidgetInput"},
    {FramePlace::Physics, "Physics"},
    {FramePlace::Tweens, "Tweens"},
    {FramePlace::Navigation, "Navigation"},
    {FramePlace::Animators, "Animators"},
    {FramePlace::Cameras, "Cameras"},
    {FramePlace::Analytics, "Analytics"},
    {FramePlace::WebRequests, "WebRequests"},
    {FramePlace::Haptics, "Haptics"},
    {FramePlace::Presentation, "Presentation"},
}};

constexpr std::string_view ToString(FramePlace place) { return NameOf(FramePlaceNames, place); }

// Engine subsystems that take part in the frame (physics, navigation, tweens, input, rendering).
class RuntimeModule {
public:
    virtual ~RuntimeModule() = default;
    // Its place in every pass of the frame; one module at a time holds a place.
    virtual FramePlace Place() const = 0;
    virtual void OnInput() {}
    virtual void OnPhysicsStep(float /*step*/) {}
    virtual void OnUpdate(float /*deltaTime*/) {}
    virtual void OnLateUpdate(float /*deltaTime*/) {}
    virtual void OnRender() {}
    // Before the scene's objects are torn down; contacts of an unloading scene end silently.
    virtual void OnSceneUnloading(Scene& /*scene*/) {}
    virtual void OnSceneLoaded(Scene& /*scene*/) {}
};

// Builds a scene's objects and components; the scene is made live afterwards.
using SceneBuilder = std::function<void(Scene&)>;

// A started scene load. Completion callbacks run on the main thread at the end of a later frame,
// as one CallbackList delivery whose errors are contained.
class SceneLoad {
public:
    bool IsDone() const { return done; }
    Scene* LoadedScene() const { return scene.Get(); }
    void OnCompleted(std::function<void(Scene&)> callback) {
        completions.Add(Delegate<void(Scene&)>::FromFunction(std::move(callback)));
    }

private:
    friend class Runtime;
    std::string name;
    LoadMode mode = LoadMode::Additive;
    uint64_t readyFrame = 0;
    bool done = false;
    Ref<Scene> scene;
    CallbackList<Scene&> completions;
};

struct FrameTime {
    double time = 0.0;           // game time at the start of this frame, seconds
    float deltaTime = 0.0f;      // this frame's game time: its duration less what a hold took of it
    float frameDuration = 0.0f;  // this frame's duration, held or not
    uint64_t frameCount = 0;     // frames started so far (1 during the first frame)
};

class Runtime {
public:
    static constexpr float PhysicsStep = 0.02f;
    static constexpr int MaxPhysicsStepsPerFrame = 5;
    static constexpr float HeadlessFrameTime = 1.0f / 60.0f;

    explicit Runtime(uint64_t seed = 0);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime; throws std::logic_error when there is none.
    static Runtime& Current() {
        if (!current) NoRuntime();
        return *current;
    }
    static bool Exists() { return current != nullptr; }
    // True while the runtime is being destroyed: services must not be looked up any more.
    bool IsShuttingDown() const { return shuttingDown; }

    // --- frames
    // Runs one frame of `deltaTime` seconds (headless callers pass nothing: 1/60 s).
    void RunFrame(float deltaTime = HeadlessFrameTime);
    void RunFrames(int count);
    const FrameTime& Time() const { return frameTime; }
    // Stops game time for the next `seconds` of frame time, from the next frame on (a hit-stop);
    // a frame that ends the hold passes what is left of it. A longer hold replaces a shorter one
    // still running, never adds to it.
    void HoldGameTime(double seconds) { heldFor = std::max(heldFor, seconds); }
    bool IsGameTimeHeld() const { return heldFor > 0.0; }
    int TargetFrameRate() const { return targetFrameRate; }
    void SetTargetFrameRate(int value) { targetFrameRate = value; }

    // --- scenes
    // Appends a scene to the build's scene list; its position is its build index.
    void RegisterScene(std::string name, SceneBuilder builder);
    int BuildSceneCount() const { return static_cast<int>(buildScenes.size()); }
    int BuildIndexOf(std::string_view name) const;
    // Starts loading a scene of the build list; throws std::invalid_argument for an unknown name.
    // A single-mode load cancels the additive loads started before it that have not arrived yet:
    // they never complete. Additive loads started after it arrive in the new scene set.
    std::shared_ptr<SceneLoad> LoadScene(std::string_view name, LoadMode mode);
    // True from a single-mode load's start until it takes effect at the end of the frame: the
    // loaded scenes are on their way out, and what they start now would outlive them.
    bool SceneChangePending() const;
    // Unloads the loaded scene at a build position at the end of this frame; nothing when none.
    void UnloadScene(int buildIndex);
    // Builds a scene outside the build list at once and makes it live (code-built scenes, tests).
    Scene& CreateScene(std::string name, const SceneBuilder& build = {});
    Scene* GetSceneByName(std::string_view name) const;
    // Loaded scenes in load order.
    std::vector<Scene*> LoadedScenes() const;
    // Told of every completed load, before the load's own completions; a CallbackList delivery
    // whose errors are contained (one added while a load is told first hears the next load).
    void AddSceneLoadedListener(std::function<void(Scene&, LoadMode)> listener) {
        sceneLoadedListeners.Add(Delegate<void(Scene&, LoadMode)>::FromFunction(std::move(listener)));
    }
    // Runs once, right after the first scene load of the run has completed (start-up work such as
    // the log set-up). A hook added after that moment never runs.
    void AddStartupHook(std::function<void()> hook) {
        startupHooks.Add(Action::FromFunction(std::move(hook)));
    }

    // --- objects
    // Deferred to the end of the frame; from now on the object's components get no more calls
    // besides OnDisable and OnDestroy at the end of the frame.
    void Destroy(SceneObject& object);
    void Destroy(Component& component);

    // The first component of type T that is enabled on an object active in the hierarchy, in all
    // loaded scenes (load order, then hierarchy order); nullptr when none.
    template <typename T>
    T* FindFirstActive() const {
        for (const auto& scene : scenes) {
            for (SceneObject* root : scene->RootObjects()) {
                T* found = nullptr;
                root->VisitHierarchy(false, [&](const SceneObject& o) {
                    for (const auto& c : o.Components()) {
                        auto* typed = dynamic_cast<T*>(c.get());
                        if (typed && c->Enabled() && !c->IsDestroyPending()) {
                            found = typed;
                            return false;
                        }
                    }
                    return true;
                });
                if (found) return found;
            }
        }
        return nullptr;
    }
    // Every component of type T in all loaded scenes, in the same order. The answer is kept
    // until the scenes' structure changes (SceneObject::StructureVersion), since some callers ask
    // every frame.
    template <typename T>
    std::vector<T*> FindAll(bool includeInactive) const {
        const std::vector<void*>& items = Found<T>(includeInactive);
        std::vector<T*> result;
        result.reserve(items.size());
        for (void* item : items) result.push_back(static_cast<T*>(item));
        return result;
    }
    // The first of FindAll's answer that `accepts`, or null; builds no list, for callers that ask
    // every frame.
    template <typename T, typename Accepts>
    T* FindFirst(bool includeInactive, Accepts accepts) const {
        for (void* item : Found<T>(includeInactive)) {
            if (accepts(*static_cast<T*>(item))) return static_cast<T*>(item);
        }
        return nullptr;
    }

    // --- services
    Engine::Lifecycle& Lifecycle() { return lifecycle; }
    Engine::Scheduler& Scheduler() { return scheduler; }
    AssetStore& Assets() { return assets; }
    Preferences& Prefs() { return *preferences; }
    void SetPreferences(std::unique_ptr<Preferences> value);
    Random& Rng() { return random; }
    Engine::Trace& Trace() { return trace; }
    // Emits once per frame in the update phase, and once per physics step.
    Observable<Unit> EveryFrame() { return frameTick.AsObservable(); }
    Observable<Unit> EveryPhysicsStep() { return physicsTick.AsObservable(); }

    // Joins the frame at the module's place (FramePlace), also during a pass: a module placed
    // after the one running takes part in that pass, one placed before it from the next pass.
    // Throws std::logic_error when another module holds that place, since the order between the
    // two would be the order they happened to be created in.
    void AddModule(RuntimeModule& module);
    void RemoveModule(RuntimeModule& module);

    // A per-runtime engine service (render settings, input, physics world, …), created on first
    // use and owned by the runtime. A service that is also a RuntimeModule joins the frame.
    template <typename T>
    T& Service() {
        if (shuttingDown) throw std::logic_error("Services are gone while the runtime shuts down");
        const std::type_index key(typeid(T));
        for (auto& [type, service] : services) {
            if (type == key) return *static_cast<T*>(service.get());
        }
        auto owned = std::make_shared<T>();
        T& result = *owned;
        services.emplace_back(key, owned);
        if constexpr (std::is_base_of_v<RuntimeModule, T>) AddModule(result);
        return result;
    }

private:
    struct FoundList {
        uint64_t version = 0;      // never a structure version
        std::vector<void*> items;  // each a T* of the type it is kept under
    };
    // Each type asked for gets the next slot, for the life of the process, so that a lookup is an
    // index rather than a hash of the type's name.
    static inline size_t foundSlots = 0;
    template <typename T>
    static size_t FoundSlot() {
        static const size_t slot = foundSlots++;
        return slot;
    }
    template <typename T>
    const std::vector<void*>& Found(bool includeInactive) const {
        const size_t slot = FoundSlot<T>();
        if (slot >= foundByType.size()) foundByType.resize(slot + 1);
        FoundList& found = foundByType[slot][includeInactive ? 1 : 0];
        if (found.version != SceneObject::StructureVersion()) {
            found.items.clear();
            for (const auto& scene : scenes) {
                for (SceneObject* root : scene->RootObjects()) {
                    for (T* c : root->GetComponentsInChildren<T>(includeInactive)) found.items.push_back(c);
                }
            }
            found.version = SceneObject::StructureVersion();
        }
        return found.items;
    }
    mutable std::vector<std::array<FoundList, 2>> foundByType;
    static inline Runtime* current = nullptr;
    bool shuttingDown = false;
    [[noreturn]] static void NoRuntime();

    struct BuildScene {
        std::string name;
        SceneBuilder builder;
    };

    template <typename Call>
    void ForEachModule(const char* where, Call&& call);
    void RunPhysics(float deltaTime);
    void EndOfFrame();
    void DestroyPending();
    void DestroyNow(SceneObject& object);
    void DestroyNow(Component& component);
    void Unload(Scene& scene);
    void LoadNow(SceneLoad& load);
    Scene& Instantiate(const BuildScene& source, int buildIndex);
    void MakeLive(Scene& scene);
    void Finish(SceneLoad& load, Scene& scene);

    FrameTime frameTime;
    double physicsAccumulator = 0.0;
    double heldFor = 0.0;  // frame time the hold still takes
    int targetFrameRate = 60;

    Engine::Lifecycle lifecycle;
    Engine::Scheduler scheduler;
    AssetStore assets;
    std::unique_ptr<Preferences> preferences;
    Random random;
    Engine::Trace trace;
    Subject<Unit> frameTick;
    Subject<Unit> physicsTick;
    std::vector<RuntimeModule*> modules;  // in FramePlace order
    // The module a pass is calling, while one runs; modules joining or leaving keep it in step.
    size_t moduleCursor = 0;
    bool inModulePass = false;
    std::vector<std::pair<std::type_index, std::shared_ptr<void>>> services;

    std::vector<BuildScene> buildScenes;
    std::vector<std::unique_ptr<Scene>> scenes;
    std::vector<std::shared_ptr<SceneLoad>> pendingLoads;
    std::vector<int> pendingUnloads;
    CallbackList<Scene&, LoadMode> sceneLoadedListeners;
    CallbackList<> startupHooks;
    bool startedUp = false;

    std::vector<Ref<SceneObject>> objectsToDestroy;
    std::vector<Ref<Component>> componentsToDestroy;
};

}  // namespace Engine
