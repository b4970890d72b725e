#pragma once
// References: a field that holds either a constant or a shared variable, so a component can be
// set up with a fixed value or with one it shares. A reference without a variable reads its
// constant, and a write to it turns it into a constant reference for good.

#include <memory>
#include <string>

#include "framework/variables/BaseVariable.h"
#include "platform/core/Delegate.h"

namespace Tessel {

class BaseReference {
public:
    virtual ~BaseReference() = default;
};

template <typename T, typename TVariable>
class BaseReferenceOf : public BaseReference {
public:
    BaseReferenceOf() = default;
    explicit BaseReferenceOf(T value) : _useConstant(true), _constantValue(std::move(value)) {}

    T Value() const {
        if (_useConstant || !_variable) return _constantValue;
        return _variable->Value();
    }
    // Through the variable (its refusal, clamping and raise) when there is one in variable mode.
    void Value(const T& v) {
        if (!_useConstant && _variable) {
            _variable->Value(v);
            return;
        }
        _useConstant = true;
        _constantValue = v;
    }
    bool IsValueDefined() const { return _useConstant || static_cast<bool>(_variable); }

    // Registration reaches the variable whenever one is set, in constant mode too.
    void AddListener(IGameEventListener& listener) {
        if (_variable) _variable->AddListener(listener);
    }
    void RemoveListener(IGameEventListener& listener) {
        if (_variable) _variable->RemoveListener(listener);
    }
    void AddListener(const Engine::Action& callback) {
        if (_variable) _variable->AddListener(callback);
    }
    void RemoveListener(const Engine::Action& callback) {
        if (_variable) _variable->RemoveListener(callback);
    }

    std::string ToString() const { return ValueText(Value()); }

    bool _useConstant = false;
    T _constantValue{};
    Engine::Ref<TVariable> _variable;
};

}  // namespace Tessel
