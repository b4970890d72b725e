/*
 * Sets a label's text and opacity. The text is stored first, so it also changes when no runtime
 * exists or tracing is off.
 */
#include "platform/ui/Label.h"

#include <algorithm>

#include "platform/core/Runtime.h"
#include "platform/core/SceneObject.h"

namespace Engine {

void TextLabel::SetText(const std::string& value) {
    text = value;
    if (Runtime::Exists()) {
        Trace& trace = Runtime::Current().Trace();
        if (trace.IsOn()) trace.Record("label", {{"object", Owner().Path()}, {"text", text}});
    }
}

void TextLabel::SetAlpha(float alpha) { Color.a = std::clamp(alpha, 0.0f, 1.0f); }

}  // namespace Engine
