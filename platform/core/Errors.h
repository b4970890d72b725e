#pragma once
// Error containment: failures are exceptions, and the runtime runs every callback through
// Contain so that one failing callback is recorded (log and trace) and the next one still runs.

#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

class Component;

// Names the reference fields of a component that are absent, so that a missing reference caught
// in one of its hooks can say which fields may have been used; the content layer, which knows
// every type's fields, fills it in (a runtime service). Unset, only the object and component are
// named.
struct ReferenceFieldFinder {
    std::function<std::vector<std::string>(Component&)> AbsentFields;
};

// Records an error caught at `where` in the log and the trace of the current runtime.
void ReportCaughtError(std::string_view where, const std::exception& error);

// The same for an error caught in `hook` of `component`: the message names the object (its path)
// and the component, and, for a MissingReferenceError, the component's absent reference fields.
void ReportCaughtError(std::string_view hook, Component& component, const std::exception& error);

template <typename F>
void ContainIn(std::string_view hook, Component& component, F&& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        ReportCaughtError(hook, component, error);
    }
}

template <typename F>
void Contain(std::string_view where, F&& callback) {
    try {
        callback();
    } catch (const std::exception& error) {
        ReportCaughtError(where, error);
    }
}

}  // namespace Engine
