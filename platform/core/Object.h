#pragma once
// Engine objects and the non-owning references that name them.
//
// Every scene object, component and asset is an Object with an identity: a slot in the global
// object table plus the generation that slot had when the object took it. Destroying an object
// bumps its slot's generation, so every Ref still naming it reads as absent from then on and
// never reaches freed memory.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Engine {

// Thrown when code uses a reference that was never set or whose object is gone.
class MissingReferenceError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;  // 0 never names a live object

    friend bool operator==(ObjectId, ObjectId) = default;
    friend auto operator<=>(ObjectId, ObjectId) = default;
};

class Object;

// The table of live objects. Single-threaded like the rest of the engine.
class ObjectTable {
public:
    static ObjectId Add(Object* object);
    static void Remove(ObjectId id);
    // The object behind id, or nullptr once it has been destroyed.
    static Object* Find(ObjectId id) {
        const Slot& slot = slots[id.slot];
        return slot.generation == id.generation ? slot.object : nullptr;
    }
    // A slot's generation moves on when its object goes, so a matching generation means alive.
    // Every ObjectId was handed out by Add (or is the default one), so its slot exists.
    static bool IsAlive(ObjectId id) { return slots[id.slot].generation == id.generation; }

private:
    struct Slot {
        Object* object = nullptr;
        uint32_t generation = 0;
    };
    // Slot 0 is never handed out and carries a generation no id has, so a default ObjectId never
    // resolves. A class static, so lookups pay no guard for a function-local static.
    static constexpr uint32_t NeverLive = 0xFFFFFFFFu;
    static inline std::vector<Slot> slots{Slot{nullptr, NeverLive}};
    // A min-heap: the lowest free slot is handed out first, so which slots a set of objects gets
    // depends on what lives now and not on the order earlier objects went. Ids order by slot, so
    // a world built after another one has gone (a second level in one process) orders its
    // objects as the first world of a fresh process does.
    static inline std::vector<uint32_t> freeSlots;
};

// Declares the printed, dot-qualified type name of an engine type ("GameAssets.Scripts.GameConfig").
#define OVERHEAD_TYPE(qualifiedName)                                  \
    static constexpr std::string_view StaticTypeName = qualifiedName; \
    std::string_view TypeName() const override { return StaticTypeName; }

class Object {
public:
    Object() : id(ObjectTable::Add(this)) {}
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { ObjectTable::Remove(id); }

    ObjectId Id() const { return id; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    static constexpr std::string_view StaticTypeName = "Engine.Object";
    virtual std::string_view TypeName() const { return StaticTypeName; }
    // How a log message names this object: "<TypeName> '<Name>'".
    std::string LogContext() const;

private:
    ObjectId id;
    std::string name;
};

// A non-owning reference to an engine object. Absent when never set and once the object is gone;
// dereferencing an absent reference throws MissingReferenceError.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : pointer(object), id(object ? object->Id() : ObjectId{}) {}
    Ref(T& object) : Ref(&object) {}
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : pointer(other.Get()), id(pointer ? pointer->Id() : ObjectId{}) {}

    bool IsAlive() const { return pointer && ObjectTable::IsAlive(id); }
    explicit operator bool() const { return IsAlive(); }

    // The object, or nullptr when absent.
    T* Get() const { return IsAlive() ? pointer : nullptr; }
    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }
    ObjectId Id() const { return id; }

    // Two references are equal when they name the same object (absent ones compare by identity too).
    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return id == other.Id();
    }
    bool operator==(std::nullptr_t) const { return !IsAlive(); }

private:
    T& Checked() const {
        if (!IsAlive()) throw MissingReferenceError("A reference to a missing or destroyed object was used");
        return *pointer;
    }

    T* pointer = nullptr;
    ObjectId id;
};

// Casts a reference down the type tree; absent when the object is of another type.
template <typename To, typename From>
Ref<To> RefCast(const Ref<From>& from) {
    return Ref<To>(dynamic_cast<To*>(from.Get()));
}

}  // namespace Engine
