#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

namespace control
{

/** Holds a process-wide object made on first use. Creation happens once, under the holder's lock;
    a call made while the object is being made (from inside its own constructor) gets null instead
    of a second instance. Any thread. */
template <typename Object>
class LazySingleton
{
public:
    Object* get()
    {
        if (auto* existing = instance.load())
            return existing;

        const juce::ScopedLock sl (lock);
        if (instance.load() == nullptr && ! creating)
        {
            creating = true;
            auto made = std::make_unique<Object>();
            creating = false;
            instance.store (made.release());
        }
        return instance.load();
    }

    /** Deletes the object under the lock; a later get makes a fresh one. */
    void destroy()
    {
        const juce::ScopedLock sl (lock);
        std::unique_ptr<Object> gone (instance.exchange (nullptr));
    }

    bool exists() const noexcept { return instance.load() != nullptr; }

private:
    std::atomic<Object*> instance { nullptr };
    juce::CriticalSection lock;
    bool creating = false;
};

} // namespace control
