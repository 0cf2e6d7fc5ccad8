#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace lube
{

/** An object that a juce::Component carries and that goes with it: when the component is destroyed,
    its handle first hears componentBeingDeleted and is then deleted, unless it was cleared meanwhile.
    JUCE's Component has no such slot; the handles live in a table beside it, keyed by the component
    and cleared from its deletion callback. Message thread only. */
class CustomHandle
{
public:
    virtual ~CustomHandle() = default;

    /** The component is being destroyed; it deletes this handle next, if the handle is still set. */
    virtual void componentBeingDeleted (juce::Component&) {}

    /** The component's handle, or null. */
    static CustomHandle* get (const juce::Component& component);

    /** Sets or, with null, clears the component's handle. A handle it replaces is not deleted. */
    static void set (juce::Component& component, CustomHandle* handle);
};

} // namespace lube
