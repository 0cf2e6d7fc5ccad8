#pragma once

#include "base/core/Owned.h"
#include "base/core/RefCounted.h"

#include <type_traits>
#include <utility>

namespace core
{

/** Counted handle of a core::RefCounted object: holds one reference, or none when null.
    Any number of Refs on any threads may share an object; one Ref is not written by two threads at once. */
template <typename T>
class Ref
{
public:
    Ref() noexcept = default;
    Ref (std::nullptr_t) noexcept {}

    Ref (T* object) noexcept : pointer (object)
    {
        if (pointer != nullptr)
            pointer->retain();
    }

    Ref (const Ref& other) noexcept : Ref (other.pointer) {}

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref (const Ref<U>& other) noexcept : Ref (other.get()) {}

    Ref (Ref&& other) noexcept : pointer (std::exchange (other.pointer, nullptr)) {}

    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref (Owned<U>&& owned) noexcept : Ref (static_cast<T*> (owned.release())) {}

    /** Copy and swap: the new object is retained before the old one is released. */
    Ref& operator= (Ref other) noexcept
    {
        std::swap (pointer, other.pointer);
        return *this;
    }

    ~Ref()
    {
        if (pointer != nullptr && pointer->release())
            delete pointer;
    }

    T* get() const noexcept         { return pointer; }
    T* operator->() const noexcept  { return pointer; }
    T& operator*() const noexcept   { return *pointer; }
    bool isNull() const noexcept    { return pointer == nullptr; }
    bool isNotNull() const noexcept { return pointer != nullptr; }
    explicit operator bool() const noexcept { return pointer != nullptr; }

    bool operator== (const Ref& other) const noexcept { return pointer == other.pointer; }
    bool operator== (const T* other) const noexcept   { return pointer == other; }

private:
    T* pointer = nullptr;

    JUCE_LEAK_DETECTOR (Ref)
};

} // namespace core
