/*
 * Keeps a button's lit state in step with one setting. A click just hands the value to the
 * manager; the toggle state follows when settingChanged reports that setting's id.
 */
#include "services/settings/SettingButton.h"

#include "services/settings/SettingsManager.h"

namespace settings
{

SettingButton::SettingButton (SettingsManager& m, int id, int v, const juce::String& text)
    : juce::TextButton (text), settingId (id), value (v), manager (m)
{
    setTooltip (text);
    languageChanged();
    manager.addListener (this);
    refresh();
}

SettingButton::~SettingButton()
{
    manager.removeListener (this);
}

void SettingButton::refresh()
{
    const auto* current = manager.getValue (settingId);
    // With a notification, JUCE would treat this as a click, and clicked would set the value
    // again.
    setToggleState (current != nullptr && current->getInt() == value, juce::dontSendNotification);
}

void SettingButton::clicked()
{
    if (maySetValue())
        manager.setValue (settingId, PropertyValue (value));
}

void SettingButton::settingChanged (SettingsManager*, int id)
{
    if (id == settingId)
        refresh();
}

void SettingButton::languageChanged()
{
    setButtonText (juce::translate (getName()));
}

} // namespace settings
