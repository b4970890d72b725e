#pragma once
// The root of a group of widgets, and the group opacity that panels fade with.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/tween/AlphaTarget.h"

namespace Engine {

class TypeRegistry;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

std::string_view ToString(CanvasRenderMode mode);

// A screen-space canvas covers the whole screen at the reference resolution, whatever the window
// size; a world-space canvas is a flat panel placed by its transform (labels over objects), its
// size taken from the UiRect on its object. Only screen-space canvases receive fingers.
class Canvas final : public Component {
public:
    OVERHEAD_TYPE("Engine.Canvas")

    static constexpr glm::vec2 ReferenceResolution{1080.0f, 1920.0f};

    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpace;

    // The size of the rectangle the canvas's widgets are laid out in.
    glm::vec2 Size() const;

    // The canvas a widget on `object` belongs to: the nearest one on the object or an ancestor,
    // or nullptr.
    static Canvas* Of(const SceneObject& object);
};

// Scales the opacity of every widget on its object and below (groups nest by multiplying) and,
// with Interactable off, makes the buttons below ignore fingers and clicks.
class CanvasGroup final : public Component, public IAlphaTarget {
public:
    OVERHEAD_TYPE("Engine.CanvasGroup")

    float Alpha() const override { return alpha; }
    void SetAlpha(float value) override;
    bool Interactable = true;

    // The product of the alphas of the enabled groups on `object` and its ancestors (1 when none).
    static float EffectiveAlpha(const SceneObject& object);
    // False when an enabled group on `object` or an ancestor is not interactable.
    static bool AllowsInteraction(const SceneObject& object);

private:
    friend void RegisterUiWidgetTypes(TypeRegistry&);
    float alpha = 1.0f;  // 0…1
};

}  // namespace Engine
