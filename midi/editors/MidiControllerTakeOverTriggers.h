#pragma once

#include "base/vice/HorizontalLayoutManager.h"
#include "mapping/Chip.h"
#include "mapping/TriggerPin.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace midi
{

/** "ALL" and "NONE": switch take-over on or off for every mapping of a device at once, by firing
    "allTakeOver" or "noTakeOver". Message thread. */
class MidiControllerTakeOverTriggers : public mapping::Chip, public juce::Component, private juce::Button::Listener
{
public:
    MidiControllerTakeOverTriggers();
    ~MidiControllerTakeOverTriggers() override;

    /** A read-only controller's take-over is not changed: both buttons disabled. */
    void setLocked (bool isLocked);

    void process (mapping::ChipPin*) override {}
    void resized() override;

    juce::TextButton& getAllButton() noexcept { return allButton; }
    juce::TextButton& getNoneButton() noexcept { return noneButton; }
    mapping::TriggerPin& getAllPin() const noexcept { return *all; }
    mapping::TriggerPin& getNonePin() const noexcept { return *none; }

private:
    mapping::TriggerPin* const all = new mapping::TriggerPin (this);
    mapping::TriggerPin* const none = new mapping::TriggerPin (this);
    juce::TextButton allButton { "ALL" };
    juce::TextButton noneButton { "NONE" };
    vice::HorizontalLayoutManager layout;

    void buttonClicked (juce::Button* button) override { (button == &allButton ? all : none)->fire(); }
};

} // namespace midi
