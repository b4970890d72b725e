#pragma once
// Text widgets: a plain label and a rich-text label (the text may carry markup such as
// <color=#ff0000>…</color> or <b>…</b>, which the renderer interprets). Both trace every text
// that code sets, so end-to-end runs can check what the player was shown.

#include <glm/glm.hpp>
#include <string>

#include "platform/core/Component.h"
#include "platform/tween/AlphaTarget.h"

namespace Engine {

class TypeRegistry;

class TextLabel : public Component, public IAlphaTarget {
public:
    OVERHEAD_TYPE("Engine.TextLabel")

    glm::vec4 Color{1.0f};
    float FontSize = 36.0f;  // screen units

    const std::string& Text() const { return text; }
    // Records a "label" trace line with the object's path and the text, even when the text is
    // unchanged: every set is something the game chose to show.
    void SetText(const std::string& value);

    float Alpha() const override { return Color.a; }
    void SetAlpha(float alpha) override;

protected:
    TextLabel() = default;

private:
    friend void RegisterUiWidgetTypes(TypeRegistry&);
    std::string text;  // designers' initial text is set without a trace line
};

class Label final : public TextLabel {
public:
    OVERHEAD_TYPE("Engine.Label")
};

class RichLabel final : public TextLabel {
public:
    OVERHEAD_TYPE("Engine.RichLabel")
};

}  // namespace Engine
