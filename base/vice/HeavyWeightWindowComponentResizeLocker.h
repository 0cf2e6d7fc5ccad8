#pragma once

#include "base/vice/HeavyWeightListener.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <mutex>

namespace vice
{

/** Serialises a HeavyWeightWindowComponent's geometry changes of its native window against the
    thread that renders into that window. The render thread's core derives from it: it holds the
    lock while it uses the window and reads the changed and minimised flags.

    The lock is recursive: the message thread takes it around re-creating the native window and,
    within that, again for the first geometry change. */
class HeavyWeightWindowComponentResizeLocker : public HeavyWeightListener
{
public:
    HeavyWeightWindowComponentResizeLocker() = default;
    virtual ~HeavyWeightWindowComponentResizeLocker() = default;

    /** Asked without the lock before each geometry change: true when the caller may take the
        lock now. A refusal makes the component retry later; it never blocks. Any thread. */
    virtual bool canResizeNow() = 0;

    /** Any thread. */
    void lock();

    /** Raises the changed flag when the holder changed the window (false leaves it as it is),
        then releases the lock. Any thread. */
    void unlock (bool hasChangedNow);

    /** True when the window moved, was resized or re-created since the last clearChanged. Any thread. */
    bool hasChanged() const noexcept { return changed.load(); }

    /** Called by the render thread once it has taken the window's new geometry. Any thread. */
    void clearChanged() noexcept { changed.store (false); }

    /** Any thread. */
    bool isMinimised() const noexcept { return minimised.load(); }

    void setMinimised (bool shouldBeMinimised) noexcept { minimised.store (shouldBeMinimised); }

private:
    std::recursive_mutex mutex;
    std::atomic<bool> changed { false };
    std::atomic<bool> minimised { false };

    JUCE_LEAK_DETECTOR (HeavyWeightWindowComponentResizeLocker)
};

} // namespace vice
