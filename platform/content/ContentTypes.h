#pragma once
// Declarations shared by the registry and the field readers.

#include <functional>

namespace Engine {

class Object;

// How one C++ type is read from JSON; defined and specialised in FieldCodec.h.
template <typename T, typename Enable = void>
struct FieldCodec;

// A bound designer call: runs on its target, with the response list's value when it takes one.
using BoundCall = std::function<void(Object& target, const void* passedValue)>;

}  // namespace Engine
