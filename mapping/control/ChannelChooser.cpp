/*
 * Fills the combo box from a copy of the device list, which later translates the selected entry
 * back into a device.
 */
#include "mapping/control/ChannelChooser.h"

namespace control
{

void ChannelChooser::fill (const DeviceChoiceList& list)
{
    choices = list;
    clear (juce::dontSendNotification);

    // The combo box reserves id 0 for "nothing selected", so ids are positions plus 1.
    for (int i = 0; i < choices.getNumChoices(); ++i)
        addItem (choices.getChoice (i).label, i + 1);

    setSelectedId (choices.getSelectedIndex() + 1, juce::dontSendNotification);
}

int ChannelChooser::getSelectedDevice() const
{
    const auto position = getSelectedId() - 1;
    return juce::isPositiveAndBelow (position, choices.getNumChoices()) ? choices.getChoice (position).id : -1;
}

} // namespace control
