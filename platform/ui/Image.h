#pragma once
// A coloured rectangle (a panel background, a bar, an icon). Its opacity is its colour's alpha,
// which is what a fade animates.

#include <algorithm>
#include <glm/glm.hpp>

#include "platform/core/Component.h"
#include "platform/tween/AlphaTarget.h"

namespace Engine {

// A drawn symbol in place of the rectangle, fitted into the rectangle's largest centred square.
enum class ImageIcon {
    None,
    Hand,     // a pointing hand, fingertip at the top centre: "touch here"
    Restart,  // a circular arrow
    Padlock,  // a closed padlock: "locked"
    Arrow,    // a thick arrow pointing down, its tip at the bottom centre: "this one"
    Coin,     // a round coin: a darker rim, a lighter face with an embossed ring and a shine
};

class Image final : public Component, public IAlphaTarget {
public:
    OVERHEAD_TYPE("Engine.Image")

    glm::vec4 Color{1.0f};
    ImageIcon Icon = ImageIcon::None;
    // Whether the image counts as UI under a finger (Finger::StartedOverGui). It never takes a
    // finger away from anything: only buttons are clicked and a joystick still starts beneath it.
    bool RaycastTarget = true;

    float Alpha() const override { return Color.a; }
    void SetAlpha(float alpha) override { Color.a = std::clamp(alpha, 0.0f, 1.0f); }
};

}  // namespace Engine
