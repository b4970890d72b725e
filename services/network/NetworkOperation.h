#pragma once
// A one-shot network request whose result reaches its observers as a stream: values, then
// either the end or one error, after which nothing more is delivered. Kinds implement Process
// and push into the stream with the RaiseOn* helpers. Whoever builds an operation subscribes,
// calls Process and disposes it; nothing here retries or times out beyond what the platform's
// web requests do.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace VornFramework {

struct NetworkError {
    std::string message;
};

template <typename T>
struct NetworkObserver {
    std::function<void(const T&)> onNext = {};
    std::function<void(const NetworkError&)> onError = {};
    std::function<void()> onCompleted = {};
};

// The multicast stream of an operation. An observer that subscribes after the end or the error
// hears nothing.
template <typename T>
class RequestSubject {
public:
    // Disposing the returned handle (calling it) stops deliveries to that observer.
    std::function<void()> Subscribe(NetworkObserver<T> observer) {
        auto entry = std::make_shared<Entry>(Entry{std::move(observer), !ended});
        entries.push_back(entry);
        return [entry] { entry->active = false; };
    }
    void OnNext(const T& value) {
        for (const auto& entry : Snapshot()) {
            if (entry->active && entry->observer.onNext) entry->observer.onNext(value);
        }
    }
    void OnError(const NetworkError& error) {
        for (const auto& entry : End()) {
            if (entry->observer.onError) entry->observer.onError(error);
        }
    }
    void OnCompleted() {
        for (const auto& entry : End()) {
            if (entry->observer.onCompleted) entry->observer.onCompleted();
        }
    }
    bool HasEnded() const { return ended; }

private:
    struct Entry {
        NetworkObserver<T> observer;
        bool active;
    };
    std::vector<std::shared_ptr<Entry>> Snapshot() const { return ended ? decltype(entries){} : entries; }
    // The observers still listening, each switched off before it is told, so that nothing it
    // does reaches it again.
    std::vector<std::shared_ptr<Entry>> End() {
        std::vector<std::shared_ptr<Entry>> listening;
        if (ended) return listening;
        ended = true;
        for (const auto& entry : std::exchange(entries, {})) {
            if (!entry->active) continue;
            entry->active = false;
            listening.push_back(entry);
        }
        return listening;
    }

    std::vector<std::shared_ptr<Entry>> entries;
    bool ended = false;
};

template <typename T>
class NetworkOperation {
public:
    NetworkOperation() : requestSubject(std::make_unique<RequestSubject<T>>()) {}
    virtual ~NetworkOperation() = default;
    NetworkOperation(const NetworkOperation&) = delete;
    NetworkOperation& operator=(const NetworkOperation&) = delete;

    virtual void Process() = 0;

    // The returned handle, when called, ends this observer's subscription; after Dispose it does
    // nothing and subscribing hears nothing.
    std::function<void()> Subscribe(NetworkObserver<T> observer) {
        if (!requestSubject) return [] {};
        return requestSubject->Subscribe(std::move(observer));
    }
    void Dispose() { requestSubject.reset(); }

protected:
    void RaiseOnNext(const T& data) {
        if (requestSubject) requestSubject->OnNext(data);
    }
    void RaiseOnSuccess(const T& data) {
        if (!requestSubject) return;
        requestSubject->OnNext(data);
        requestSubject->OnCompleted();
    }
    void RaiseOnFail(const NetworkError& error) {
        if (requestSubject) requestSubject->OnError(error);
    }

    std::unique_ptr<RequestSubject<T>> requestSubject;
};

}  // namespace VornFramework
