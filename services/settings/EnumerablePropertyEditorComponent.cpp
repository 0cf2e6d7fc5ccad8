/*
 * Turns a list of texts into radio toggles and keeps them in step with one setting. A click goes
 * through toggleClicked into the value, and a refresh ticks the toggle that matches the value. The
 * position of a toggle in the vector is the number an int setting stores, so the order of the
 * texts matters.
 */
#include "services/settings/EnumerablePropertyEditorComponent.h"

namespace settings
{

EnumerablePropertyEditorComponent::EnumerablePropertyEditorComponent (PropertyValue& v, const juce::StringArray& texts,
                                                                      const juce::StringArray& tooltips, bool isVertical)
    : PropertyComponent (v, group), vertical (isVertical)
{
    addAndMakeVisible (group);

    for (int i = 0; i < texts.size(); ++i)
    {
        auto toggle = std::make_unique<babylon::LocalisedToggleButton> (texts[i]);
        // Radio groups work among siblings, and each editor has its own group component, so the
        // same id in two editors does not clash.
        toggle->setRadioGroupId (1);

        if (tooltips.size() == texts.size())
            toggle->setTooltip (tooltips[i]);

        toggle->onClick = [this, i] { toggleClicked ((size_t) i); };
        group.addAndMakeVisible (*toggle);
        toggles.push_back (std::move (toggle));
    }

    refreshFromValue();
}

void EnumerablePropertyEditorComponent::refreshFromValue()
{
    takeEnabledFlag();

    if (toggles.empty())
        return;

    // A text that matches no toggle changes nothing here: no toggle gets ticked and the value
    // stays as it is.
    if (value.isString())
    {
        for (auto& toggle : toggles)
            if (toggle->getButtonText() == value.getString())
                toggle->setToggleState (true, juce::dontSendNotification);

        return;
    }

    const int index = value.getInt();

    // With three toggles, 0 to 2 are valid; a 5 found at construction ticks the first toggle,
    // whose click runs toggleClicked (0).
    if (index >= 0 && index < (int) toggles.size())
        toggles[(size_t) index]->setToggleState (true, juce::dontSendNotification);
    else
        toggles.front()->setToggleState (true, juce::sendNotificationSync);   // writes 0 back
}

void EnumerablePropertyEditorComponent::toggleClicked (size_t index)
{
    // Switching a radio toggle on first switches the others off, each with its own click: those
    // clicks are not choices. Otherwise a toggle switched off mid-way would be written back and
    // re-ticked by the refresh.
    if (! toggles[index]->getToggleState())
        return;

    if (value.isString())
        value.setString (toggles[index]->getButtonText());
    else
        value.setInt ((int) index);
}

void EnumerablePropertyEditorComponent::resized()
{
    group.setBounds (getLocalBounds());
    auto area = getLocalBounds();

    for (size_t i = 0; i < toggles.size(); ++i)
    {
        // Dividing what is left by the toggles still to place leaves no gap: a width of 100 for
        // three toggles gives 33, 33 and 34.
        const int left = (int) (toggles.size() - i);
        toggles[i]->setBounds (vertical ? area.removeFromTop (area.getHeight() / left)
                                        : area.removeFromLeft (area.getWidth() / left));
    }
}

} // namespace settings
