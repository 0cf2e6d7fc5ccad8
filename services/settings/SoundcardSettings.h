#pragma once

#include "services/settings/SettingsGroup.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace settings
{

class SettingsManager;

/** The "Soundcard" group: stores the audio device manager's chosen set-up under "audioDeviceManager",
    and asks for a delayed save when it changes (not while loading). It has no page of its own. */
class SoundcardSettings : public SettingsGroup,
                          private juce::ChangeListener
{
public:
    /** Neither is owned; both outlive the group. */
    SoundcardSettings (juce::AudioDeviceManager& deviceManager, SettingsManager& notifyTarget,
                       int numInputChannels, int numOutputChannels);
    ~SoundcardSettings() override;

    std::unique_ptr<juce::Component> createComponent() override { return nullptr; }

    /** Nothing is stored before a set-up has been chosen explicitly. */
    void save (juce::PropertySet& set) override;
    void saveDefaults (juce::PropertySet& set) override;

    /** Opens the stored set-up, or the default device when it fails; without one leaves the manager alone. */
    void load (const juce::PropertySet& set) override;

private:
    void changeListenerCallback (juce::ChangeBroadcaster*) override;

    juce::AudioDeviceManager& deviceManager;
    int numInputChannels, numOutputChannels;
    bool loading = false;
    SettingsManager& notifyTarget;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SoundcardSettings)
};

} // namespace settings
