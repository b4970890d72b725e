#pragma once
// What a fade drives: anything drawn with an opacity. UI widgets implement it next to their
// Component base; a fade finds the first component of its target object that does.

namespace Engine {

class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    // 0 is fully transparent, 1 fully opaque.
    virtual float Alpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace Engine
