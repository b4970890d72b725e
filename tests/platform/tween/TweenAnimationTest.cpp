/*
 * Checks the component that plays a single configured tween (fade, move, rotate or scale) on its
 * own object or on a separate target. The fixture builds a scene with a fadeable panel and a bare
 * bridge, and a helper adds animations that all report to one completion counter. Tests start an
 * animation, step a known number of 1/60 s frames and compare the object's state just before, at
 * and after the expected end. The rule running through them is that an animation plays once: after
 * finishing or being dropped, further calls to start or complete it change nothing.
 */
#include <gtest/gtest.h>

#include <functional>
#include <glm/glm.hpp>
#include <string>

#include "platform/core/Runtime.h"
#include "platform/tween/AlphaTarget.h"
#include "platform/tween/TweenAnimation.h"

using namespace Engine;

namespace {

// Stands in for a UI widget drawn with an opacity.
class FakeImage : public Component, public IAlphaTarget {
public:
    OVERHEAD_TYPE("Tests.FakeImage")
    float Alpha() const override { return alpha; }
    void SetAlpha(float value) override { alpha = value; }

private:
    // Differs from 1.0, so the test that completes an unplayed fade sees a real write.
    float alpha = 0.5f;
};

// Members are built in declaration order and each reference depends on the one above it: the scene
// needs the runtime, the objects need the scene, and the image needs the panel. Reordering them
// would read members that are not yet initialised.
class TweenAnimationTest : public ::testing::Test {
protected:
    int completions = 0;  // declared first: it outlives the runtime
    Runtime runtime;
    // Only the panel gets a component with an alpha. The bridge stays without one, so a fade on it
    // has nothing to drive.
    Scene& scene = runtime.CreateScene("Test", [](Scene& s) {
        s.CreateObject("Panel").AddComponent<FakeImage>();
        s.CreateObject("Bridge");
    });
    SceneObject& panel = *scene.FindObject("Panel");
    SceneObject& bridge = *scene.FindObject("Bridge");
    FakeImage& image = *panel.GetComponent<FakeImage>();

    // Leaves Target unset, which makes the animation act on the object it sits on. The linear ease
    // makes values in between easy to predict, such as half the range after half the frames. The
    // counter is shared, so a test with several animations sees their total.
    TweenAnimation& Add(SceneObject& object, TweenAnimationKind kind, float duration = 0.5f) {
        auto& animation = object.AddComponent<TweenAnimation>();
        animation.Kind = kind;
        animation.Duration = duration;
        animation.Ease = Ease::Linear;
        animation.OnComplete.AddListener(Action::FromFunction([this] { ++completions; }));
        return animation;
    }
};

}  // namespace

