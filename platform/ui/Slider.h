#pragma once
// A bar between MinValue and MaxValue. The value is kept within the range when it is written
// and read within the range as it stands, so narrowing the range later also narrows the value.

#include <algorithm>

#include "platform/core/Component.h"

namespace Engine {

class TypeRegistry;

class Slider final : public Component {
public:
    OVERHEAD_TYPE("Engine.Slider")

    float MinValue = 0.0f;
    float MaxValue = 1.0f;

    float Value() const { return Clamp(value); }
    void SetValue(float newValue) { value = Clamp(newValue); }
    // Where the value stands between the ends, 0…1 (0 for an empty range).
    float NormalizedValue() const {
        return MaxValue > MinValue ? (Value() - MinValue) / (MaxValue - MinValue) : 0.0f;
    }

private:
    friend void RegisterUiWidgetTypes(TypeRegistry&);
    // A reversed range reads as the single point MinValue.
    float Clamp(float v) const { return std::clamp(v, MinValue, std::max(MinValue, MaxValue)); }

    float value = 0.0f;
};

}  // namespace Engine
