/*
 * Checks the delivery rules of CallbackList: the order of calls, changes made while a delivery
 * runs, callbacks whose object is gone, and errors thrown by a callback. Most callbacks append to
 * a shared list of strings, so one comparison shows who was called, in what order and with which
 * value. The last test checks the same rules through ResponseList and the runtime's scene
 * listeners, whose own callbacks change the list being walked.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/CallbackList.h"
#include "platform/core/ResponseList.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

using namespace Engine;

namespace {

using Calls = std::vector<std::string>;
using Callback = CallbackList<int>::Callback;

// Notes the name and value, as in "a1". It keeps a reference to calls, which must outlive the
// callback, but its own copy of the name.
Callback Noting(Calls& calls, const std::string& name) {
    return Callback::FromFunction(
        [&calls, name](int value) { calls.push_back(name + std::to_string(value)); });
}

}  // namespace

TEST(CallbackList, DeliversInAddOrderOnceEachToTheCallbacksListedWhenItStarts) {
    Runtime runtime;
    Calls calls;
    CallbackList<int> list;
    const Callback a = Noting(calls, "a");
    const Callback c = Noting(calls, "c");
    const Callback late = Noting(calls, "late");
    // b removes c (listed, not yet called) and adds `late`, which first hears the next delivery.
    const Callback b = Callback::FromFunction([&](int value) {
        calls.push_back("b" + std::to_string(value));
        list.Remove(c);
        list.Add(late);
    });
    list.Add(a);
    list.Add(b);
    list.Add(a);  // a second add of the same callback is ignored
    list.Add(c);

    list.Invoke(1);
    // Here b removes c and adds late again. Neither has an effect, as c is gone and late is
    // already listed, which leaves a, b and late: three.
    list.Invoke(2);

    EXPECT_EQ(calls, (Calls{"a1", "b1", "a2", "b2", "late2"}));
    EXPECT_EQ(list.Count(), 3U);
}

TEST(CallbackList, SkipsAndDropsACallbackWhoseObjectIsGone) {
    Runtime runtime;
    Calls calls;
    CallbackList<int> list;
    auto owner = std::make_unique<Object>();
    list.Add(Callback::FromFunction([&](int) { calls.push_back("owned"); }, owner.get()));
    list.Add(Noting(calls, "plain"));
    // The callback was added with this object as its owner, so from here on it must not run.
    owner.reset();

    list.Invoke(1);

    EXPECT_EQ(calls, (Calls{"plain1"}));
    EXPECT_EQ(list.Count(), 1U);
}

TEST(CallbackList, InvokeLetsAnErrorThroughAndInvokeContainedRecordsItAndGoesOn) {
    Runtime runtime;
    Calls calls;
    CallbackList<int> list;
    list.Add(Callback::FromFunction([](int) { throw std::runtime_error("boom"); }));
    list.Add(Noting(calls, "after"));

    // The error ends the delivery, so the callback after it is not reached.
    EXPECT_THROW(list.Invoke(1), std::runtime_error);
    EXPECT_TRUE(calls.empty());

    ScopedLogCapture errors;
    // Keeps the expected error out of the test's output. The captured text is dropped, and the
    // message is checked through the log capture instead.
    testing::internal::CaptureStderr();
    list.InvokeContained("test delivery", 2);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(calls, (Calls{"after2"}));
    ASSERT_EQ(errors.Entries().size(), 1U);
    // The label given to InvokeContained is put before the error's own text.
    EXPECT_EQ(errors.Entries()[0].message, "test delivery: boom");
}

// The users keep the list's rules: a response list's run-time calls and the runtime's scene
// listeners (where a listener added while a load is told used to be appended mid-walk).
TEST(CallbackList, ResponseListsAndSceneListenersFollowItsRules) {
    Runtime runtime;
    Calls calls;
    ResponseList<int> response;
    // Held in a variable because the first listener needs the same delegate to remove it.
    const auto second = Delegate<void(int)>::FromFunction([&](int) { calls.push_back("second"); });
    response.AddListener(Delegate<void(int)>::FromFunction([&](int) {
        calls.push_back("first");
        response.RemoveListener(second);
    }));
    response.AddListener(second);
    response.Invoke(0);
    EXPECT_EQ(calls, (Calls{"first"}));

    calls.clear();
    runtime.RegisterScene("A", [](Scene&) {});
    runtime.AddSceneLoadedListener([&](Scene& scene, LoadMode) {
        calls.push_back("told " + scene.Name());
        for (int i = 0; i < 8; ++i)
            runtime.AddSceneLoadedListener([&](Scene&, LoadMode) { calls.push_back("added"); });
    });
    runtime.LoadScene("A", LoadMode::Single);
    // One load tells the first listener once. An "added" in the result would mean that the walk
    // reached listeners added while it ran.
    runtime.RunFrames(3);
    EXPECT_EQ(calls, (Calls{"told A"}));
}
