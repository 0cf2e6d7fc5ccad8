#pragma once

#include "control/CellBankControllable.h"
#include "control/RegistersListener.h"

namespace control
{

/** Fifteen general-purpose value cells of the Register space that belong to no engine object. An Integer
    register cycles through 0..7. The control centre owns one, routes Register-space commands to it and
    publishes each change. */
class Registers : public CellBankControllable<RegistersListener, &RegistersListener::registerChanged>
{
public:
    Registers();
    ~Registers() override;

    /** Fills cell number - 1 with the texts and the kind's reset value; numbers outside 1..15 are refused. */
    bool defineRegister (int number, const juce::String& identifier, const juce::String& displayName, int kind);

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Registers)
};

} // namespace control
