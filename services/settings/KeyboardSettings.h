#pragma once

#include "services/settings/SettingsGroup.h"

namespace settings
{

/** The "Keyboard" group as a base for the program's own: no component, and nothing stored by default. */
class KeyboardSettings : public SettingsGroup
{
public:
    KeyboardSettings() : SettingsGroup ("Keyboard") {}

    std::unique_ptr<juce::Component> createComponent() override { return nullptr; }
};

} // namespace settings
