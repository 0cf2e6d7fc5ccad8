#pragma once

#include "services/settings/SettingsGroup.h"

#include <functional>

namespace settings
{
class SettingsManager;
}

namespace marlowfen_engine
{
class PendrelAudioIO;
}

namespace marlowfen_program
{

/** The "Audio" preferences page: JUCE's device selector over the session's device manager (device
    type, device, rate, buffer and stereo output pairs; up to two inputs for the meters). Every
    change the manager opens is stored at once as the sound card setting, which the next start
    reopens; a change that failed to open stores nothing. Available while the session has its audio
    device. Message thread. */
class AudioSettingsGroup : public settings::SettingsGroup
{
public:
    /** audio answers the running session's audio device, or null. */
    AudioSettingsGroup (settings::SettingsManager& settings, std::function<marlowfen_engine::PendrelAudioIO*()> audio);

    std::unique_ptr<juce::Component> createComponent() override;
    bool isAvailable() const override { return audio() != nullptr; }

private:
    class Page;

    settings::SettingsManager& settings;
    std::function<marlowfen_engine::PendrelAudioIO*()> audio;
};

} // namespace marlowfen_program
