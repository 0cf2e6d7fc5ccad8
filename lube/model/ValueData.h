#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

namespace lube
{

/** The data block of a lube::Value: a kind saying how the 8 data bytes are used, and the bytes.
    Only the value's type interprets, copies and releases it; the readers do not check the kind. */
struct ValueData
{
    enum Kind : std::int32_t
    {
        empty = 0,
        pointer = 1,
        boolean = 2,
        uint8 = 3,
        uint16 = 4,
        uint32 = 5,
        uint64 = 6,
        int8 = 7,
        int16 = 8,
        int32 = 9,
        int64 = 10,
        float32 = 11,
        float64 = 12
    };

    /** The kind that stores a native T. */
    template <typename T>
    static constexpr Kind kindOf() noexcept
    {
        if constexpr (std::is_same_v<T, bool>)               return boolean;
        else if constexpr (std::is_same_v<T, std::uint8_t>)  return uint8;
        else if constexpr (std::is_same_v<T, std::uint16_t>) return uint16;
        else if constexpr (std::is_same_v<T, std::uint32_t>) return uint32;
        else if constexpr (std::is_same_v<T, std::uint64_t>) return uint64;
        else if constexpr (std::is_same_v<T, std::int8_t>)   return int8;
        else if constexpr (std::is_same_v<T, std::int16_t>)  return int16;
        else if constexpr (std::is_same_v<T, std::int32_t>)  return int32;
        else if constexpr (std::is_same_v<T, std::int64_t>)  return int64;
        else if constexpr (std::is_same_v<T, float>)         return float32;
        else if constexpr (std::is_same_v<T, double>)        return float64;
        else static_assert (std::is_same_v<T, void>, "not a native kind");
    }

    std::int32_t kind = empty;
    alignas (8) unsigned char bytes[8] {};

    template <typename T>
    void set (T native) noexcept
    {
        kind = kindOf<T>();
        std::memset (bytes, 0, sizeof (bytes));
        std::memcpy (bytes, &native, sizeof (T));
    }

    template <typename T>
    T get() const noexcept
    {
        T native;
        std::memcpy (&native, bytes, sizeof (T));
        return native;
    }

    template <typename T>
    bool is() const noexcept { return kind == kindOf<T>(); }

    void setPointer (void* object) noexcept
    {
        kind = pointer;
        std::memset (bytes, 0, sizeof (bytes));
        std::memcpy (bytes, &object, sizeof (object));
    }

    void* getPointer() const noexcept { return get<void*>(); }
    bool isPointer() const noexcept   { return kind == pointer; }
    bool isEmpty() const noexcept     { return kind == empty; }

    /** Null when empty, the stored pointer for kind 1, else the address of the data bytes. What
        values of types that do not compare their data are ordered by. */
    const void* getDataAddress() const noexcept
    {
        if (kind == empty)
            return nullptr;

        return kind == pointer ? getPointer() : static_cast<const void*> (bytes);
    }

    void clear() noexcept
    {
        kind = empty;
        std::memset (bytes, 0, sizeof (bytes));
    }

    void swap (ValueData& other) noexcept
    {
        std::swap (kind, other.kind);
        unsigned char scratch[8];
        std::memcpy (scratch, bytes, 8);
        std::memcpy (bytes, other.bytes, 8);
        std::memcpy (other.bytes, scratch, 8);
    }
};

} // namespace lube
