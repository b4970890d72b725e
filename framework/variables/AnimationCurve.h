#pragma once
// A curve of values over time for designer data: keys in time order, read with straight lines
// between them and held flat before the first key and after the last.

#include <string>
#include <vector>

namespace Tessel {

struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;

    friend bool operator==(const Keyframe&, const Keyframe&) = default;
};

struct AnimationCurve {
    // Sorted by time; a curve without keys reads 0 everywhere.
    std::vector<Keyframe> keys;

    float Evaluate(float time) const {
        if (keys.empty()) return 0.0f;
        if (time <= keys.front().time) return keys.front().value;
        for (size_t i = 1; i < keys.size(); ++i) {
            const Keyframe& a = keys[i - 1];
            const Keyframe& b = keys[i];
            if (time <= b.time)
                return b.time > a.time ? a.value + (b.value - a.value) * (time - a.time) / (b.time - a.time)
                                       : b.value;
        }
        return keys.back().value;
    }
    std::string ToString() const { return "AnimationCurve(" + std::to_string(keys.size()) + " keys)"; }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;
};

}  // namespace Tessel
