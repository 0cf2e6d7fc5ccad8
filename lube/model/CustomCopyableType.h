#pragma once

#include "lube/model/EmptyType.h"

namespace lube
{

/** Keeps an owned T on the heap (kind 1); a copy of the value copies the object. Without an order
    of their own, such values are ordered by the identity of their objects. */
template <typename T>
class CustomCopyableType : public EmptyType
{
public:
    void copy (const ValueData& source, ValueData& target) const override
    {
        const auto* object = get (source);
        target.setPointer (object != nullptr ? new T (*object) : nullptr);
    }

    void destroy (ValueData& payload) const override
    {
        delete get (payload);
        payload.clear();
    }

    /** The held object, or null when the block holds none. */
    static T* get (const ValueData& payload) noexcept
    {
        return payload.isPointer() ? static_cast<T*> (payload.getPointer()) : nullptr;
    }

protected:
    CustomCopyableType() = default;
};

} // namespace lube
