#pragma once
// Collections: assets that hold an ordered list of values. Add skips a value that is already
// there; Insert and indexed writes do not check. A collection announces nothing. An index outside
// the list throws std::out_of_range and leaves the list as it was.

#include <algorithm>
#include <any>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "framework/events/TesselBase.h"

namespace Tessel {

class BaseCollection : public TesselBaseAsset {
public:
    OVERHEAD_TYPE("Tessel.BaseCollection")

    virtual std::type_index Type() const = 0;
    virtual size_t Count() const = 0;
    // Untyped access; a value of another type throws std::bad_any_cast.
    virtual std::any At(size_t index) const = 0;
    virtual void SetAt(size_t index, const std::any& value) = 0;
    virtual bool Contains(const std::any& value) const = 0;
    // A copy of the items as untyped objects, in list order.
    virtual std::vector<std::any> UntypedList() const = 0;
};

template <typename T>
class Collection : public BaseCollection {
public:
    using ValueType = T;

    const T& operator[](size_t index) const { return _list.at(index); }
    T& operator[](size_t index) { return _list.at(index); }
    void RemoveAt(size_t index) {
        CheckIndex(index, _list.size());
        _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(index));
    }
    void Insert(size_t index, const T& value) {
        CheckIndex(index, _list.size() + 1);
        _list.insert(_list.begin() + static_cast<std::ptrdiff_t>(index), value);
    }
    void Add(const T& value) {
        if (!Contains(value)) _list.push_back(value);
    }
    void Remove(const T& value) {
        if (auto it = std::find(_list.begin(), _list.end(), value); it != _list.end()) _list.erase(it);
    }
    void Clear() { _list.clear(); }
    bool Contains(const T& value) const {
        return std::find(_list.begin(), _list.end(), value) != _list.end();
    }
    int IndexOf(const T& value) const {
        auto it = std::find(_list.begin(), _list.end(), value);
        return it == _list.end() ? -1 : static_cast<int>(it - _list.begin());
    }
    std::vector<T> ToArray() const { return _list; }
    std::vector<T>& List() { return _list; }
    auto begin() const { return _list.begin(); }
    auto end() const { return _list.end(); }

    std::type_index Type() const final { return typeid(T); }
    size_t Count() const final { return _list.size(); }
    std::any At(size_t index) const final { return _list.at(index); }
    void SetAt(size_t index, const std::any& value) final {
        _list.at(index) = std::any_cast<const T&>(value);
    }
    bool Contains(const std::any& value) const final { return Contains(std::any_cast<const T&>(value)); }
    std::vector<std::any> UntypedList() const final {
        return std::vector<std::any>(_list.begin(), _list.end());
    }

    // "Collection<" + the item type's name + ">(" + Count + ")".
    std::string ToString() const {
        return "Collection<" + std::string(ValueTypeName()) + ">(" + std::to_string(Count()) + ")";
    }
    virtual std::string_view ValueTypeName() const = 0;

    std::vector<T> _list;

private:
    static void CheckIndex(size_t index, size_t limit) {
        if (index >= limit)
            throw std::out_of_range("Index " + std::to_string(index) + " is outside the collection");
    }
};

}  // namespace Tessel
