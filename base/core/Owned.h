#pragma once

#include <juce_core/juce_core.h>

#include <type_traits>
#include <utility>

namespace core
{

namespace detail
{
    /** The level shared by every Owned<T>, so all of them also count together. */
    class OwnedBase
    {
        JUCE_LEAK_DETECTOR (OwnedBase)
    };
} // namespace detail

/** Single-owner holder: deletes its object when destroyed. Move-only.
    Factories hand new objects out in one; moving it into a core::Ref makes the object shared. */
template <typename T>
class Owned : private detail::OwnedBase
{
public:
    Owned() noexcept = default;
    explicit Owned (T* object) noexcept : pointer (object) {}

    template <typename U>
    Owned (Owned<U>&& other) noexcept : pointer (other.release())
    {
        static_assert (std::has_virtual_destructor_v<T>, "a derived object is deleted through T");
    }

    Owned (Owned&& other) noexcept : pointer (other.release()) {}

    Owned& operator= (Owned&& other) noexcept
    {
        Owned moved (std::move (other));
        std::swap (pointer, moved.pointer);
        return *this;
    }

    Owned (const Owned&) = delete;
    Owned& operator= (const Owned&) = delete;

    ~Owned() { delete pointer; }

    T* get() const noexcept        { return pointer; }
    T* operator->() const noexcept { return pointer; }
    T& operator*() const noexcept  { return *pointer; }
    bool isNull() const noexcept    { return pointer == nullptr; }
    bool isNotNull() const noexcept { return pointer != nullptr; }

    /** Gives up ownership without deleting; the holder is left empty. */
    T* release() noexcept { return std::exchange (pointer, nullptr); }

private:
    T* pointer = nullptr;

    JUCE_LEAK_DETECTOR (Owned)
};

} // namespace core
