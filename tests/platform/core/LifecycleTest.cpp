/*
 * Drives a Runtime frame by frame and checks which component hooks run, in what order, and when
 * destruction, references and scene loads take effect. Recorders append their calls to a log owned
 * by the test, and the test compares that log after each step. CreateScene builds its scene before
 * it returns, while Destroy and LoadScene wait for a frame to end, so a RunFrame stands between
 * such a request and the check of its result. A log must be declared before its Runtime, because
 * teardown still runs hooks that write to it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Runtime.h"

using namespace Engine;

namespace {

// Records every lifecycle hook as "<name>.<hook>".
class Recorder : public Component {
public:
    OVERHEAD_TYPE("Tests.Recorder")
    Recorder(std::vector<std::string>& log, std::string label) : log(log), label(std::move(label)) {}

    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnFirstFrame() override { Note("first"); }
    void OnUpdate() override { Note("update"); }
    void OnLateUpdate() override { Note("late"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }

private:
    void Note(const char* hook) { log.push_back(label + "." + hook); }
    std::vector<std::string>& log;
    std::string label;
};

// Moves the entries out and leaves the caller's vector empty, so the next comparison sees only the
// calls made since this one.
std::vector<std::string> Take(std::vector<std::string>& log) { return std::exchange(log, {}); }

using Log = std::vector<std::string>;

}  // namespace

TEST(Lifecycle, RunsHooksInOrderAcrossFrames) {
    Log log;  // outlives the runtime, whose teardown still disables the recorders
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Test", [&](Scene& s) {
        s.CreateObject("A").AddComponent<Recorder>(log, "a");
        s.CreateObject("B").AddComponent<Recorder>(log, "b");
    });
    // Creation goes object by object: a is both created and enabled before b gets either call.
    EXPECT_EQ(Take(log), (Log{"a.create", "a.enable", "b.create", "b.enable"}));

    runtime.RunFrame();
    // A frame goes pass by pass instead: both first-frame calls, then both updates, then both late
    // updates.
    EXPECT_EQ(Take(log), (Log{"a.first", "b.first", "a.update", "b.update", "a.late", "b.late"}));

    runtime.Destroy(*scene.FindObject("A"));
    EXPECT_TRUE(log.empty()) << "destruction waits for the end of the frame";
    runtime.RunFrame();
    // In the frame that destroys it, a gets no update or late update, and its disable and destroy
    // come after b's late update.
    EXPECT_EQ(Take(log), (Log{"b.update", "b.late", "a.disable", "a.destroy"}));
    EXPECT_EQ(scene.FindObject("A"), nullptr);
}

TEST(Lifecycle, ComponentDestroyedMidFrameGetsNoFurtherCalls) {
    Log log;  // outlives the runtime, whose teardown still disables the recorders
    Runtime runtime;
    struct Killer : Component {
        Component* victim = nullptr;
        void OnUpdate() override { Runtime::Current().Destroy(*victim); }
    };
    runtime.CreateScene("Test", [&](Scene& s) {
        auto& o = s.CreateObject("O");
        auto& killer = o.AddComponent<Killer>();
        // The victim is added after the killer, so the killer's update comes first in the pass.
        // The other way round, v.update would be logged before the destruction.
        killer.victim = &o.AddComponent<Recorder>(log, "v");
    });
    runtime.RunFrame();
    // v.first is present because first-frame calls come before the update pass in which the victim
    // is destroyed.
    EXPECT_EQ(Take(log), (Log{"v.create", "v.enable", "v.first", "v.disable", "v.destroy"}));
}

TEST(Lifecycle, ActivationFollowsTheHierarchy) {
    Log log;  // outlives the runtime, whose teardown still disables the recorders
    Runtime runtime;
    SceneObject* parent = nullptr;
    SceneObject* child = nullptr;
    runtime.CreateScene("Test", [&](Scene& s) {
        parent = &s.CreateObject("Parent");
        // This must come before the recorder is added; under an active parent its create hook
        // would run at once.
        parent->SetActive(false);
        child = &s.CreateObject("Child", parent);
        child->AddComponent<Recorder>(log, "c");
    });
    EXPECT_TRUE(log.empty()) << "an object under an inactive parent is not created";
    EXPECT_FALSE(child->ActiveInHierarchy());

    parent->SetActive(true);
    EXPECT_EQ(Take(log), (Log{"c.create", "c.enable"}));
    runtime.RunFrame();
    // Drops this frame's calls, so that the next check sees the disable alone.
    Take(log);

    parent->SetActive(false);
    EXPECT_EQ(Take(log), (Log{"c.disable"}));
    runtime.RunFrame();
    EXPECT_TRUE(log.empty()) << "disabled components get no per-frame calls";

    parent->SetActive(true);
    // Changing the parent calls the child's hooks at once, without waiting for a frame.
    EXPECT_EQ(Take(log), (Log{"c.enable"})) << "create and first frame run once only";
    runtime.RunFrame();
    EXPECT_EQ(Take(log), (Log{"c.update", "c.late"}));
}

TEST(Lifecycle, DisabledBeforeFirstFrameGetsItAfterReenable) {
    Log log;  // outlives the runtime, whose teardown still disables the recorders
    Runtime runtime;
    Recorder* recorder = nullptr;
    runtime.CreateScene("Test",
                        [&](Scene& s) { recorder = &s.CreateObject("O").AddComponent<Recorder>(log, "r"); });
    recorder->SetEnabled(false);
    runtime.RunFrame();
    // Drops the calls from creation and disabling, so the check below shows the first-frame call
    // arriving after the re-enable.
    Take(log);
    recorder->SetEnabled(true);
    runtime.RunFrame();
    EXPECT_EQ(Take(log), (Log{"r.enable", "r.first", "r.update", "r.late"}));
}

TEST(Lifecycle, ErrorInOneCallbackDoesNotStopTheNext) {
    Log log;
    Runtime runtime;
    // Keeps the traced lines so that the error can be read back through Lines() below.
    runtime.Trace().KeepInMemory(true);
    struct Thrower : Component {
        void OnUpdate() override { throw std::runtime_error("boom"); }
    };
    runtime.CreateScene("Test", [&](Scene& s) {
        // The thrower is created first, so its update fails before b's turn. In the other order
        // b.update would be logged anyway and prove nothing.
        s.CreateObject("A").AddComponent<Thrower>();
        s.CreateObject("B").AddComponent<Recorder>(log, "b");
    });
    runtime.RunFrame();
    EXPECT_NE(std::find(log.begin(), log.end(), "b.update"), log.end());
    // Stops the test here if nothing was traced, since front() on an empty list is undefined.
    ASSERT_FALSE(runtime.Trace().Lines().empty());
    EXPECT_NE(runtime.Trace().Lines().front().find("boom"), std::string::npos);
}

TEST(References, ReadAbsentAfterDestructionAndThrowOnUse) {
    Runtime runtime;
    // A reference never given an object must behave like one whose object is gone: false when
    // tested, throwing when used.
    Ref<SceneObject> never;
    EXPECT_FALSE(never);
    EXPECT_THROW(never->Name(), MissingReferenceError);

    Scene& scene = runtime.CreateScene("Test", [](Scene& s) { s.CreateObject("O"); });
    Ref<SceneObject> ref(scene.FindObject("O"));
    EXPECT_TRUE(ref);
    runtime.Destroy(*ref);
    EXPECT_TRUE(ref) << "still there until the end of the frame";
    runtime.RunFrame();
    EXPECT_FALSE(ref);
    EXPECT_THROW(ref->Name(), MissingReferenceError);

    // A new object that reuses the slot must not revive the old reference.
    scene.CreateObject("Reuse");
    EXPECT_FALSE(ref);
}

TEST(Scenes, LoadsCompleteOnALaterFrameAndTheStartupHookRunsOnce) {
    Runtime runtime;
    std::vector<std::string> events;
    runtime.RegisterScene("Game", [](Scene& s) { s.CreateObject("Root"); });
    runtime.RegisterScene("Level1", [](Scene& s) { s.CreateObject("Ground"); });
    runtime.AddStartupHook([&] { events.push_back("startup"); });
    runtime.AddSceneLoadedListener(
        [&](Scene& s, LoadMode mode) { events.push_back(s.Name() + ":" + std::string(ToString(mode))); });

    runtime.LoadScene("Game", LoadMode::Single);
    // LoadScene has only queued the load; the listener hears nothing until a frame runs.
    EXPECT_TRUE(events.empty());
    runtime.RunFrame();
    EXPECT_EQ(events, (std::vector<std::string>{"Game:single", "startup"}))
        << "single-mode loads land at the end of the frame";

    // Asked for inside a frame, an additive load arrives at the end of the next one.
    std::shared_ptr<SceneLoad> additive;
    // The scheduler runs this inside the next frame, which is what makes the load a request from
    // within a frame.
    runtime.Scheduler().After(0.0, [&] { additive = runtime.LoadScene("Level1", LoadMode::Additive); });
    runtime.RunFrame();
    // The pointer is filled only once the scheduled call has run, so it must be checked before it
    // is used.
    ASSERT_TRUE(additive);
    EXPECT_FALSE(additive->IsDone());
    runtime.RunFrame();
    EXPECT_TRUE(additive->IsDone());
    // An additive load leaves Game in place, which gives two scenes with Level1.
    EXPECT_EQ(runtime.LoadedScenes().size(), 2u);

    runtime.UnloadScene(runtime.BuildIndexOf("Level1"));
    runtime.RunFrame();
    EXPECT_EQ(runtime.GetSceneByName("Level1"), nullptr);
    runtime.LoadScene("Game", LoadMode::Single);
    runtime.RunFrame();
    // Game has now been loaded twice in single mode, yet the hook was called for the first load
    // alone.
    EXPECT_EQ(std::count(events.begin(), events.end(), "startup"), 1);
    // An unregistered name is refused by the call itself, not in a later frame.
    EXPECT_THROW(runtime.LoadScene("Nowhere", LoadMode::Single), std::invalid_argument);
}

TEST(Scenes, ASceneChangeCancelsTheAdditiveLoadsStartedBeforeIt) {
    Runtime runtime;
    runtime.RegisterScene("Game", [](Scene&) {});
    runtime.RegisterScene("Level1", [](Scene&) {});
    runtime.RegisterScene("Runner", [](Scene&) {});
    runtime.LoadScene("Game", LoadMode::Single);
    runtime.RunFrame();

    // Still on its way (due next frame) or due with the change: either way it never arrives.
    for (bool sameFrame : {false, true}) {
        SCOPED_TRACE(sameFrame ? "due with the change" : "due after the change");
        std::shared_ptr<SceneLoad> before, after;
        runtime.Scheduler().After(0.0, [&] {
            // Asked for inside a frame, this load is due at the end of the next one. In the first
            // case the change is asked for right after it and lands at the end of this frame,
            // ahead of the load. In the second the change is asked for between the frames, so both
            // fall due at the same frame end.
            before = runtime.LoadScene("Level1", LoadMode::Additive);
            // An additive load alone is not a pending scene change; a single-mode load is.
            EXPECT_FALSE(runtime.SceneChangePending());
            if (!sameFrame) {
                runtime.LoadScene("Runner", LoadMode::Single);
            }
        });
        runtime.RunFrame();
        if (sameFrame) {
            runtime.LoadScene("Runner", LoadMode::Single);
            EXPECT_TRUE(runtime.SceneChangePending());
            after = runtime.LoadScene("Game", LoadMode::Additive);
        }
        // Two frames are enough for either additive load to arrive, so Level1's absence means it
        // was cancelled and not merely late.
        runtime.RunFrames(2);
        EXPECT_FALSE(before->IsDone());
        EXPECT_EQ(runtime.GetSceneByName("Level1"), nullptr);
        EXPECT_NE(runtime.GetSceneByName("Runner"), nullptr);
        EXPECT_FALSE(runtime.SceneChangePending());
        // Null in the first case, which starts no load after the change.
        if (after) {
            EXPECT_TRUE(after->IsDone()) << "a load started after the change arrives";
        }
    }
}

namespace {

// Counts its frame hooks; the derived type overrides none itself.
class FrameHookCounter : public Engine::Component {
public:
    OVERHEAD_TYPE("Tests.FrameHookCounter")
    void OnUpdate() override { ++updates; }
    void OnPhysicsStep() override { ++steps; }
    void OnLateUpdate() override { ++lateUpdates; }
    int updates = 0;
    int steps = 0;
    int lateUpdates = 0;
};
// Declares no hook itself, so a check for overrides made in the most derived type alone would
// wrongly leave it out of the passes.
class InheritedFrameHooks : public FrameHookCounter {
public:
    OVERHEAD_TYPE("Tests.InheritedFrameHooks")
};

}  // namespace

// The frame passes skip components whose type leaves a hook empty; one that only inherits the
// override is not among them, whether added while the scene is built or once it is live.
TEST(Lifecycle, FrameHooksReachTypesThatInheritTheirOverride) {
    Engine::Runtime runtime;
    Engine::Scene& scene = runtime.CreateScene(
        "Main", [](Engine::Scene& s) { s.CreateObject("Built").AddComponent<InheritedFrameHooks>(); });
    auto& built = *scene.FindObject("Built")->GetComponent<InheritedFrameHooks>();
    auto& added = scene.CreateObject("Added").AddComponent<InheritedFrameHooks>();
    runtime.RunFrames(6);  // 0.1 s: five physics steps
    for (const FrameHookCounter* c :
         {static_cast<FrameHookCounter*>(&built), static_cast<FrameHookCounter*>(&added)}) {
        // Each bound is one below the six updates and five steps of the run, which leaves room for
        // a component that joins a frame late.
        EXPECT_GE(c->updates, 5);
        EXPECT_GE(c->lateUpdates, 5);
        EXPECT_GE(c->steps, 4);
    }
}

namespace {
// Hears only the update pass.
class UpdateRecorder : public Component {
public:
    OVERHEAD_TYPE("Tests.UpdateRecorder")
    UpdateRecorder(std::vector<std::string>& log, std::string label) : log(log), label(std::move(label)) {}
    void OnUpdate() override { log.push_back(label + ".update"); }

private:
    std::vector<std::string>& log;
    std::string label;
};

// Runs one frame and returns its update and late-update entries in call order. Take empties the
// whole log, so create, enable, disable and first-frame entries are dropped and do not reach the
// next comparison.
Log FramePasses(Runtime& runtime, Log& log) {
    runtime.RunFrame();
    Log passes;
    // The vector returned by Take lives until the loop ends, so its strings can be moved out.
    for (std::string& entry : Take(log)) {
        if (entry.ends_with(".update") || entry.ends_with(".late")) passes.push_back(std::move(entry));
    }
    return passes;
}
}  // namespace

// Each pass calls, in the order they were last enabled, exactly the enabled components that hear
// it, however enables and disables of components with other hooks interleave between frames.
TEST(Lifecycle, PassesKeepEnableOrderThroughReenablesAndRemovals) {
    Log log;
    Runtime runtime;
    Scene& scene = runtime.CreateScene("Test", [&](Scene& s) {
        s.CreateObject("A").AddComponent<Recorder>(log, "a");
        // b hears updates but not late updates, so c is third in the update pass and second in the
        // late one; places in the two passes must be kept apart.
        s.CreateObject("B").AddComponent<UpdateRecorder>(log, "b");
        s.CreateObject("C").AddComponent<Recorder>(log, "c");
    });
    auto& a = *scene.FindObject("A")->GetComponent<Recorder>();
    auto& b = *scene.FindObject("B")->GetComponent<UpdateRecorder>();
    EXPECT_EQ(FramePasses(runtime, log), (Log{"a.update", "b.update", "c.update", "a.late", "c.late"}));

    a.SetEnabled(false);
    a.SetEnabled(true);  // joins the end of every pass it hears
    EXPECT_EQ(FramePasses(runtime, log), (Log{"b.update", "c.update", "a.update", "c.late", "a.late"}));

    b.SetEnabled(false);
    EXPECT_EQ(FramePasses(runtime, log), (Log{"c.update", "a.update", "c.late", "a.late"}));

    a.SetEnabled(false);  // its place in the update pass moved when the pass closed b's gap
    EXPECT_EQ(FramePasses(runtime, log), (Log{"c.update", "c.late"}));

    // b is enabled before a, so it joins behind c and ahead of a, whatever the order in which the
    // objects were created.
    b.SetEnabled(true);
    a.SetEnabled(true);
    EXPECT_EQ(FramePasses(runtime, log), (Log{"c.update", "b.update", "a.update", "c.late", "a.late"}));
}
