/*
 * Gives the type registry the UI enums and components, with the strings they are known by in
 * content. The one function runs straight through. Each component is described by a chain in which
 * Field pairs a string with a pointer to a data member and Operation pairs one with a pointer to a
 * method. Nothing is stored here: all of it goes into the registry passed in.
 */
#include "platform/ui/UiTypes.h"

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Label.h"
#include "platform/ui/Oscillator.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRect.h"

namespace Engine {

void RegisterUiWidgetTypes(TypeRegistry& registry) {
    registry.Enum<CanvasRenderMode>("Engine.CanvasRenderMode", CanvasRenderModeNames);
    registry.Enum<ScreenMatch>("Engine.ScreenMatch", ScreenMatchNames);
    registry.Enum<UiStretch>("Engine.UiStretch", UiStretchNames);
    registry.Component<UiRect>()
        .Field("Anchor", &UiRect::Anchor)
        .Field("Pivot", &UiRect::Pivot)
        .Field("Position", &UiRect::Position)
        .Field("Size", &UiRect::Size)
        .Field("Stretch", &UiRect::Stretch)
        .Field("SafeArea", &UiRect::SafeArea);
    registry.Component<Canvas>()
        .Field("RenderMode", &Canvas::RenderMode)
        .Field("Match", &Canvas::Match)
        .Field("SafeMargin", &Canvas::SafeMargin)
        .Field("SortingOrder", &Canvas::SortingOrder)
        .Field("Billboard", &Canvas::Billboard)
        .Field("WorldScale", &Canvas::WorldScale);
    // The string is given apart from the C++ name: "Alpha" is bound to the member `alpha`.
    // Renaming the member leaves the registered name alone, while changing the string changes the
    // name that content has to use.
    registry.Component<CanvasGroup>()
        .Field("Alpha", &CanvasGroup::alpha)
        .Field("Interactable", &CanvasGroup::Interactable)
        .Operation("SetAlpha", &CanvasGroup::SetAlpha);
    // The names of this enum are spelled out here, while the three enums above pass tables defined
    // elsewhere. A new icon gets a registered name only when a pair is added to this list.
    registry.Enum<ImageIcon>("Engine.ImageIcon", {{"None", ImageIcon::None},
                                                  {"Hand", ImageIcon::Hand},
                                                  {"Restart", ImageIcon::Restart},
                                                  {"Padlock", ImageIcon::Padlock},
                                                  {"Arrow", ImageIcon::Arrow},
                                                  {"Coin", ImageIcon::Coin}});
    registry.Component<Image>()
        .Field("Color", &Image::Color)
        .Field("Icon", &Image::Icon)
        .Field("RaycastTarget", &Image::RaycastTarget)
        .Operation("SetAlpha", &Image::SetAlpha);
    // Field is handed the member `value` itself and Operation the method SetValue, so they are two
    // separate entries.
    registry.Component<Slider>()
        .Field("MinValue", &Slider::MinValue)
        .Field("MaxValue", &Slider::MaxValue)
        .Field("Value", &Slider::value)
        .Operation("SetValue", &Slider::SetValue);
    registry.Component<Label>()
        .Field("Text", &TextLabel::text)
        .Field("Color", &TextLabel::Color)
        .Field("FontSize", &TextLabel::FontSize)
        .Operation("SetText", &TextLabel::SetText);
    // Same four entries as Label, again through members of TextLabel. The chains are independent,
    // so a member added to TextLabel has to be listed in both to be registered for both.
    registry.Component<RichLabel>()
        .Field("Text", &TextLabel::text)
        .Field("Color", &TextLabel::Color)
        .Field("FontSize", &TextLabel::FontSize)
        .Operation("SetText", &TextLabel::SetText);
    registry.Component<Button>()
        .Field("OnClick", &Button::OnClick)
        .Field("Interactable", &Button::Interactable);
    registry.Component<Oscillator>()
        .Field("Period", &Oscillator::Period)
        .Field("ScaleAmplitude", &Oscillator::ScaleAmplitude)
        .Field("Travel", &Oscillator::Travel)
        .Field("Decay", &Oscillator::Decay);
    registry.Component<Joystick>()
        .Field("HandleRange", &Joystick::HandleRange)
        .Field("DeadZone", &Joystick::DeadZone);
}

}  // namespace Engine
