/*
 * Checks the order in which a Runtime calls its modules during a frame. Probe modules sit at
 * chosen places and write every pass they are called in to one shared log, which Pass then filters
 * down to a single pass. The tests cover joining out of order, two modules at one place, and
 * modules that join or leave while a pass is running. The log and the runtime must outlive the
 * probes, which refer to both and leave the runtime in their destructor.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Runtime.h"

using namespace Engine;

namespace {

// A module at any place that notes each pass it is called in as "<pass>:<place>", and may run
// an action when its update is called.
class Probe final : public RuntimeModule {
public:
    // Joins in the body, when the place is already set and can be asked for. If AddModule refuses
    // and throws, the object was never complete, so its destructor does not run and nothing is
    // removed.
    Probe(Runtime& runtime, FramePlace place, std::vector<std::string>& log)
        : runtime(runtime), place(place), log(log) {
        runtime.AddModule(*this);
    }
    ~Probe() override { runtime.RemoveModule(*this); }
    Probe(const Probe&) = delete;
    Probe& operator=(const Probe&) = delete;

    FramePlace Place() const override { return place; }
    void OnInput() override { Note("input"); }
    void OnPhysicsStep(float) override { Note("physics"); }
    void OnUpdate(float) override {
        // Noted before the action, which may destroy this probe.
        Note("update");
        // The action is moved into a local variable so that it stays alive while it runs. The
        // Cameras probe below destroys itself from its action, and a function called straight from
        // the member would be destroyed with it.
        if (auto action = std::move(onUpdate)) action();
    }
    void OnLateUpdate(float) override { Note("late"); }
    void OnRender() override { Note("render"); }

    std::function<void()> onUpdate;

private:
    // Gives entries such as "update:Cameras".
    void Note(const char* pass) { log.push_back(std::string(pass) + ":" + std::string(ToString(place))); }

    Runtime& runtime;
    FramePlace place;
    std::vector<std::string>& log;
};

// Returns the places called in one pass, in call order: for "update", the entry "update:Cameras"
// gives "Cameras". The colon belongs to the match and is cut off with the pass name.
std::vector<std::string> Pass(const std::vector<std::string>& log, const std::string& pass) {
    std::vector<std::string> calls;
    for (const std::string& call : log) {
        if (call.starts_with(pass + ":")) calls.push_back(call.substr(pass.size() + 1));
    }
    return calls;
}

}  // namespace

TEST(FramePlace, EveryPassCallsTheModulesInPlaceOrderWhateverOrderTheyJoinedIn) {
    Runtime runtime;
    std::vector<std::string> log;
    // Joined last place first, so calling them in joining order would fail.
    Probe render(runtime, FramePlace::Presentation, log);
    Probe cameras(runtime, FramePlace::Cameras, log);
    Probe input(runtime, FramePlace::Input, log);
    Probe physics(runtime, FramePlace::Physics, log);
    // A frame exactly one physics step long, so that the physics pass is called once and can be
    // compared like the others.
    runtime.RunFrame(Runtime::PhysicsStep);

    const std::vector<std::string> order{"Input", "Physics", "Cameras", "Presentation"};
    for (const char* pass : {"input", "physics", "update", "late", "render"})
        EXPECT_EQ(Pass(log, pass), order) << pass;
}

TEST(FramePlace, ASecondModuleAtATakenPlaceIsRefused) {
    Runtime runtime;
    std::vector<std::string> log;
    Probe first(runtime, FramePlace::Navigation, log);
    try {
        Probe second(runtime, FramePlace::Navigation, log);
        FAIL() << "two modules joined at one place";
    } catch (const std::logic_error& error) {
        EXPECT_NE(std::string(error.what()).find("Navigation"), std::string::npos) << error.what();
    }
    // The refusal must leave the first module in place and called once.
    runtime.RunFrame();
    EXPECT_EQ(Pass(log, "update"), std::vector<std::string>{"Navigation"});
}

TEST(FramePlace, ModulesJoiningOrLeavingDuringAPassLeaveTheOthersCalledOnce) {
    Runtime runtime;
    std::vector<std::string> log;
    Probe tweens(runtime, FramePlace::Tweens, log);
    Probe haptics(runtime, FramePlace::Haptics, log);
    // Hold the modules that join during the pass, so that they stay for the later frames.
    std::unique_ptr<Probe> early, late;
    auto cameras = std::make_unique<Probe>(runtime, FramePlace::Cameras, log);
    // While Tweens updates, a module joins before it and one after it.
    tweens.onUpdate = [&] {
        // Input lies before Tweens, so its turn in this pass has gone by and it is first called in
        // the next frame. Analytics lies after Tweens and is still called in this one.
        early = std::make_unique<Probe>(runtime, FramePlace::Input, log);
        late = std::make_unique<Probe>(runtime, FramePlace::Analytics, log);
    };
    runtime.RunFrame();
    EXPECT_EQ(Pass(log, "update"), (std::vector<std::string>{"Tweens", "Cameras", "Analytics", "Haptics"}));

    // Cameras leaves during its own update; the one after it is still called.
    log.clear();
    // Destroys the probe while its own OnUpdate is on the stack, and its destructor removes it
    // from the runtime in the middle of the pass.
    cameras->onUpdate = [&] { cameras.reset(); };
    runtime.RunFrame();
    // Cameras is still in the list because it noted the call before it left. Input, which joined
    // too late for the last pass, now comes first.
    EXPECT_EQ(Pass(log, "update"),
              (std::vector<std::string>{"Input", "Tweens", "Cameras", "Analytics", "Haptics"}));
    log.clear();
    runtime.RunFrame();
    EXPECT_EQ(Pass(log, "update"), (std::vector<std::string>{"Input", "Tweens", "Analytics", "Haptics"}));
}
