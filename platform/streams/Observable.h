/*
 * Values start in a Subject, which calls its active observers in turn. An Observable is only a
 * stored subscribe function: an operator wraps its source's function and does nothing until
 * somebody subscribes. Subscribing then runs up the chain to the subject, values come back down
 * through the wrapped callbacks, and disposing the returned handle goes up again to remove the
 * entry. Callbacks may run before Subscribe has returned, so operators that end early keep their
 * handles in a shared Link and check its flag.
 */
#pragma once
// A small push-stream library: subjects, observables with a few operators, and subscription
// handles. Everything is delivered synchronously on the caller's thread (the main thread).
//
// Contracts:
// - A subscription ends when its handle is disposed, when its source completes, or when an
//   operator ends it; an ended subscription never delivers again.
// - A subject notifies the observers that were subscribed when the emission started; observers
//   added during an emission first hear the next one, observers removed during it are skipped.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Engine {

struct Unit {
    friend bool operator==(Unit, Unit) { return true; }
};

// Handle of one subscription. Copies share the same subscription; disposing any ends it.
class Subscription {
public:
    // An empty handle, which counts as already disposed. Letting a handle go out of scope does not
    // end its subscription; only Dispose or a SubscriptionBag does.
    Subscription() = default;
    explicit Subscription(std::function<void()> onDispose)
        : state(std::make_shared<State>(State{false, std::move(onDispose)})) {}

    void Dispose() const {
        if (!state || state->disposed) return;
        // Marked before the callback runs, so a Dispose from inside it returns at once. Moving the
        // callback out lets go of what it captured, even while copies of the handle remain.
        state->disposed = true;
        if (auto onDispose = std::move(state->onDispose)) onDispose();
    }
    bool IsDisposed() const { return !state || state->disposed; }

private:
    struct State {
        bool disposed;
        std::function<void()> onDispose;
    };
    std::shared_ptr<State> state;
};

// Disposes a group of subscriptions together (a component's subscriptions, for example).
class SubscriptionBag {
public:
    SubscriptionBag() = default;
    SubscriptionBag(const SubscriptionBag&) = delete;
    SubscriptionBag& operator=(const SubscriptionBag&) = delete;
    ~SubscriptionBag() { DisposeAll(); }

    void Add(Subscription subscription) { subscriptions.push_back(std::move(subscription)); }
    void DisposeAll() {
        // The list is emptied first, so a callback may add to the bag or call DisposeAll without
        // disturbing the loop; what it adds stays for the next DisposeAll.
        auto ending = std::move(subscriptions);
        subscriptions.clear();
        for (auto& s : ending) s.Dispose();
    }

private:
    std::vector<Subscription> subscriptions;
};

template <typename T>
struct Observer {
    // Either callback may be empty, so whoever delivers checks it first.
    std::function<void(const T&)> onNext = {};
    std::function<void()> onCompleted = {};
};

template <typename T>
class Observable {
public:
    using SubscribeFunction = std::function<Subscription(Observer<T>)>;

    // Subscribing to a default-constructed observable throws std::bad_function_call, as there is
    // no function to run.
    Observable() = default;
    explicit Observable(SubscribeFunction subscribe) : subscribe(std::move(subscribe)) {}

    Subscription Subscribe(Observer<T> observer) const { return subscribe(std::move(observer)); }
    Subscription Subscribe(std::function<void(const T&)> onNext,
                           std::function<void()> onCompleted = {}) const {
        return subscribe(Observer<T>{std::move(onNext), std::move(onCompleted)});
    }

    // Drops every value until `other` emits for the first time.
    template <typename U>
    Observable SkipUntil(Observable<U> other) const;
    // Passes values until `other` emits, then completes.
    template <typename U>
    Observable TakeUntil(Observable<U> other) const;
    // Passes the first `count` values, then completes.
    Observable Take(int count) const;
    Observable Where(std::function<bool(const T&)> predicate) const;
    template <typename F>
    auto Select(F&& map) const -> Observable<std::invoke_result_t<F, const T&>>;

private:
    // Runs anew for each subscriber, which is why operators create their state inside it: two
    // subscribers to one Take(3) get three values each.
    SubscribeFunction subscribe;
};

template <typename T>
class Subject {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    void OnNext(const T& value) {
        if (completed || entries.empty()) return;
        // The copy keeps the loop valid while observers subscribe or dispose. The entries
        // themselves are shared, so when the first of three observers disposes the second, its
        // cleared flag is seen here and it is skipped. A nested OnNext finishes first: if the
        // first observer emits 2 while handling 1, the second hears 2 before 1.
        auto snapshot = entries;
        for (const auto& entry : snapshot) {
            if (entry->active && entry->observer.onNext) entry->observer.onNext(value);
        }
    }
    void OnCompleted() {
        if (completed) return;
        // Set before the callbacks, so an OnNext or OnCompleted made from one of them does
        // nothing, and a new subscriber is completed at once.
        completed = true;
        auto snapshot = std::move(entries);
        entries.clear();
        for (const auto& entry : snapshot) {
            if (entry->active) {
                entry->active = false;
                if (entry->observer.onCompleted) entry->observer.onCompleted();
            }
        }
    }
    bool HasObservers() const { return !entries.empty(); }

