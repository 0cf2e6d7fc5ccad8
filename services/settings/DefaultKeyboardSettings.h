#pragma once

#include "services/settings/KeyboardSettings.h"

namespace settings
{

class SettingsManager;

/** The "Keyboard" group over a command manager's key mappings: stores their differences from the
    defaults under "keyMappings", and asks for a delayed save when they change (not while loading). */
class DefaultKeyboardSettings : public KeyboardSettings,
                                private juce::ChangeListener
{
public:
    /** Neither is owned; both outlive the group. */
    DefaultKeyboardSettings (juce::KeyPressMappingSet& mappings, SettingsManager& notifyTarget);
    ~DefaultKeyboardSettings() override;

    std::unique_ptr<juce::Component> createComponent() override;
    void save (juce::PropertySet& set) override;
    void saveDefaults (juce::PropertySet& set) override;

    /** A "keyMappings" text that is no XML leaves the mappings as they are. */
    void load (const juce::PropertySet& set) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    bool loading = false;
    juce::KeyPressMappingSet& mappings;
    SettingsManager& notifyTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DefaultKeyboardSettings)
};

} // namespace settings
