/*
 * Tests shared variables, the references that read them or a constant, collections and animation
 * curves, first as plain objects and then as assets read from content files. A write through Value
 * passes the clamp and read-only rules and then raises the callbacks. Tests set the underscored
 * fields directly to prepare a state, which bypasses those rules and raises nothing. A reference
 * forwards to its variable or falls back on its own constant, depending on its mode and on whether
 * the variable still exists.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "framework/FrameworkTypes.h"
#include "framework/variables/Variables.h"
#include "platform/content/ContentLoader.h"
#include "platform/core/Runtime.h"
#include "platform/log/Log.h"

using namespace Tessel;

namespace {

// Counts the raises a variable announces to its callbacks.
struct RaiseCounter {
    int raises = 0;
    void OnRaised() { ++raises; }
    // Each call builds a new action bound to the same object and method. Removing a listener with
    // a freshly built action works because two such actions count as equal. The counter is held by
    // pointer and has to outlive its registration.
    Engine::Action Callback() { return Engine::Action::Bind<&RaiseCounter::OnRaised>(this); }
};

}  // namespace

TEST(Variable, WritesAreClampedOnlyWhereTheKindAndTheSwitchAllow) {
    struct Case {
        bool clamped;
        int min, max, written, stored;
    };
    const Case cases[] = {
        {true, 0, 10, 15, 10},
        {true, 0, 10, -3, 0},
        {true, 0, 10, 7, 7},
        // An inverted range: below the minimum gives the minimum, anything else above the
        // maximum gives the maximum, so no value passes unchanged.
        {true, 10, 0, 5, 10},
        {true, 10, 0, 20, 0},
        {true, 10, 0, 10, 0},
        {false, 0, 10, 15, 15},
    };
    for (const Case& c : cases) {
        IntVariable variable;
        variable._isClamped = c.clamped;
        variable._minClampedValue = c.min;
        variable._maxClampedValue = c.max;
        // The minimum is tested first, which shows with the range 10…0: 5 is below 10 and becomes
        // 10 although it also exceeds the maximum 0, while 20 and 10 are not below 10 and become
        // 0.
        variable.Value(c.written);
        EXPECT_EQ(variable.Value(), c.stored)
            << "range " << c.min << "…" << c.max << " written " << c.written;
    }
    FloatVariable real;
    real._isClamped = true;
    real._maxClampedValue = 1.5f;
    real.Value(2.0f);
    EXPECT_EQ(real.Value(), 1.5f);

    StringVariable text;
    text._isClamped = true;
    // "zebra" sorts after "a", so clamping by string comparison would have changed the value.
    text._maxClampedValue = "a";
    text.Value("zebra");
    EXPECT_EQ(text.Value(), "zebra") << "a non-numeric kind is never clamped";
    EXPECT_FALSE(text.Clampable());
    EXPECT_EQ(text.MaxClampValue(), "") << "bounds of an unclampable kind read as the zero value";
}

TEST(Variable, EveryWriteRaisesAlsoARefusedOneWhichKeepsTheValueAndWarns) {
    struct Case {
        bool readOnly, raiseWarning;
        int stored;
        size_t warnings;
    };
    // A writable variable stores 9 without a warning; a read-only one keeps 4 and warns, or keeps
    // 4 silently when the warning is switched off.
    const Case cases[] = {{false, true, 9, 0}, {true, true, 4, 1}, {true, false, 4, 0}};
    for (const Case& c : cases) {
        IntVariable variable;
        variable.SetName("Lives");
        // Written to the field directly, so the starting value is in place before the read-only
        // flag matters and without a raise that would disturb the count.
        variable._value = 4;
        variable._readOnly = c.readOnly;
        variable._raiseWarning = c.raiseWarning;
        RaiseCounter counter;
        variable.AddListener(counter.Callback());
        Engine::ScopedLogCapture capture;
        variable.Value(9);
        EXPECT_EQ(variable.Value(), c.stored);
        EXPECT_EQ(counter.raises, 1);
        ASSERT_EQ(capture.Count(Engine::LogLevel::Warning), c.warnings);
        if (c.warnings) {
            EXPECT_EQ(capture.Entries().front().message.rfind(
                          "Tried to set value on Lives, but value is readonly!", 0),
                      0u)
                << capture.Entries().front().message;
        }
        // Writes back what is already stored. The read-only rows refuse this write as well, and
        // the raise still comes.
        variable.Value(variable.Value());
        EXPECT_EQ(counter.raises, 2) << "an unchanged write still raises";
    }
}

TEST(Variable, UntypedAccessAndTextForm) {
    DoubleVariable variable;
    variable.BaseValue(std::any(2.5));
    EXPECT_EQ(variable.Value(), 2.5);
    EXPECT_EQ(std::any_cast<double>(variable.BaseValue()), 2.5);
    EXPECT_EQ(variable.ToString(), "2.5");
    // std::any_cast does no conversion: the any has to hold exactly the variable's type, and a
    // string in place of a double throws.
    EXPECT_THROW(variable.BaseValue(std::any(std::string("fast"))), std::bad_any_cast);
    EXPECT_EQ(variable.Type(), std::type_index(typeid(double)));
}

TEST(Reference, ConstantModeVariableModeAndALostVariable) {
    // Held in place rather than on the heap: the reference's liveness test is opaque to the
    // optimiser, which would otherwise take the read after the delete for a use after free.
    std::optional<IntVariable> shared(std::in_place);
    shared->_value = 7;

    const IntReference constant(3);
    EXPECT_EQ(constant.Value(), 3);
    EXPECT_TRUE(constant.IsValueDefined());
    // A default-constructed reference is in variable mode with no variable, which counts as
    // undefined; constructing it from a value selects the constant.
    EXPECT_FALSE(IntReference().IsValueDefined());

    IntReference reference;
    // Setting the constant's field does not change the mode, so the read below gives the
    // variable's 7 and not 1.
    reference._constantValue = 1;
    reference._variable = &*shared;
    EXPECT_EQ(reference.Value(), 7);
    reference.Value(8);
    EXPECT_EQ(shared->Value(), 8) << "a write in variable mode goes to the variable";

    IntReference copy = reference.CreateCopy();
    copy.Value(9);
    EXPECT_EQ(reference.Value(), 9) << "a copy shares the variable";

    // Destroys the variable while the reference still points to it. The reference has to notice
    // this and fall back on its constant, still 1 because the writes above went to the variable.
    shared.reset();
    EXPECT_EQ(reference.Value(), 1) << "without its variable it reads the constant";
    reference.Value(5);
    EXPECT_TRUE(reference._useConstant) << "and a write switches it to constant mode for good";
    EXPECT_EQ(reference.Value(), 5);
    EXPECT_EQ(reference.ToString(), "5");
}

TEST(Reference, ListenersReachTheVariableAlsoInConstantMode) {
    FloatVariable shared;
    FloatReference reference(0.5f);
    // The constructor's value put the reference in constant mode, and assigning a variable
    // afterwards does not switch it.
    reference._variable = &shared;
    RaiseCounter counter;
    reference.AddListener(counter.Callback());
    shared.Value(1.0f);
    EXPECT_EQ(counter.raises, 1);
    // This write changes the constant to 2 and raises nothing: the count is still 1 at the end of
    // the test.
    reference.Value(2.0f);
    EXPECT_EQ(shared.Value(), 1.0f) << "constant mode writes the constant";
    reference.RemoveListener(counter.Callback());
    shared.Value(3.0f);
    EXPECT_EQ(counter.raises, 1);
}

TEST(Collection, AddSkipsDuplicatesInsertDoesNotAndBadIndicesLeaveTheList) {
    IntCollection numbers;
    numbers.Add(3);
    numbers.Add(3);
    EXPECT_EQ(numbers.Count(), 1u);
    // Insert accepts a value that is already present, which gives the two equal entries that the
    // removal below needs.
    numbers.Insert(0, 3);
    EXPECT_EQ(numbers.Count(), 2u);
    EXPECT_EQ(numbers.ToString(), "Collection<Int32>(2)");

    numbers.Add(4);
    EXPECT_EQ(numbers.IndexOf(4), 2);
    EXPECT_EQ(numbers.IndexOf(5), -1);
    // Turns {3, 3, 4} into {3, 4}.
    numbers.Remove(3);
    EXPECT_EQ(numbers.ToArray(), (std::vector<int32_t>{3, 4})) << "Remove takes the first equal value only";
    // With two elements left, index 2 is one past the end. Each of the three calls has to throw
    // before it touches the list, which is compared again afterwards.
    EXPECT_THROW(numbers.RemoveAt(2), std::out_of_range);
    EXPECT_THROW(numbers.Insert(3, 1), std::out_of_range);
    EXPECT_THROW(numbers[5] = 1, std::out_of_range);
    EXPECT_EQ(numbers.ToArray(), (std::vector<int32_t>{3, 4}));

    // The same list seen through its untyped base. Values travel as std::any and have to hold
    // exactly int32_t.
    BaseCollection& untyped = numbers;
    EXPECT_TRUE(untyped.Contains(std::any(int32_t{4})));
    untyped.SetAt(0, std::any(int32_t{6}));
    EXPECT_EQ(std::any_cast<int32_t>(untyped.At(0)), 6);
    ASSERT_EQ(untyped.UntypedList().size(), 2u);
    EXPECT_EQ(std::any_cast<int32_t>(untyped.UntypedList()[1]), 4);
    numbers.Clear();
    EXPECT_EQ(untyped.Count(), 0u);
}

TEST(AnimationCurve, ReadsStraightLinesBetweenKeysAndHoldsTheEnds) {
    // At 0.5 the line from 1 to 3 gives 1 + 0.5 · 2 = 2. At 2.0, halfway between the keys at 1 and
    // 3, it gives 3 + 0.5 · (-4) = 1. Times before the first or after the last key take that key's
    // value.
    const AnimationCurve curve{{{0.0f, 1.0f}, {1.0f, 3.0f}, {3.0f, -1.0f}}};
    const std::pair<float, float> cases[] = {{-1.0f, 1.0f}, {0.0f, 1.0f},  {0.5f, 2.0f},
                                             {2.0f, 1.0f},  {3.0f, -1.0f}, {9.0f, -1.0f}};
    for (const auto& [time, value] : cases) EXPECT_FLOAT_EQ(curve.Evaluate(time), value) << "at " << time;
    // Without any keys there is no end to hold, and the curve reads 0.
    EXPECT_EQ(AnimationCurve{}.Evaluate(2.0f), 0.0f);
}

TEST(VariableContent, VariablesAndCollectionsReadFromContentFiles) {
    namespace fs = std::filesystem;
    // The process id keeps test processes running at the same time out of each other's
    // directories.
    const fs::path root = fs::temp_directory_path() / ("overhead-variables-" + std::to_string(::getpid()));
    fs::create_directories(root / "assets/variables");
    fs::create_directories(root / "scenes");
    const auto write = [&](const fs::path& file, const char* text) { std::ofstream(root / file) << text; };
    // The project lists one scene, written next with no objects, so registering the framework
    // types alone is enough to load it.
    write("project.json", R"({"buildScenes": ["Empty"]})");
    write("scenes/Empty.json", R"({"objects": []})");
    write(
        "assets/variables/Lives.json",
        R"({"type": "Tessel.IntVariable", "fields": {"_value": 3, "_isClamped": true, "_maxClampedValue": 5}})");
    write(
        "assets/variables/Palette.json",
        R"({"type": "Tessel.Color32Collection", "fields": {"_list": [[255, 0, 0, 255], [0, 0, 255, 128]]}})");
    write("assets/variables/Flags.json",
          R"({"type": "Tessel.BoolCollection", "fields": {"_list": [true, false]}})");
    write(
        "assets/variables/Fade.json",
        R"({"type": "Tessel.AnimationCurveVariable", "fields": {"_value": {"keys": [{"time": 0, "value": 0}, {"time": 2, "value": 1}]}}})");

    Engine::TypeRegistry registry;
    RegisterFrameworkTypes(registry);
    Engine::Runtime runtime;
    Engine::ContentLoader loader(registry, root);
    loader.LoadProject(runtime);
    // Assets are looked up by their path below the root, without the file extension.
    IntVariable& lives = runtime.Assets().Load<IntVariable>("assets/variables/Lives");
    EXPECT_EQ(lives.Value(), 3);
    // Storing 5 instead of 9 shows that the clamp switch and the maximum were read from the file
    // along with the value.
    lives.Value(9);
    EXPECT_EQ(lives.Value(), 5);
    const auto& palette = runtime.Assets().Load<Color32Collection>("assets/variables/Palette");
    EXPECT_EQ(palette.ToArray(), (std::vector<glm::u8vec4>{{255, 0, 0, 255}, {0, 0, 255, 128}}));
    EXPECT_EQ(runtime.Assets().Load<BoolCollection>("assets/variables/Flags").ToArray(),
              (std::vector<bool>{true, false}));
    // Time 1 lies halfway between the keys (0, 0) and (2, 1), so the curve reads 0.5.
    EXPECT_FLOAT_EQ(
        runtime.Assets().Load<AnimationCurveVariable>("assets/variables/Fade").Value().Evaluate(1.0f), 0.5f);
    fs::remove_all(root);
}
