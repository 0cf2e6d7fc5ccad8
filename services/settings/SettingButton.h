#pragma once

#include "services/babylon/LocalisationListener.h"
#include "services/settings/SettingsListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace settings
{

class SettingsManager;

/** A text button that chooses one value of an Int setting and is lit while the setting holds it. */
class SettingButton : public juce::TextButton,
                      public SettingsListener,
                      private babylon::LocalisationListener
{
public:
    /** The text is the button's name and tooltip; it shows translated. The manager outlives the button. */
    SettingButton (SettingsManager& manager, int settingId, int value, const juce::String& text);
    ~SettingButton() override;

    void settingChanged (SettingsManager*, int id) override;

protected:
    /** Asked before a click sets the value. */
    virtual bool maySetValue() { return true; }

    void clicked() override;

private:
    void languageChanged() override;
    void refresh();

    int settingId, value;
    SettingsManager& manager;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingButton)
};

} // namespace settings
