#pragma once
// The root of a group of widgets, and the group opacity that panels fade with.

#include <glm/glm.hpp>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"
#include "platform/screen/Screen.h"
#include "platform/tween/AlphaTarget.h"

namespace Engine {

class TypeRegistry;
struct Rect;

enum class CanvasRenderMode { ScreenSpace, WorldSpace };

inline constexpr EnumNames<CanvasRenderMode, 2> CanvasRenderModeNames{
    {{CanvasRenderMode::ScreenSpace, "ScreenSpace"}, {CanvasRenderMode::WorldSpace, "WorldSpace"}}};

constexpr std::string_view ToString(CanvasRenderMode mode) { return NameOf(CanvasRenderModeNames, mode); }

// A screen-space canvas covers the whole screen, scaled uniformly from the 1080x1920 reference
// layout by its Match mode (see platform/screen/Screen.h): its size in units is the reference
// grown along the side the window has to spare. A world-space canvas is a flat panel placed by
// its transform (labels over objects), its size taken from the UiRect on its object. A billboard
// one faces the screen at its object's projected position, in the screen's units, so it reads the
// same at any distance; a flat one lies in its object's local XY plane (its text up along local
// +Y), WorldScale world units to one of its units, and is seen in perspective, as paint on a
// surface. Only screen-space canvases receive fingers.
class Canvas final : public Component {
public:
    OVERHEAD_TYPE("Engine.Canvas")

    CanvasRenderMode RenderMode = CanvasRenderMode::ScreenSpace;
    ScreenMatch Match = ScreenMatch::Smaller;
    // How far the safe rectangle keeps from each edge of the screen, in the canvas's units.
    float SafeMargin = 0.0f;
    // World-space canvases only. Those of a higher order are drawn over those of a lower one;
    // within one order the farther from the camera are drawn first.
    int SortingOrder = 0;
    bool Billboard = true;
    float WorldScale = 0.01f;

    // The size of the rectangle the canvas's widgets are laid out in.
    glm::vec2 Size() const;
    Rect FullRect() const;
    // FullRect shrunk by SafeMargin on every side (never below an empty rectangle).
    Rect SafeRect() const;
    // How the canvas's units map onto the screen's pixels.
    ScreenMapping Mapping() const { return Screen::Current().Mapping(Match); }

    // Makes sure the widgets take fingers (see WidgetInput.h).
    void OnEnable() override;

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
