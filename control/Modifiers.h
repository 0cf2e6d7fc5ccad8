#pragma once

#include "control/CellBankControllable.h"
#include "control/Modifiable.h"

namespace control
{

/** The live modifier channels 1..15 (like a shift key), as commands of the Modifier space. Controller mappings
    depend on them; the control centre owns one, routes Modifier-space commands to it and listens to it.
    A Modifier-kind channel cycles through 0..7. Commands may come from the message thread or a MIDI input thread. */
class Modifiers : public CellBankControllable<Modifiable, &Modifiable::modifierChanged>
{
public:
    Modifiers();
    ~Modifiers() override;

    /** A shared bank with no channel defined, for dispatching a command that no modifier applies to
        (a button, a network message, a hand-over to the message thread). Building a bank per command
        cost a lock's creation and several allocations. Any thread; never define channels on it. */
    static const Modifiers& none();

    /** Fills cell number - 1 with the texts and the kind's reset value; numbers outside 1..15 are refused. */
    bool defineModifier (int number, const juce::String& identifier, const juce::String& displayName, int kind);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Modifiers)
};

} // namespace control
