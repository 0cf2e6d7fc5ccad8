#pragma once

#include "base/core/Notification.h"
#include "base/core/Notifier.h"
#include "base/core/RefCounted.h"
#include "mapping/ChipPinListener.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace mapping
{

class Chip;

/** A typed value port of a chip. An output pin feeds the pins connected to it, in the order they were
    connected; an input pin hands every store to its chip. Stores run the whole downstream cascade on
    the storing thread before they return; a graph is used by one thread at a time. */
class ChipPin : public core::RefCounted
{
public:
    enum Direction
    {
        unregistered = 0,
        input = 1,
        output = 2
    };

    explicit ChipPin (Chip* owningChip) noexcept : owner (owningChip) {}
    ~ChipPin() override = default;

    /** Whether this pin may feed `other`: it is of this pin's class or derived from it. */
    virtual bool isCompatible (const ChipPin& other) const = 0;
    /** Takes the source's value when its type fits, stores and propagates; false (nothing stored) otherwise. */
    virtual bool copyFrom (const ChipPin& source) = 0;
    /** Parses and stores the text, propagating when asked; false (value unchanged) when it does not parse. */
    virtual bool setFromString (const juce::String& text, bool propagate) = 0;
    /** Writes the value's text form; false for a pin with no text form. */
    virtual bool toString (juce::String& text) const = 0;
    virtual juce::String defaultString() const = 0;

    Chip* getOwner() const noexcept { return owner; }
    Direction getDirection() const noexcept { return direction; }
    void markInput() noexcept  { direction = input; }
    void markOutput() noexcept { direction = output; }

    void setPropagation (bool on) noexcept { propagating = on; }
    bool isPropagating() const noexcept    { return propagating; }

    /** Adds a compatible, not yet connected target at the end of the feeding order. A target connected
        while this pin feeds its targets is first fed by the next store. */
    bool connect (ChipPin* target);
    /** Removes the target; false when it was not connected. Safe while this pin feeds its targets:
        a target removed then is not fed for the rest of that store. */
    bool disconnect (ChipPin* target);
    bool isConnectedTo (const ChipPin* target) const;
    /** The connected targets in feeding order. */
    std::vector<ChipPin*> getConnections() const;

    void addListener (ChipPinListener* listener)    { listeners.addListener (listener); }
    void removeListener (ChipPinListener* listener) { listeners.removeListener (listener); }
    void notifyListeners();

    /** Tells the listeners, then hands the pin to its chip (an input) or feeds the targets (an output). */
    void propagate();

private:
    using Changed = core::NullaryNotification<ChipPin, ChipPinListener, &ChipPinListener::pinChanged>;

    Direction direction = unregistered;
    Chip* owner;
    bool propagating = true;
    // Feeding order is connection order. Targets removed while feeding leave a null slot, swept
    // when the outermost feeding ends, so the walk never skips or repeats a target.
    std::vector<ChipPin*> connections;
    int feedingDepth = 0;
    core::Notifier<ChipPin, ChipPinListener> listeners;

    void feedTargets();
    void sweepRemovedTargets();

    JUCE_LEAK_DETECTOR (ChipPin)
};

} // namespace mapping
