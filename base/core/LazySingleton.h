#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace core
{

/** The pointer to a process-wide object made on first use and deleted explicitly: creation runs
    once under a critical section, and a constructor that asks for its own instance again is caught
    (it would otherwise build a second one). Declare one as a function-local static. Any thread,
    except that deletion must not race with use. */
template <typename T>
class LazySingleton
{
public:
    /** The instance, made with create when there is none yet. */
    T& get (const std::function<T*()>& create)
    {
        if (auto* existing = instance.load())
            return *existing;

        const juce::ScopedLock guard (lock);

        if (auto* existing = instance.load())
            return *existing;

        jassert (! beingCreated);
        beingCreated = true;
        auto* made = create();
        instance = made;
        beingCreated = false;
        return *made;
    }

    T* getWithoutCreating() const noexcept { return instance.load(); }

    /** Deletes the instance, clearing the pointer first so that what its destructor calls finds none. */
    void destroy()
    {
        const juce::ScopedLock guard (lock);
        delete instance.exchange (nullptr);
    }

    /** Forgets the instance when it is this object, which is being destroyed by other means. */
    void forget (T* dying) noexcept { instance.compare_exchange_strong (dying, nullptr); }

private:
    std::atomic<T*> instance { nullptr };
    juce::CriticalSection lock;
    bool beingCreated = false;
};

} // namespace core
