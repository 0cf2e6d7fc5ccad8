#pragma once

#include "services/settings/SettingsGroup.h"

namespace settings
{

/** The "Midi" group as a base for the program's own: no component, and nothing stored by default. */
class MidiSettings : public SettingsGroup
{
public:
    MidiSettings() : SettingsGroup ("Midi") {}

    std::unique_ptr<juce::Component> createComponent() override { return nullptr; }
};

} // namespace settings
