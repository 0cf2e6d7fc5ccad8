#pragma once

#include "engine/tempo/osc/Server.h"
#include "services/settings/SettingsListener.h"

#include <memory>

namespace control
{
class AliasTranslator;
class ControlCenter;
}

namespace marlowfen_engine
{
class Osc;
}

namespace midi
{
class MidiDeviceLayer;
class MidiInputs;
class MidiSetup;
}

namespace marlowfen_program
{

class StoredMidiMappings;

/** What drives the program from outside besides the computer keyboard, for one run: the MIDI
    devices with their inputs (opened as they are found) and set-up (a controller mapping per device),
    and the OSC remote-control server with the engine's listener of it. The server follows the
    remote-control settings: changed, it stops and starts again with them (a changed allow-list
    alone is taken without a restart), and a remote app the user accepts is stored in them.

    Made once the session's commands are registered and deleted before the control centre: MIDI
    first, then the listener, then the server. Message thread. */
class ControllerServices : private settings::SettingsListener, private osc::Server::ServerListener
{
public:
    /** The control centre and the settings outlive this; the translator may be null. */
    ControllerServices (settings::SettingsManager& settings, control::ControlCenter& centre, control::AliasTranslator* aliases,
                        std::unique_ptr<midi::MidiDeviceLayer> devices);
    ~ControllerServices() override;

    midi::MidiInputs& getMidiInputs() const noexcept { return *inputs; }
    midi::MidiSetup& getMidiSetup() const noexcept { return *setup; }
    marlowfen_engine::Osc& getOscListener() const noexcept { return *oscListener; }

private:
    void settingChanged (settings::SettingsManager* manager, int id) override;
    void applyRemoteControlSettings();
    /** The server's thread, with its clients lock held: stored later, on the message thread. */
    void allowedSendersChanged (const juce::StringArray& allowedSenders) override;

    settings::SettingsManager& settingsManager;
    std::unique_ptr<midi::MidiDeviceLayer> devices;
    std::unique_ptr<midi::MidiInputs> inputs;
    std::unique_ptr<midi::MidiSetup> setup;
    std::unique_ptr<StoredMidiMappings> storedMappings;
    std::unique_ptr<marlowfen_engine::Osc> oscListener;
};

} // namespace marlowfen_program
