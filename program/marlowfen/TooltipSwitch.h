#pragma once

#include "services/settings/SettingsListener.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** Follows "Show Tooltips": while it is on, one tooltip window shows the tips of whatever the mouse
    rests on, anywhere in the program. Message thread. */
class TooltipSwitch : private settings::SettingsListener
{
public:
    /** Applies the setting's current value at once. */
    explicit TooltipSwitch (settings::SettingsManager& settings);
    ~TooltipSwitch() override;

    bool areTooltipsShown() const noexcept { return window != nullptr; }

private:
    void settingChanged (settings::SettingsManager* manager, int id) override;

    settings::SettingsManager& settings;
    std::unique_ptr<juce::TooltipWindow> window;

    JUCE_DECLARE_NON_COPYABLE (TooltipSwitch)
};

} // namespace marlowfen_program
