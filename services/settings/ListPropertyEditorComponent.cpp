#include "services/settings/ListPropertyEditorComponent.h"

namespace settings
{

ListPropertyEditorComponent::ListPropertyEditorComponent (PropertyValue& v, const juce::StringArray& items)
    : PropertyComponent (v, comboBox), isString (v.isString())
{
    for (int i = 0; i < items.size(); ++i)
        comboBox.addItem (juce::translate (items[i]), i + 1);

    addAndMakeVisible (comboBox);
    takeEnabledFlag();
    refreshFromValue();
    comboBox.addListener (this);
}

ListPropertyEditorComponent::~ListPropertyEditorComponent()
{
    comboBox.removeListener (this);
}

void ListPropertyEditorComponent::resized()
{
    comboBox.setBounds (getLocalBounds());
}

int ListPropertyEditorComponent::findItemId (const juce::String& text) const
{
    for (int i = 0; i < comboBox.getNumItems(); ++i)
        if (comboBox.getItemText (i) == text)
            return comboBox.getItemId (i);

    return 0;
}

void ListPropertyEditorComponent::refreshFromValue()
{
    const auto id = isString ? findItemId (value.getString()) : value.getInt() + 1;
    comboBox.setSelectedId (comboBox.indexOfItemId (id) >= 0 ? id : 0, juce::sendNotificationSync);
}

void ListPropertyEditorComponent::comboBoxChanged (juce::ComboBox*)
{
    // No selection (a value outside the list) is shown, never written back as a choice.
    const auto id = comboBox.getSelectedId();

    if (id == 0)
        return;

    if (isString)
        value.setString (comboBox.getText());
    else
        value.setInt (id - 1);

    refreshFromValue();
}

} // namespace settings
