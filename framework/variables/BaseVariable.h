#pragma once
// Shared variables: assets that hold one value and announce every write as a parameterless
// raise (a variable is also a channel). Writes go through SetValue, which refuses them on a
// read-only variable and clamps them on a clamped numeric one; the raise follows every write,
// also one that changed nothing or was refused, so listeners must not assume a new value.

#include <any>
#include <string>
#include <string_view>
#include <typeindex>

#include "framework/events/GameEventBase.h"
#include "framework/variables/ValueText.h"
#include "platform/log/Log.h"

namespace Tessel {

class BaseVariable : public GameEventBase {
public:
    OVERHEAD_TYPE("Tessel.BaseVariable")

    virtual bool IsClamped() const = 0;
    virtual bool Clampable() const = 0;
    virtual bool ReadOnly() const = 0;
    virtual std::type_index Type() const = 0;
    // The value as an untyped object; setting one of another type throws std::bad_any_cast.
    virtual std::any BaseValue() const = 0;
    virtual void BaseValue(const std::any& value) = 0;
    virtual std::string ToString() const = 0;
};

template <typename T>
class BaseVariableOf : public BaseVariable {
public:
    using ValueType = T;

    const T& Value() const { return _value; }
    // Stores what SetValue(v) gives, then raises.
    void Value(const T& v) {
        _value = SetValue(v);
        Raise();
    }

    bool IsClamped() const final { return _isClamped; }
    bool Clampable() const override { return false; }
    bool ReadOnly() const final { return _readOnly; }
    std::type_index Type() const final { return typeid(T); }
    std::any BaseValue() const final { return _value; }
    void BaseValue(const std::any& value) final { Value(std::any_cast<const T&>(value)); }

    // The bounds only mean something where the kind can be clamped; elsewhere the zero value.
    T MinClampValue() const { return Clampable() ? _minClampedValue : T{}; }
    T MaxClampValue() const { return Clampable() ? _maxClampedValue : T{}; }

    // The value a write of `v` would store, without storing it (a refused write keeps the old one).
    T SetValue(const T& v) const {
        if (_readOnly) {
            if (_raiseWarning)
                Engine::Log::Warning("Tried to set value on " + Name() + ", but value is readonly!",
                                     LogContext());
            return _value;
        }
        if (Clampable() && IsClamped()) return ClampValue(v);
        return v;
    }
    T SetValue(const BaseVariableOf& other) const { return SetValue(other.Value()); }
    virtual T ClampValue(const T& v) const { return v; }

    std::string ToString() const final { return ValueText(_value); }
    operator const T&() const { return _value; }

    T _value{};
    bool _readOnly = false;
    bool _raiseWarning = true;
    bool _isClamped = false;
    T _minClampedValue{};
    T _maxClampedValue{};
};

// A numeric kind: below the minimum gives the minimum, else above the maximum gives the maximum,
// so an inverted range still answers (the minimum wins below it, the maximum above it).
template <typename T>
class ClampedVariable : public BaseVariableOf<T> {
public:
    bool Clampable() const final { return true; }
    T ClampValue(const T& v) const final {
        if (v < this->MinClampValue()) return this->MinClampValue();
        if (v > this->MaxClampValue()) return this->MaxClampValue();
        return v;
    }
};

}  // namespace Tessel
