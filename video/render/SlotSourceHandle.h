#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace video
{

class Source;

/** A source on its way from the thread that opened it to the render thread that installs it,
    carried inside a render command. Whoever takes it owns the source; a command that is
    discarded (the renderer stopped) deletes it with the handle. Only such a handle can install a
    source: a number in a command never becomes a pointer. */
class SlotSourceHandle : public juce::ReferenceCountedObject
{
public:
    /** Null stands for the slot's blank picture. */
    explicit SlotSourceHandle (Source* source);
    ~SlotSourceHandle() override;

    /** The source, now owned by the caller; null once taken (or for the blank picture). */
    Source* take() noexcept { return source.exchange (nullptr); }

    /** The handle a command argument holds; null for any other value. */
    static SlotSourceHandle* fromVar (const juce::var& value);

private:
    std::atomic<Source*> source;
};

} // namespace video
