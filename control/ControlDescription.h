#pragma once

#include "control/ControlAddress.h"
#include "control/ControlValue.h"

namespace control
{

/** Input/output mode of a command: bit 0 accepts actions, bit 1 publishes its state. */
enum IoMode
{
    ioNone = 0,
    ioIn = 1,
    ioOut = 2,
    ioInOut = 3
};

/** The description of a registered command, as the catalogues keep it. */
class ControlDescription
{
public:
    ControlDescription() = default;

    bool enabled = true;    // a disabled command is neither published nor performable
    bool hidden = false;    // kept out of the key editor and the random command tester
    bool ticked = false;
    bool alert = true;
    int ioMode = ioIn;
    int kind = ControlValue::None;
    ControlAddress address;
    juce::String identifier;
    juce::String displayName;
    juce::String familyName;
    juce::String presetText;

    bool isInput() const noexcept  { return (ioMode & ioIn) != 0; }
    bool isOutput() const noexcept { return (ioMode & ioOut) != 0; }

    /** JUCE 7 no longer names this command flag; the bit keeps its old value (64). */
    static constexpr int dontTriggerAlertWindow = 1 << 6;

    /** The flags as JUCE ApplicationCommandInfo flags. */
    int toCommandFlags() const noexcept;
    void setFromCommandFlags (int flags) noexcept;
};

} // namespace control
