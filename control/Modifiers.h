#pragma once

#include "base/core/Notifier.h"
#include "control/CellBank.h"
#include "control/Controllable.h"
#include "control/Modifiable.h"

namespace control
{

/** The live modifier channels 1..15 (like a shift key), as commands of the Modifier space. Controller mappings
    depend on them; the control centre owns one, routes Modifier-space commands to it and listens to it.
    A Modifier-kind channel cycles through 0..7. Commands may come from the message thread or a MIDI input thread. */
class Modifiers : public Controllable,
                  private core::Notifier<Modifiers, Modifiable>
{
public:
    Modifiers();
    ~Modifiers() override;

    /** Fills cell number - 1 with the texts and the kind's reset value; numbers outside 1..15 are refused. */
    bool defineModifier (int number, const juce::String& identifier, const juce::String& displayName, int kind);

    /** The notifier's rules, guarded: listeners change on the message thread while commands may be
        dispatched from another. Any thread. */
    void addListener (Modifiable* listener, bool atFront = false);
    void removeListener (Modifiable* listener);

    juce::String getName (int number) const        { return cells.getIdentifier (number); }
    juce::String getDisplayName (int number) const { return cells.getDisplayName (number); }
    ControlValue getValue (int number) const       { return cells.getValue (number); }

    /** Any thread. */
    int getNumControls() override;
    /** The index-th defined cell in number order. Any thread. */
    bool getControlDescription (int index, ControlDescription& description) override;
    bool dispatchCommand (const ControlCommand& command, const Modifiers& modifiers) override;
    /** Applies the action to the addressed cell; false when nothing changed. Listeners hear a change. */
    bool handleCommand (const ControlCommand& command, const Modifiers& modifiers) override;
    Controllable* getNextControllable() override { return nullptr; }
    /** The addressed cell's description when it is defined. Any thread. */
    bool describeControl (const ControlAddress& address, ControlDescription& description) override;
    /** The addressed cell's value, which may have no kind. Any thread. */
    bool getControlValue (const ControlAddress& address, ControlValue& value) override;

private:
    CellBank cells;
    juce::CriticalSection listenerLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Modifiers)
};

} // namespace control
