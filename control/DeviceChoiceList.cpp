/*
 * Keeps a list of numbered choices and answers the id and label of the selected one.
 */
#include "control/DeviceChoiceList.h"

namespace control
{

void DeviceChoiceList::addChoice (int id, const juce::String& label)
{
    choices.push_back ({ id, label });

    if (choices.size() == 1)
        selected = 0;
}

int DeviceChoiceList::getSelectedId() const
{
    // setSelectedIndex stores any index as given, so the range is tested on each read.
    return juce::isPositiveAndBelow (selected, getNumChoices()) ? choices[(size_t) selected].id : -1;
}

juce::String DeviceChoiceList::getSelectedLabel() const
{
    return juce::isPositiveAndBelow (selected, getNumChoices()) ? choices[(size_t) selected].label : juce::String();
}

} // namespace control
