#pragma once

#include "services/settings/MidiSettings.h"

#include <functional>

namespace control
{
class ControlCenter;
}

namespace midi
{
class MidiSetup;
}

namespace settings
{
class SettingsManager;
}

namespace marlowfen_program
{

/** The "Midi" preferences page: the "Enable Velocity" switch over the MIDI set-up's view, a tab per
    device. Available while the program's MIDI set-up exists; the mappings store themselves (see
    StoredMidiMappings), so the group stores nothing. Message thread. */
class MidiSettingsGroup : public settings::MidiSettings
{
public:
    /** midiSetup answers the running set-up, or null; the page without devices links to the
        device compatibility page. */
    MidiSettingsGroup (settings::SettingsManager& settings, control::ControlCenter& centre, std::function<midi::MidiSetup*()> midiSetup,
                       const juce::URL& compatibilityPage);

    std::unique_ptr<juce::Component> createComponent() override;
    bool isAvailable() const override { return midiSetup() != nullptr; }

private:
    class Page;

    settings::SettingsManager& settings;
    control::ControlCenter& centre;
    std::function<midi::MidiSetup*()> midiSetup;
    juce::URL compatibilityPage;
};

} // namespace marlowfen_program
