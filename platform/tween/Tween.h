#pragma once
// A running value animation, as seen by the code that started it.
//
// Tweens are started through the factories in Tweens.h and advanced by the runtime's
// TweenRunner in the tween pass of every frame (after timers and per-frame streams). A Tween is a
// handle: copies name the same animation, and a handle stays safe to query and to call after the
// animation has ended, when it simply reports the end. A default-constructed handle names none.
//
// Life of a tween, all on the main thread:
// - It plays from creation. Its first advance is in the first tween pass that begins after it was
//   created, so a tween started in OnUpdate moves in the same frame, and one started from another
//   tween's callback moves from the next frame on.
// - Its delay (game seconds) elapses first. Then it starts: it reads its start values (a move
//   starts where its object stands at that moment), and the start callback runs.
// - Each advance applies the eased value and then runs the update callback. The last advance
//   applies the exact end value, runs the update callback, then the completion callback.
// - Complete() does the rest at once: start (if it had not), end value, update, completion.
// - Kill() stops it where it is; no further callback runs.
// - Once its target object, or any object it is linked to, is gone, it is killed silently.
// Tweens that finish in the same pass complete in the order they were created, each running its
// last update and its completion before the next tween advances. Callbacks run through Contain:
// an error is recorded and the tween goes on.

#include <functional>
#include <memory>

#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace Engine {

class SceneObject;
struct TweenState;

class Tween {
public:
    // Tweens that do not set an ease use this one.
    static constexpr Ease DefaultEase = Ease::OutQuad;

    Tween() = default;
    explicit Tween(std::shared_ptr<TweenState> state) : state(std::move(state)) {}

    // Settings are read on every advance, so they are best made before the tween starts; each
    // returns the handle for chaining. On an empty handle they do nothing.
    Tween& SetEase(Ease ease);
    // Seconds to wait before starting; negative counts as 0.
    Tween& SetDelay(float seconds);
    // Ties the tween to an object its callbacks use: once that object is gone the tween is killed
    // silently. A tween may have several links; its target is always one.
    Tween& SetLink(Object& object);
    Tween& OnStart(std::function<void()> callback);
    Tween& OnUpdate(std::function<void()> callback);
    Tween& OnComplete(std::function<void()> callback);

    // Resumes a paused tween; nothing for one that is running, complete or killed.
    void Play();
    // Holds the tween where it is (delay included) until Play.
    void Pause();
    // Runs the tween to its end at once, completion included; nothing once it is complete or
    // killed. A tween whose target is gone is killed silently instead.
    void Complete();
    // Stops without completion; nothing once it is complete or killed.
    void Kill();

    bool IsValid() const { return state != nullptr; }
    // Neither complete nor killed (paused counts as active).
    bool IsActive() const;
    // Active and not paused, whether still in its delay or moving.
    bool IsPlaying() const;
    bool IsComplete() const;
    bool IsKilled() const;
    // The scene object the tween moves, rotates or scales; absent for a virtual float and once
    // the object is gone.
    Ref<SceneObject> Target() const;
    float Duration() const;
    float Delay() const;
    Engine::Ease GetEase() const;

    friend bool operator==(const Tween& a, const Tween& b) { return a.state == b.state; }

private:
    std::shared_ptr<TweenState> state;
};

}  // namespace Engine
