#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace core
{

/** Base of objects shared through intrusive, atomically counted references (core::Ref).
    A new object has count 0 and belongs to its creator until the first Ref takes it;
    the last Ref to go deletes it. */
class RefCounted
{
public:
    /** Told when a release leaves exactly one reference, e.g. so a cache that holds it can drop it.
        The object is only sure to be alive during the call when the observer owns that reference. */
    class Observer
    {
    public:
        virtual ~Observer() = default;
        /** Called on the releasing thread, outside any lock; may take or drop references. */
        virtual void onlyOneReferenceLeft (RefCounted& object) = 0;
    };

    RefCounted() noexcept = default;

    /** A copy (a clone, say) is a new object: it starts unreferenced and unobserved. */
    RefCounted (const RefCounted&) noexcept {}
    RefCounted& operator= (const RefCounted&) noexcept { return *this; }

    virtual ~RefCounted();

    /** Any thread. Returns the new count. */
    int retain() noexcept;

    /** Any thread. Returns true when this release took the count to 0: the caller deletes the object.
        A release that leaves exactly one reference tells the observer, if one is set. */
    bool release() noexcept;

    /** Any thread. The observer is not owned. */
    void setObserver (Observer* newObserver) noexcept { observer.store (newObserver); }
    void clearObserver() noexcept                      { observer.store (nullptr); }

    int getReferenceCount() const noexcept { return count.load(); }
    bool isReferenced() const noexcept     { return count.load() > 0; }

private:
    std::atomic<Observer*> observer { nullptr };
    std::atomic<std::int32_t> count { 0 };

    JUCE_LEAK_DETECTOR (RefCounted)
};

} // namespace core
