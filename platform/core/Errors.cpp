/*
 * Turns a caught exception into a trace record, when a runtime exists, and a log line. The
 * component overload just builds a longer message and hands it to the plain overload, which does
 * the recording.
 */
#include "platform/core/Errors.h"

#include <stdexcept>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"
#include "platform/log/Log.h"

namespace Engine {

void ReportCaughtError(std::string_view where, const std::exception& error) {
    // Caught errors are always traced, even while logging is switched off.
    if (Runtime::Exists()) {
        Runtime::Current().Trace().Record("error", {{"where", where}, {"message", error.what()}});
    }
    Log::Error(std::string(where) + ": " + error.what());
}

void ReportCaughtError(std::string_view hook, Component& component, const std::exception& error) {
    std::string message = error.what();
    message += " (in " + std::string(component.TypeName()) + " on '" + component.Owner().Path() + "'";
    // Looking up the finder needs a current runtime, and its function may be unset; without
    // either, the message still names component and object.
    if (dynamic_cast<const MissingReferenceError*>(&error) && Runtime::Exists()) {
        const ReferenceFieldFinder& finder = Runtime::Current().Service<ReferenceFieldFinder>();
        const std::vector<std::string> absent =
            finder.AbsentFields ? finder.AbsentFields(component) : std::vector<std::string>{};
        // Absent fields a and b give "; the fields 'a', 'b' are not set"; a alone gives "; the
        // field 'a' is not set".
        for (size_t i = 0; i < absent.size(); ++i) {
            message +=
                (i == 0 ? (absent.size() == 1 ? "; the field '" : "; the fields '") : "', '") + absent[i];
        }
        if (!absent.empty()) message += absent.size() == 1 ? "' is not set" : "' are not set";
    }
    message += ")";
    ReportCaughtError(hook, std::runtime_error(message));
}

}  // namespace Engine