    Subscription Subscribe(Observer<T> observer) {
        // A late subscriber hears the completion inside this call, before the caller has a handle.
        if (completed) {
            if (observer.onCompleted) observer.onCompleted();
            return {};
        }
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), true});
        entries.push_back(entry);
        // Weak, so a handle kept for long holds neither the observer nor the subject alive.
        std::weak_ptr<Entry> weakEntry = entry;
        std::weak_ptr<bool> weakAlive = alive;
        return Subscription([this, weakEntry, weakAlive] {
            auto e = weakEntry.lock();
            if (!e) return;
            // Cleared even when the subject is gone: a running emission may still hold the entry
            // in its snapshot.
            e->active = false;
            if (weakAlive.expired()) return;  // the subject itself is gone
            std::erase(entries, e);
        });
    }
    Observable<T> AsObservable() {
        std::weak_ptr<bool> weakAlive = alive;
        return Observable<T>([this, weakAlive](Observer<T> observer) {
            // The observable may outlive its subject; subscribing then gives an empty handle and
            // calls nothing, not even onCompleted.
            if (weakAlive.expired()) return Subscription();
            return Subscribe(std::move(observer));
        });
    }

private:
    struct Entry {
        Observer<T> observer;
        bool active;
    };
    std::vector<std::shared_ptr<Entry>> entries;
    bool completed = false;
    // Owned by the subject alone, so it expires with it and tells the lambdas above whether their
    // captured `this` still exists.
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// --- operators ---------------------------------------------------------------------------------

namespace StreamDetail {
// Shared by an operator's inner subscriptions: ending it disposes all of them once.
struct Link {
    Subscription upstream;
    Subscription other;
    bool ended = false;
    void End() {
        if (ended) return;
        ended = true;
        // Either handle may still be empty if the end comes while subscribing; whatever is stored
        // later is not disposed here.
        upstream.Dispose();
        other.Dispose();
    }
};
}  // namespace StreamDetail

template <typename T>
template <typename U>
Observable<T> Observable<T>::SkipUntil(Observable<U> other) const {
    auto source = *this;
    return Observable<T>([source, other = std::move(other)](const Observer<T>& observer) {
        auto link = std::make_shared<StreamDetail::Link>();
        auto open = std::make_shared<bool>(false);
        // Subscribed before the source, so a value from `other` during this call already opens the
        // gate for the source's first values. If `other` completes without a value, the gate stays
        // shut.
        link->other = other.Subscribe([open, link](const U&) {
            *open = true;
            link->other.Dispose();
        });
        link->upstream = source.Subscribe(
            [open, observer](const T& value) {
                if (*open && observer.onNext) observer.onNext(value);
            },
            [link, observer] {
                // The source's completion passes on even while the gate is shut.
                link->End();
                if (observer.onCompleted) observer.onCompleted();
            });
        return Subscription([link] { link->End(); });
    });
}

template <typename T>
template <typename U>
Observable<T> Observable<T>::TakeUntil(Observable<U> other) const {
    auto source = *this;
    return Observable<T>([source, other = std::move(other)](const Observer<T>& observer) {
        auto link = std::make_shared<StreamDetail::Link>();
        auto complete = [link, observer] {
            if (link->ended) return;
            link->End();
            if (observer.onCompleted) observer.onCompleted();
        };
        // Only a value from `other` ends the stream; its completion alone does not.
        link->other = other.Subscribe([complete](const U&) { complete(); });
        // `other` has already emitted and the observer was completed, so the source is never
        // subscribed.
        if (link->ended) return Subscription();
        link->upstream = source.Subscribe(
            [link, observer](const T& value) {
                if (!link->ended && observer.onNext) observer.onNext(value);
            },
            complete);
        return Subscription([link] { link->End(); });
    });
}

template <typename T>
Observable<T> Observable<T>::Take(int count) const {
    auto source = *this;
    return Observable<T>([source, count](const Observer<T>& observer) {
        auto link = std::make_shared<StreamDetail::Link>();
        auto remaining = std::make_shared<int>(count);
        auto complete = [link, observer] {
            if (link->ended) return;
            link->End();
            if (observer.onCompleted) observer.onCompleted();
        };
        if (count <= 0) {
            complete();
            return Subscription();
        }
        link->upstream = source.Subscribe(
            [link, remaining, observer, complete](const T& value) {
                if (link->ended) return;
                --*remaining;
                if (observer.onNext) observer.onNext(value);
                // Completes in the same call as the last value: Take(2) over 5, 6, 7 passes 5 and
                // 6, then completes without waiting for 7.
                if (*remaining == 0) complete();
            },
            complete);
        // A source that emits while being subscribed can end the link before its handle is stored,
        // so End found nothing to dispose and it is done here.
        if (link->ended) link->upstream.Dispose();
        return Subscription([link] { link->End(); });
    });
}

template <typename T>
Observable<T> Observable<T>::Where(std::function<bool(const T&)> predicate) const {
    auto source = *this;
    return Observable<T>([source, predicate = std::move(predicate)](const Observer<T>& observer) {
        // Nothing here ends early, so the source's own handle serves and no Link is needed.
        return source.Subscribe(
            [predicate, observer](const T& value) {
                if (predicate(value) && observer.onNext) observer.onNext(value);
            },
            observer.onCompleted);
    });
}

template <typename T>
template <typename F>
auto Observable<T>::Select(F&& map) const -> Observable<std::invoke_result_t<F, const T&>> {
    using R = std::invoke_result_t<F, const T&>;
    auto source = *this;
    std::function<R(const T&)> mapper = std::forward<F>(map);
    return Observable<R>([source, mapper](const Observer<R>& observer) {
        return source.Subscribe(
            [mapper, observer](const T& value) {
                // The mapper runs once per value for each subscriber, and not at all for one
                // without onNext.
                if (observer.onNext) observer.onNext(mapper(value));
            },
            observer.onCompleted);
    });
}

}  // namespace Engine
