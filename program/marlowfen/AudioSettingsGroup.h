#pragma once

#include "services/settings/SettingsGroup.h"

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** The "Audio" preferences page: one list of every output device of every driver (JACK, ALSA...).
    Choosing one writes the sound card setting at once, which the session's device follows.
    Available while the session has a device manager. Message thread. */
class AudioSettingsGroup : public settings::SettingsGroup
{
public:
    /** deviceManager answers the device manager of the running session, or null. */
    AudioSettingsGroup (settings::SettingsManager& settings, std::function<juce::AudioDeviceManager*()> deviceManager);

    std::unique_ptr<juce::Component> createComponent() override;
    bool isAvailable() const override { return deviceManager() != nullptr; }

    /** The stored form of a choice: the device set-up as XML text. */
    static juce::String configurationFor (const juce::String& deviceType, const juce::String& outputDevice);

private:
    class Page;

    settings::SettingsManager& settings;
    std::function<juce::AudioDeviceManager*()> deviceManager;
};

} // namespace marlowfen_program
