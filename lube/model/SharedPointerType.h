#pragma once

#include "base/core/Owned.h"
#include "base/core/RefCounted.h"
#include "lube/model/EmptyType.h"

namespace lube
{

/** Keeps a T that copies of the value share, through a counted holder (kind 1); the last value to
    release the holder deletes it and the object. */
template <typename T>
class SharedPointerType : public EmptyType
{
public:
    /** The shared holder: owns the object. */
    class RefCountedCustomData : public core::RefCounted
    {
    public:
        explicit RefCountedCustomData (core::Owned<T>&& owned) noexcept : object (std::move (owned)) {}
        core::Owned<T> object;
    };

    void copy (const ValueData& source, ValueData& target) const override
    {
        auto* holder = getHolder (source);

        if (holder != nullptr)
            holder->retain();

        target.setPointer (holder);
    }

    void destroy (ValueData& payload) const override
    {
        auto* holder = getHolder (payload);

        if (holder != nullptr && holder->release())
            delete holder;

        payload.clear();
    }

    /** Stores a new holder that takes the object over (owned is left empty). The payload must not
        hold a holder: the caller releases it first. */
    void take (ValueData& payload, core::Owned<T>&& owned) const
    {
        auto* holder = new RefCountedCustomData (std::move (owned));
        holder->retain();
        payload.setPointer (holder);
    }

    /** The shared object, or null. */
    static T* get (const ValueData& payload) noexcept
    {
        auto* holder = getHolder (payload);
        return holder != nullptr ? holder->object.get() : nullptr;
    }

protected:
    SharedPointerType() = default;

private:
    static RefCountedCustomData* getHolder (const ValueData& payload) noexcept
    {
        return payload.isPointer() ? static_cast<RefCountedCustomData*> (payload.getPointer()) : nullptr;
    }
};

} // namespace lube