TEST_F(TweenAnimationTest, FadePlaysOnceAndCompletesOnce) {
    TweenAnimation& fade = Add(panel, TweenAnimationKind::Fade);
    fade.FromAlpha = 1.0f;
    fade.ToAlpha = 0.0f;
    fade.Play();
    EXPECT_TRUE(fade.IsPlaying());
    runtime.RunFrames(15);
    EXPECT_NEAR(image.Alpha(), 0.5f, 1e-4f);
    // This must neither restart nor extend the fade. 15 + 14 frames leave it one short of the 30
    // that 0.5 s takes, and the next frame has to finish it; a restart would be only about half
    // way there.
    fade.Play();  // a second press while it runs
    runtime.RunFrames(14);
    EXPECT_EQ(completions, 0);
    runtime.RunFrame();
    EXPECT_EQ(image.Alpha(), 0.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fade.IsComplete());
    EXPECT_FALSE(fade.IsPlaying());

    // A marker value: a replay would pull the alpha back to 0 within the 40 frames.
    image.SetAlpha(0.3f);
    fade.Play();  // and one after it completed
    runtime.RunFrames(40);
    EXPECT_EQ(image.Alpha(), 0.3f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenAnimationTest, MoveRotateAndScaleDriveTheLocalValuesOfTheirTarget) {
    SceneObject& deck = scene.CreateObject("Deck", &bridge);
    // Moves the parent away from the origin so that local and world positions of the deck differ.
    // A move that wrote world values would miss the expected local ones.
    bridge.GetTransform().SetLocalPosition({0, 0, 10});
    using Read = std::function<glm::vec3(const Transform&)>;
    struct Case {
        TweenAnimationKind kind;
        // Chooses where the component sits: on the deck with no Target, or on the bridge with
        // Target pointing at the deck.
        bool ownObject;
        glm::vec3 from, to, halfWay;
        Read read;
    };
    const Read position = [](const Transform& t) { return t.LocalPosition(); };
    const Read scale = [](const Transform& t) { return t.LocalScale(); };
    // Euler angles are interpolated as angles: half of a full turn is 180°, not the start again.
    const Read forward = [](const Transform& t) { return t.LocalRotation() * glm::vec3(0, 0, 1); };
    const Case cases[] = {
        {TweenAnimationKind::Move, false, {0, -5, 0}, {0, 0, 4}, {0, -2.5f, 2}, position},
        {TweenAnimationKind::Move, true, {1, 0, 0}, {3, 0, 0}, {2, 0, 0}, position},
        {TweenAnimationKind::Scale, false, {0, 0, 0}, {1, 2, 3}, {0.5f, 1, 1.5f}, scale},
        {TweenAnimationKind::Rotate, false, {0, 0, 0}, {0, 360, 0}, {0, 0, -1}, forward},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(ToString(c.kind)) + (c.ownObject ? " own object" : " target"));
        TweenAnimation& animation = Add(c.ownObject ? deck : bridge, c.kind, 1.0f);
        if (!c.ownObject) animation.Target = &deck;
        animation.From = c.from;
        animation.To = c.to;
        animation.Play();
        // Half of the 60 frames that the 1 s duration takes.
        runtime.RunFrames(30);
        const glm::vec3 half = c.read(deck.GetTransform());
        EXPECT_NEAR(glm::distance(half, c.halfWay), 0.0f, 1e-3f);
        runtime.RunFrames(30);
        EXPECT_TRUE(animation.IsComplete());
        // A full turn comes back through rounded trigonometry, so it is compared within a
        // tolerance. Positions and scales must land on To exactly.
        if (c.kind == TweenAnimationKind::Rotate) {
            EXPECT_NEAR(glm::distance(c.read(deck.GetTransform()), glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
        } else {
            EXPECT_EQ(c.read(deck.GetTransform()), c.to);
        }
    }
    EXPECT_EQ(bridge.GetTransform().LocalPosition(), glm::vec3(0, 0, 10)) << "only the target moves";
    EXPECT_EQ(completions, 4);
}

TEST_F(TweenAnimationTest, MissingFadeTargetOrGoneTargetThrowsAndLeavesItUnplayed) {
    TweenAnimation& fade = Add(bridge, TweenAnimationKind::Fade);
    EXPECT_THROW(fade.Play(), MissingReferenceError) << "no component with an alpha on the bridge";
    EXPECT_FALSE(fade.IsPlaying());
    // Setting the target after the failed call is enough; the same component can then be played.
    fade.Target = &panel;
    fade.Play();
    EXPECT_TRUE(fade.IsPlaying()) << "a failed play did not count as started";

    SceneObject& doomed = scene.CreateObject("Doomed");
    TweenAnimation& move = Add(bridge, TweenAnimationKind::Move);
    move.Target = &doomed;
    runtime.Destroy(doomed);
    // Destruction takes effect at the end of a frame, so one has to run before the target counts
    // as gone.
    runtime.RunFrame();
    EXPECT_THROW(move.Play(), MissingReferenceError)
        << "a destroyed target is not replaced by the own object";
}

TEST_F(TweenAnimationTest, PlayOnEnableWaitsOutItsDelayAndPlaysOnlyOnce) {
    TweenAnimation* animation = nullptr;
    Scene& second = runtime.CreateScene("Second", [&](Scene& s) {
        SceneObject& object = s.CreateObject("Sign");
        object.GetTransform().SetLocalScale({7, 7, 7});
        // The settings are made inside the scene-building callback, since the animation already
        // has to be playing when CreateScene returns, before a frame has run.
        animation = &Add(object, TweenAnimationKind::Scale, 0.25f);
        animation->From = {0, 0, 0};
        animation->To = {1, 1, 1};
        animation->Delay = 0.25f;
        animation->PlayOnEnable = true;
    });
    SceneObject& sign = *second.FindObject("Sign");
    EXPECT_TRUE(animation->IsPlaying());
    // The 0.25 s delay is 15 frames. After 14 the scale must still be 7, a value that is neither
    // From nor To.
    runtime.RunFrames(14);
    EXPECT_EQ(sign.GetTransform().LocalScale(), glm::vec3(7, 7, 7)) << "From is written when the delay ends";
    // 14 + 15 = 29 frames, one short of the 15 for the delay plus 15 for the tween.
    runtime.RunFrames(15);
    EXPECT_EQ(completions, 0);
    runtime.RunFrame();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(sign.GetTransform().LocalScale(), glm::vec3(1, 1, 1));

    sign.SetActive(false);
    sign.SetActive(true);
    // 40 frames would cover the 30 that a full replay with its delay needs.
    runtime.RunFrames(40);
    EXPECT_EQ(completions, 1) << "enabling again does not replay it";
}

TEST_F(TweenAnimationTest, CompleteRunsTheResponseAtOnceAndOnlyOnce) {
    TweenAnimation& fade = Add(panel, TweenAnimationKind::Fade);
    // Neither alpha was set here, so the 1.0 expected next is the component's default end value.
    fade.Complete();  // never played: it plays and finishes at once
    EXPECT_EQ(image.Alpha(), 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(fade.IsComplete());
    fade.Complete();
    fade.Play();
    runtime.RunFrames(40);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenAnimationTest, DestroyedTargetOrComponentDropsTheAnimationSilently) {
    SceneObject& deck = scene.CreateObject("Deck");
    // Two ways to lose an animation: this one loses the object it drives while its component lives
    // on, the other loses the component while its object lives on.
    TweenAnimation& byTarget = Add(bridge, TweenAnimationKind::Move);
    byTarget.Target = &deck;
    byTarget.To = {0, 0, 9};
    TweenAnimation& byComponent = Add(panel, TweenAnimationKind::Fade);
    byTarget.Play();
    byComponent.Play();
    runtime.RunFrames(5);
    runtime.Destroy(deck);
    runtime.Destroy(byComponent);
    runtime.RunFrames(40);
    // Both had 25 of their 30 frames left, so the 40 frames run would have completed them.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(byTarget.IsPlaying());
    // Dropped is a state apart from complete: nothing is playing, and the end was never reached.
    // Only this component can still be asked, as the other one has been destroyed.
    EXPECT_FALSE(byTarget.IsComplete());
    byTarget.Play();
    byTarget.Complete();
    EXPECT_EQ(completions, 0) << "a dropped animation does not come back";
}
