#pragma once

#include "control/DeviceChoiceList.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace control
{

/** The combo box of a learn window's target devices. Message thread. */
class ChannelChooser : public juce::ComboBox
{
public:
    ChannelChooser() : juce::ComboBox ("ChannelChooser") {}

    /** Lists the choices' labels with ids 1, 2 ... and selects the list's selected device. */
    void fill (const DeviceChoiceList& list);
    /** The device of the selected entry; -1 without one. */
    int getSelectedDevice() const;

private:
    DeviceChoiceList choices;
};

} // namespace control
